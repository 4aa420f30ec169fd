#include "platform/text_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace motavia::codec {

namespace {

// Characters of the bytes 0x80 ... 0x9F; 0x00 ... 0x7F and 0xA0 ... 0xFF are
// the characters of the same value. The five bytes Windows-1252 leaves
// undefined keep the control character of the same value.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool isSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

char byteFrom(char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); }

}  // namespace

char32_t fromCp1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[static_cast<std::size_t>(byte - 0x80)];
    return byte;
}

std::optional<unsigned char> toCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    // Each byte becomes one, two or three bytes of UTF-8 (three for the signs
    // of 0x80 ... 0x9F above U+07FF, such as € or the curly quotes), taken
    // from a table made once: the encoded bytes as one four-byte word, and
    // their length. The text's length is counted first, then it is written in
    // place in one allocation; a text of ASCII alone is copied. Runs of eight
    // ASCII bytes are copied as they are; any other byte is written the same
    // way, without a branch: its word is stored whole and the end moves on by
    // its length (a register of names has an accent every few letters, and a
    // branch and a call per byte were most of the time spent here).
    struct Table {
        std::array<std::uint32_t, 256> words{};
        std::array<unsigned char, 256> lengths{};
    };
    static const Table kTable = [] {
        Table table;
        for (std::size_t byte = 0; byte < 256; ++byte) {
            std::string utf8;
            appendUtf8(utf8, fromCp1252(static_cast<unsigned char>(byte)));
            table.lengths[byte] = static_cast<unsigned char>(utf8.size());
            utf8.resize(4, '\0');
            std::memcpy(&table.words[byte], utf8.data(), 4);
        }
        return table;
    }();
    // Only ASCII bytes encode as one byte: a text as long as its bytes is
    // ASCII alone.
    std::size_t size = 0;
    for (const char c : bytes) size += kTable.lengths[static_cast<unsigned char>(c)];
    if (size == bytes.size()) return std::string(bytes);
    // Three bytes of room at the end for the last word stored whole.
    std::string out(size + 3, '\0');
    char* at = out.data();
    std::size_t pos = 0;
    for (; pos + 8 <= bytes.size(); pos += 8) {
        // Eight ASCII bytes in a row are copied as they are.
        std::uint64_t eight = 0;
        std::memcpy(&eight, bytes.data() + pos, sizeof eight);
        if ((eight & 0x8080808080808080U) == 0) {
            std::memcpy(at, &eight, sizeof eight);
            at += sizeof eight;
            continue;
        }
        for (std::size_t i = 0; i < 8; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[pos + i]);
            std::memcpy(at, &kTable.words[byte], 4);
            at += kTable.lengths[byte];
        }
    }
    for (; pos < bytes.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        std::memcpy(at, &kTable.words[byte], 4);
        at += kTable.lengths[byte];
    }
    out.resize(size);
    return out;
}

std::optional<std::string> utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto cp = nextCodePoint(utf8, pos);
        if (!cp) return std::nullopt;
        const auto byte = toCp1252(*cp);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::optional<char32_t> nextCodePoint(std::string_view utf8, std::size_t& pos) {
    if (pos >= utf8.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t least = 0;  // the smallest value of this length; below it the form is overlong
    if ((lead & 0xE0U) == 0xC0U) {
        extra = 1;
        cp = lead & 0x1FU;
        least = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        extra = 2;
        cp = lead & 0x0FU;
        least = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        extra = 3;
        cp = lead & 0x07U;
        least = 0x10000;
    } else {
        ++pos;  // a continuation byte, or a byte no sequence starts with
        return std::nullopt;
    }
    if (utf8.size() - pos <= extra) {
        ++pos;  // cut short by the end of the text
        return std::nullopt;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(utf8[pos + k]);
        if (!isContinuationByte(next)) {
            ++pos;
            return std::nullopt;
        }
        cp = (cp << 6) | (next & 0x3FU);
    }
    if (cp < least || cp > kLastCodePoint || isSurrogate(cp)) {
        ++pos;
        return std::nullopt;
    }
    pos += extra + 1;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > kLastCodePoint || isSurrogate(cp)) cp = kReplacement;
    if (cp < 0x80) {
        out += byteFrom(cp);
    } else if (cp < 0x800) {
        out += byteFrom(0xC0U | (cp >> 6));
        out += byteFrom(0x80U | (cp & 0x3FU));
    } else if (cp < 0x10000) {
        out += byteFrom(0xE0U | (cp >> 12));
        out += byteFrom(0x80U | ((cp >> 6) & 0x3FU));
        out += byteFrom(0x80U | (cp & 0x3FU));
    } else {
        out += byteFrom(0xF0U | (cp >> 18));
        out += byteFrom(0x80U | ((cp >> 12) & 0x3FU));
        out += byteFrom(0x80U | ((cp >> 6) & 0x3FU));
        out += byteFrom(0x80U | (cp & 0x3FU));
    }
}

std::size_t charCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) nextCodePoint(utf8, pos);
    return count;
}

// A character is at most four bytes: its lead byte and up to three
// continuation bytes. If the nearest lead byte before `end` starts a sequence
// that reading forwards would decode as one character ending exactly at
// `end`, that is the character; otherwise the byte just before `end` is a
// malformed character on its own (reading forwards would have stepped onto
// it one byte at a time).
std::size_t previousCharStart(std::string_view utf8, std::size_t end) {
    if (end == 0) return 0;
    const std::size_t earliest = end >= 4 ? end - 4 : 0;
    std::size_t start = end - 1;
    while (start > earliest && isContinuationByte(static_cast<unsigned char>(utf8[start]))) --start;
    std::size_t after = start;
    if (nextCodePoint(utf8.substr(0, end), after) && after == end) return start;
    return end - 1;
}

}  // namespace motavia::codec
