#include "catalogue/name_list.h"

#include <algorithm>
#include <array>
#include <limits>

#include "catalogue/name_rules.h"
#include "catalogue/text_file.h"

namespace motavia::names {

namespace {

// One name of a list being sorted: where its key lies in the shared buffer,
// its first sixteen key bytes as two numbers (most comparisons end there:
// "raphael " and "francois" for "Raphaël François"), and its row in the list.
struct SortRecord {
    std::uint64_t head;
    std::uint64_t next;
    std::uint32_t keyStart;
    std::uint32_t keyLength;
    std::uint32_t row;
};

// Eight bytes of a key from `from` on, the first one highest, zeros past its
// end: two such numbers compare as those bytes of the keys do.
std::uint64_t keyBytes(std::string_view key, std::size_t from) {
    std::uint64_t bytes = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        bytes = (bytes << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
    return bytes;
}

// Sorts `records` by their first sixteen key bytes, keeping the order of
// records with the same ones: a radix sort, one byte at a time from the last
// (a pass is skipped when every record has the same byte there). Names come
// in any order, so a comparison sort would guess wrong at about every other
// comparison; this costs a few passes over the records instead.
void sortByHeads(std::vector<SortRecord>& records) {
    std::vector<SortRecord> moved(records.size());
    for (int position = 15; position >= 0; --position) {
        const auto digit = [position](const SortRecord& r) {
            const std::uint64_t word = position < 8 ? r.head : r.next;
            return static_cast<std::size_t>((word >> (8 * (7 - position % 8))) & 0xFFU);
        };
        std::array<std::size_t, 257> start{};
        for (const SortRecord& r : records) ++start[digit(r) + 1];
        if (std::find(start.begin(), start.end(), records.size()) != start.end()) continue;
        for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
        for (const SortRecord& r : records) moved[start[digit(r)]++] = r;
        records.swap(moved);
    }
}

// Places and lengths fit in 32 bits: a file read is at most
// textfile::kLargestFile bytes (three times that decoded), and names added by
// hand are short.
std::uint32_t narrow(std::size_t value) {
    static_assert(textfile::kLargestFile * 3 < std::numeric_limits<std::uint32_t>::max() / 2);
    return static_cast<std::uint32_t>(value);
}

}  // namespace

NameList NameList::fromFileBytes(std::string_view bytes) {
    NameList list;
    // Line ends are the same bytes in both encodings and no UTF-8 sequence
    // holds them: the text is decoded whole, then cut where the file's lines end.
    list.m_text = textfile::cp1252ToUtf8(bytes);
    list.m_spans.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    const char* base = list.m_text.data();
    textfile::forEachLine(list.m_text, [&list, base](std::string_view line) {
        list.m_spans.push_back({narrow(static_cast<std::size_t>(line.data() - base)), narrow(line.size())});
    });
    return list;
}

NameList NameList::fromNames(const std::vector<std::string>& names) {
    NameList list;
    for (const std::string& name : names) list.add(name);
    return list;
}

void NameList::add(std::string_view name) { insert(size(), name); }

void NameList::sort() {
    // Most registers are in order already (the dialogs write them so): that
    // is checked first, each name against the one before it, reading their
    // keys only from where the two names differ.
    {
        bool inOrder = true;
        for (std::size_t row = 1; row < size() && inOrder; ++row) {
            const int byKey = compareSortKeys((*this)[row - 1], (*this)[row]);
            inOrder = byKey < 0 || (byKey == 0 && !((*this)[row] < (*this)[row - 1]));
        }
        if (inOrder) return;
    }
    std::string keys;
    keys.reserve(m_text.size() + m_text.size() / 8);
    std::vector<SortRecord> records;
    records.reserve(size());
    for (std::size_t row = 0; row < size(); ++row) {
        const std::size_t start = keys.size();
        appendSortKey(keys, (*this)[row]);
        const std::string_view key = std::string_view(keys).substr(start);
        records.push_back(
            {keyBytes(key, 0), keyBytes(key, 8), narrow(start), narrow(key.size()), narrow(row)});
    }
    const auto before = [&](const SortRecord& a, const SortRecord& b) {
        if (a.head != b.head) return a.head < b.head;
        if (a.next != b.next) return a.next < b.next;
        const std::string_view keyA(keys.data() + a.keyStart, a.keyLength);
        const std::string_view keyB(keys.data() + b.keyStart, b.keyLength);
        if (const int byKey = keyA.compare(keyB); byKey != 0) return byKey < 0;
        return (*this)[a.row] < (*this)[b.row];
    };
    sortByHeads(records);
    // Names whose keys share their first sixteen bytes are put in order among
    // themselves.
    for (auto run = records.begin(); run != records.end();) {
        const auto end = std::find_if(run, records.end(), [&](const SortRecord& r) {
            return r.head != run->head || r.next != run->next;
        });
        if (end - run > 1) std::sort(run, end, before);
        run = end;
    }
    // Only the places move: the text stays as it is.
    std::vector<Span> spans;
    spans.reserve(size());
    for (const SortRecord& record : records) spans.push_back(m_spans[record.row]);
    m_spans = std::move(spans);
}

std::size_t NameList::placeOf(std::string_view name) const {
    const OrderedName added(name);
    std::size_t low = 0;
    std::size_t high = size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (added < OrderedName((*this)[middle]))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void NameList::insert(std::size_t row, std::string_view name) {
    const Span span{narrow(m_text.size()), narrow(name.size())};
    m_text.append(name);
    m_spans.insert(m_spans.begin() + static_cast<std::ptrdiff_t>(row), span);
}

std::optional<std::size_t> NameList::find(std::string_view name) const {
    for (std::size_t row = 0; row < size(); ++row)
        if ((*this)[row] == name) return row;
    return std::nullopt;
}

std::vector<std::string> NameList::toVector() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t row = 0; row < size(); ++row) out.emplace_back((*this)[row]);
    return out;
}

}  // namespace motavia::names
