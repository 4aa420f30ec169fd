#include "exercise/spelling_variants.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/text_codec.h"

namespace motavia::exercise {

// The table, compiled in from rectified_spellings.tsv: one pair a line,
// "traditional TAB rectified TAB number", the number "pl", "sg" or "-".
extern const char kRectifiedSpellings[];
extern const std::size_t kRectifiedSpellingsSize;

namespace {

using Index = std::unordered_map<std::string_view, std::vector<SpellingVariant>>;

PairNumber numberOf(std::string_view field) {
    if (field == "pl") return PairNumber::Plural;
    if (field == "sg") return PairNumber::Singular;
    return PairNumber::Both;
}

// Both directions of every pair, made once, on the first answer that is not
// the expected one; the words stay in the compiled-in text.
const Index& index() {
    static const Index kIndex = [] {
        Index made;
        const std::string_view table(kRectifiedSpellings, kRectifiedSpellingsSize);
        made.reserve(2 * static_cast<std::size_t>(std::count(table.begin(), table.end(), '\n')));
        std::size_t start = 0;
        while (start < table.size()) {
            std::size_t end = table.find('\n', start);
            if (end == std::string_view::npos) end = table.size();
            const std::string_view line = table.substr(start, end - start);
            start = end + 1;
            const std::size_t tab1 = line.find('\t');
            const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
            if (tab2 == std::string_view::npos) continue;
            const std::string_view traditional = line.substr(0, tab1);
            const std::string_view rectified = line.substr(tab1 + 1, tab2 - tab1 - 1);
            const PairNumber number = numberOf(line.substr(tab2 + 1));
            made[traditional].push_back({rectified, number});
            made[rectified].push_back({traditional, number});
        }
        return made;
    }();
    return kIndex;
}

// A word split into what the spellings may change and what they may not:
// an elided start ("l'", "qu'", "jusqu'"), the word itself, and the signs
// after it.
struct WordParts {
    std::string_view elided;
    std::string_view core;
    std::string_view signs;
};

WordParts partsOf(std::string_view word) {
    WordParts parts;
    // The last apostrophe, straight or curly, ends the elided start.
    std::size_t coreStart = 0;
    if (const std::size_t straight = word.rfind('\''); straight != std::string_view::npos)
        coreStart = straight + 1;
    if (const std::size_t curly = word.rfind("\u2019"); curly != std::string_view::npos)
        coreStart = std::max(coreStart, curly + std::string_view("\u2019").size());
    parts.elided = word.substr(0, coreStart);
    std::string_view rest = word.substr(coreStart);
    static constexpr std::array<std::string_view, 13> kSigns{
        ".", ",", ";", ":", "!", "?", ")", "\"", "\u2026", "\u00BB", "\u00A0", "\u202F", "\u2019"};
    std::size_t coreEnd = rest.size();
    for (bool found = true; found && coreEnd > 0;) {
        found = false;
        for (std::string_view sign : kSigns)
            if (rest.substr(0, coreEnd).ends_with(sign)) {
                coreEnd -= sign.size();
                found = true;
                break;
            }
    }
    parts.core = rest.substr(0, coreEnd);
    parts.signs = rest.substr(coreEnd);
    return parts;
}

// The upper-case letters of French, and their lower case.
std::optional<char32_t> lowerOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + (U'a' - U'A');
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == U'Œ') return U'œ';
    if (c == U'Ÿ') return U'ÿ';
    return std::nullopt;
}

// The word with its first letter in lower case, when that letter is a capital.
std::optional<std::string> withoutCapital(std::string_view word) {
    std::size_t pos = 0;
    const auto first = codec::nextCodePoint(word, pos);
    if (!first) return std::nullopt;
    const auto lower = lowerOf(*first);
    if (!lower) return std::nullopt;
    std::string out;
    codec::appendUtf8(out, *lower);
    out += word.substr(pos);
    return out;
}

std::string lowerAscii(std::string_view word) {
    std::string out(word);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

// The number of the determiner closest before word `at` of `words`, or none
// when no determiner comes before it.
std::optional<PairNumber> determinerNumber(const std::vector<std::string_view>& words, std::size_t at) {
    static constexpr std::array<std::string_view, 31> kPlural{
        "les",   "des",    "ces",        "mes",    "tes",     "ses",     "nos",      "vos",
        "leurs", "aux",    "quelques",   "plusieurs", "certains", "certaines", "quels", "quelles",
        "deux",  "trois",  "quatre",     "cinq",   "six",     "sept",    "huit",     "neuf",
        "dix",   "vingt",  "cent",       "mille",  "divers",  "diverses", "maints"};
    static constexpr std::array<std::string_view, 21> kSingular{
        "le", "la", "un", "une", "ce", "cet", "cette", "mon", "ton", "son", "ma",
        "ta", "sa", "notre", "votre", "leur", "du", "au", "quel", "quelle", "chaque"};
    if (const std::string_view elided = partsOf(words[at]).elided; elided == "l'" || elided == "L'")
        return PairNumber::Singular;
    for (std::size_t i = at; i-- > 0;) {
        const std::string word = lowerAscii(words[i]);
        if (std::find(kPlural.begin(), kPlural.end(), word) != kPlural.end()) return PairNumber::Plural;
        if (std::find(kSingular.begin(), kSingular.end(), word) != kSingular.end()) return PairNumber::Singular;
        if (word == "l'") return PairNumber::Singular;
    }
    return std::nullopt;
}

bool isVariant(std::string_view typed, std::string_view listed, const std::vector<std::string_view>& words,
               std::size_t at) {
    for (const SpellingVariant& variant : spellingVariants(listed)) {
        if (variant.other != typed) continue;
        if (variant.number == PairNumber::Both || determinerNumber(words, at) == variant.number) return true;
    }
    return false;
}

// Word `at` of the answer is word `at` of the expected answer written in the
// other spelling.
bool sameWord(std::string_view typed, const std::vector<std::string_view>& expected, std::size_t at) {
    const WordParts a = partsOf(typed);
    const WordParts e = partsOf(expected[at]);
    if (a.elided != e.elided || a.signs != e.signs || a.core.empty() || e.core.empty()) return false;
    if (isVariant(a.core, e.core, expected, at)) return true;
    // A capital at the start of a sentence: the pair is in lower case, and
    // both words must begin with a capital.
    const auto typedLower = withoutCapital(a.core);
    const auto listedLower = withoutCapital(e.core);
    return typedLower && listedLower && isVariant(*typedLower, *listedLower, expected, at);
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
}

}  // namespace

const std::vector<SpellingVariant>& spellingVariants(std::string_view word) {
    static const std::vector<SpellingVariant> kNone;
    const Index& pairs = index();
    const auto found = pairs.find(word);
    return found == pairs.end() ? kNone : found->second;
}

bool sameWordAt(std::string_view typed, const std::vector<std::string_view>& expected, std::size_t at,
                Spelling spelling) {
    if (at >= expected.size()) return false;
    if (typed == expected[at]) return true;
    return spelling == Spelling::EitherOf1990 && sameWord(typed, expected, at);
}

bool sameAnswer(std::string_view answer, std::string_view expected, Spelling spelling) {
    if (answer == expected) return true;
    if (spelling == Spelling::Exact) return false;
    const std::vector<std::string_view> typed = words(answer);
    const std::vector<std::string_view> listed = words(expected);
    if (typed.size() != listed.size()) return false;
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (typed[i] != listed[i] && !sameWord(typed[i], listed, i)) return false;
    return true;
}

}  // namespace motavia::exercise
