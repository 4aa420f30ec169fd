#include "platform/code_pages.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_codec.h"

namespace motavia::codepage {
namespace {

using codec::kReplacement;

std::string utf8Of(char32_t cp) {
    std::string out;
    codec::appendUtf8(out, cp);
    return out;
}

std::string oneByte(unsigned char byte) { return std::string(1, static_cast<char>(byte)); }

bool isScalarValue(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// --- Whole words

// Words as each page writes them and the text they read as.
const struct {
    int page;
    std::string bytes;
    std::string utf8;
} kWords[] = {
    {1250, "za\xBF\xF3\xB3\xE6", "zażółć"},
    {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
    {1252,
     "\x80 \x9C"
     "uf \xE9t\xE9",
     "€ œuf été"},
    {1253, "\xC5\xEB\xEB\xDC\xE4\xE1", "Ελλάδα"},
    {1254, "\xF0\xFE\xFD\xDD", "ğşıİ"},
    {1255, "\xF9\xEC\xE5\xED", "שלום"},
    {1256, "\xC7\xE1\xDA\xD1\xC8\xED\xC9", "العربية"},
    {1257, "\xE0\xE8\xE6\xEB", "ąčęė"},
    {1258, "\xC2\xD0\xE3", "ÂĐă"},  // letters iconv holds back for a combining mark
    {874, "\xA1\xD2\xC3", "การ"},
    {437, "\x82\x85\x87\x8A", "éàçè"},
    {850, "\x82\xB7\x90\xD4", "éÀÉÈ"},
    {kMacRoman, "\x8E\x88\xD5\x8F\x9E\xCE\xCF", "éà’èûŒœ"},
    {10007, "\x80\xE0\xDF\xA2", "Аая¢"},  // Mac Cyrillic, not Mac Ukrainian (0xA2 Ґ)
    {10029, "\x84\x88\x8C", "ĄąĆ"},
    {37, "\xC8\x85\x93\x93\x96\x40\x5A", "Hello !"},  // EBCDIC: the ASCII bytes are not ASCII here
    {932, "\x88\x9F\xB1", "亜ｱ"},
    {936, "\xC4\xE3\xD6\xD0", "你中"},
    {949, "\xB0\xA1\xC7\xD1", "가한"},
    {950, "\xA4\xA4\xA7\x41", "中你"},
    {1361, "\x88\x61\xD0\x65", "가한"},
    {kSymbol, "\x61\x2B\x62 \xB9 \xD6\x70", "α+β ≠ √π"},
};

TEST(CodePagesWords, ReadAsUtf8) {
    for (const auto& word : kWords) {
        SCOPED_TRACE(testing::Message() << "page " << word.page << ": " << word.utf8);
        EXPECT_EQ(toUtf8(word.page, word.bytes), word.utf8);
    }
}

// Reading a word a character at a time, as the rich-text reader does, gives
// the same text as reading it whole.
TEST(CodePagesWords, DecodingCharacterByCharacterGivesTheSameText) {
    for (const auto& word : kWords) {
        SCOPED_TRACE(testing::Message() << "page " << word.page << ": " << word.utf8);
        std::string read;
        for (std::size_t i = 0; i < word.bytes.size();) {
            const auto lead = static_cast<unsigned char>(word.bytes[i]);
            const std::size_t length = isLeadByte(word.page, lead) ? 2 : 1;
            read += utf8Of(decode(word.page, std::string_view(word.bytes).substr(i, length)));
            i += length;
        }
        EXPECT_EQ(read, word.utf8);
    }
}

// --- Single characters

const struct {
    int page;
    std::string bytes;
    char32_t expected;
} kCharacters[] = {
    // Double-byte pages: pairs, and the bytes that stand alone.
    {932, "\x82\xA0", U'あ'},
    {932, "\x88\x9F", U'亜'},
    {932, "\xB1", U'ｱ'},  // half-width katakana are single bytes
    {932, "A", U'A'},
    {936, "\xC4\xE3", U'你'},
    {936, "\x80", U'€'},
    {949, "\xB0\xA1", U'가'},
    {950, "\xA4\xA4", U'中'},
    {950, "\xA7\x41", U'你'},  // a trail byte in the ASCII range
    {1361, "\x88\x61", U'가'},
    {1361, "\\", U'\\'},  // iconv reads a won sign; the page is ASCII below 0x80
    // Only the first character is read.
    {932, "\x82\xA0\x82\xA2", U'あ'},
    {1250, "\xB3\xE6", U'ł'},
    // Bytes that name no character.
    {932, "\x82", kReplacement},      // lone lead byte
    {936, "\x81", kReplacement},      //
    {949, "\xB0", kReplacement},      //
    {950, "\xA4", kReplacement},      //
    {1361, "\x88", kReplacement},     //
    {932, "\x82\x20", kReplacement},  // a trail byte the lead byte does not take
    {950, "\xA4\x20", kReplacement},  //
    {932, "\x85\x40", kReplacement},  // a row the page leaves empty
    {932, "\xA0", kReplacement},      // undefined single bytes
    {1253, "\xAA", kReplacement},     //
    {874, "\xDB", kReplacement},      //
    {932, "", kReplacement},          // nothing to read
    {1250, "", kReplacement},         //
    {kSymbol, "", kReplacement},      //
};

TEST(CodePagesDecode, Characters) {
    for (const auto& c : kCharacters) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << ", " << c.bytes.size() << " bytes");
        EXPECT_EQ(decode(c.page, c.bytes), c.expected);
    }
}

// A lead byte whose trail byte lies past the bytes given is alone, whatever
// follows it in memory.
TEST(CodePagesDecode, NeverReadsPastTheGivenBytes) {
    const std::string pair = "\x82\xA0";
    EXPECT_EQ(decode(932, std::string_view(pair).substr(0, 1)), kReplacement);
    EXPECT_EQ(toUtf8(932, std::string_view(pair).substr(0, 1)), "\uFFFD");
    EXPECT_EQ(decode(932, pair), U'あ');
}

// A pair cut short or rejected in the middle of a text gives one U+FFFD; an
// ASCII byte after a bad lead byte is read on its own.
TEST(CodePagesToUtf8, DoubleByteTexts) {
    const struct {
        int page;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {932, "a\x82\xA0z", "aあz"},
        {932, "", ""},
        {932, "\x82", "\uFFFD"},
        {932, "x\x82", "x\uFFFD"},
        {932, "\x82\xA0\x82", "あ\uFFFD"},
        {932, "\x82 x", "\uFFFD x"},
        {932, "\x82\nx", "\uFFFD\nx"},
        {932, "\x85\x80z", "\uFFFDz"},  // a rejected pair of two high bytes goes as one
        {936, "\xC4\xE3\xD6\xD0!", "你中!"},
        {950, "\xA7\x41\xA4", "你\uFFFD"},
        {1361, "\x88\x61\\", "가\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << ": " << c.utf8);
        EXPECT_EQ(toUtf8(c.page, c.bytes), c.utf8);
    }
}

// --- The Symbol font

TEST(CodePagesSymbol, Signs) {
    const struct {
        unsigned char byte;
        char32_t sign;
    } cases[] = {
        // Greek letters at the places of the Latin ones.
        {0x41, U'Α'},
        {0x42, U'Β'},
        {0x44, U'Δ'},
        {0x47, U'Γ'},
        {0x50, U'Π'},
        {0x53, U'Σ'},
        {0x57, U'Ω'},
        {0x61, U'α'},
        {0x62, U'β'},
        {0x64, U'δ'},
        {0x6C, U'λ'},
        {0x6D, U'μ'},
        {0x70, U'π'},
        {0x77, U'ω'},
        {0x7A, U'ζ'},
        {0x56, U'ς'},
        // Digits and punctuation that look the same.
        {0x20, U' '},
        {0x30, U'0'},
        {0x39, U'9'},
        {0x28, U'('},
        {0x2B, U'+'},
        {0x2E, U'.'},
        {0x3D, U'='},
        {0x5B, U'['},
        // Signs of their own.
        {0x22, U'∀'},
        {0x24, U'∃'},
        {0x2D, U'−'},
        {0xB7, U'•'},
        {0xA8, U'♦'},
        {0xA9, U'♥'},
        {0xAA, U'♠'},
        {0xA7, U'♣'},
        {0xAE, U'→'},
        {0xAC, U'←'},
        {0xB0, U'°'},
        {0xB1, U'±'},
        {0xB4, U'×'},
        {0xB8, U'÷'},
        {0xB9, U'≠'},
        {0xBA, U'≡'},
        {0xBB, U'≈'},
        {0xA3, U'≤'},
        {0xB3, U'≥'},
        {0xA5, U'∞'},
        {0xD6, U'√'},
        {0xE5, U'∑'},
        {0xF2, U'∫'},
        {0xC6, U'∅'},
        {0xCE, U'∈'},
        // Bytes that show nothing.
        {0x00, kReplacement},
        {0x1F, kReplacement},
        {0x7F, kReplacement},
        {0x80, kReplacement},
        {0x9F, kReplacement},
        {0xF0, kReplacement},
        {0xFF, kReplacement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << static_cast<int>(c.byte));
        EXPECT_EQ(fromSymbol(c.byte), c.sign);
        EXPECT_EQ(decode(kSymbol, oneByte(c.byte)), c.sign);
    }
}

// --- Font charsets

TEST(CodePagesForCharset, CodePageOfEachCharset) {
    const struct {
        int charset;
        std::optional<int> page;
    } cases[] = {
        {0, 1252},           {1, std::nullopt},  {2, kSymbol},       {77, kMacRoman},    {78, 10001},
        {128, 932},          {129, 949},         {130, 1361},        {134, 936},         {136, 950},
        {161, 1253},         {162, 1254},        {163, 1258},        {177, 1255},        {178, 1256},
        {186, 1257},         {204, 1251},        {222, 874},         {238, 1250},        {254, kDosUs},
        {255, 850},          {3, std::nullopt},  {76, std::nullopt}, {79, std::nullopt}, {200, std::nullopt},
        {256, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "charset " << c.charset);
        EXPECT_EQ(forCharset(c.charset), c.page);
    }
}

// --- Lead bytes

TEST(CodePagesLeadBytes, DoubleBytePages) {
    for (const int page : {932, 936, 949, 950, 1361}) EXPECT_TRUE(isDoubleByte(page)) << page;
    for (const int page : {1252, 1250, 437, 850, kMacRoman, kSymbol, 0, 99999, 20932})
        EXPECT_FALSE(isDoubleByte(page)) << page;
}

TEST(CodePagesLeadBytes, EdgesOfTheRanges) {
    const struct {
        int page;
        unsigned char byte;
        bool lead;
    } cases[] = {
        {932, 0x41, false},       {932, 0x80, false},   {932, 0x81, true},   {932, 0x9F, true},
        {932, 0xA0, false},       {932, 0xDF, false},   {932, 0xE0, true},   {932, 0xFC, true},
        {932, 0xFD, false},       {932, 0xFF, false},   {936, 0x80, false},  {936, 0x81, true},
        {936, 0xFE, true},        {936, 0xFF, false},   {949, 0x80, false},  {949, 0x81, true},
        {949, 0xFE, true},        {949, 0xFF, false},   {950, 0x7F, false},  {950, 0x81, true},
        {950, 0xFE, true},        {950, 0xFF, false},   {1361, 0x83, false}, {1361, 0x84, true},
        {1361, 0xD3, true},       {1361, 0xD4, false},  {1361, 0xD7, false}, {1361, 0xD8, true},
        {1361, 0xDE, true},       {1361, 0xDF, false},  {1361, 0xE0, true},  {1361, 0xF9, true},
        {1361, 0xFA, false},      {1252, 0x81, false},  {1250, 0xBF, false}, {kSymbol, 0xB7, false},
        {kMacRoman, 0x8E, false}, {99999, 0x82, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isLeadByte(c.page, c.byte), c.lead) << "page " << c.page << ", byte " << int{c.byte};
}

// The system's converter, as a second opinion: gives how many characters
// `bytes` make, or nullopt when it rejects them.
std::optional<std::size_t> iconvCount(iconv_t converter, std::string bytes) {
    std::array<char, 32> out{};
    char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    if (iconv(converter, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    return (out.size() - outLeft) / 4;
}

// Every byte the system reads as the start of a pair is a lead byte, and no
// byte the system reads as a character on its own is.
TEST(CodePagesLeadBytes, AgreeWithTheSystemConverter) {
    const struct {
        int page;
        const char* name;
    } pages[] = {{932, "CP932"}, {936, "CP936"}, {949, "CP949"}, {950, "CP950"}, {1361, "JOHAB"}};
    for (const auto& p : pages) {
        const iconv_t converter = iconv_open("UTF-32LE", p.name);
        ASSERT_NE(converter, reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) << p.name;
        for (unsigned b = 0x80; b <= 0xFF; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const bool alone = iconvCount(converter, oneByte(byte)) == std::size_t{1};
            bool startsPair = false;
            for (unsigned t = 0x40; t <= 0xFE && !startsPair; ++t)
                startsPair = iconvCount(converter, oneByte(byte) + oneByte(static_cast<unsigned char>(t))) ==
                             std::size_t{1};
            if (alone) {
                EXPECT_FALSE(isLeadByte(p.page, byte)) << p.name << " byte " << b;
            } else if (startsPair) {
                EXPECT_TRUE(isLeadByte(p.page, byte)) << p.name << " byte " << b;
            }
        }
        iconv_close(converter);
    }
}

// --- Pages the system does not know

TEST(CodePagesUnknown, ReadAsWindowsWestern) {
    for (const int page : {99999, 0, -1, 70000, 123456789}) {
        for (unsigned b = 0; b <= 0xFF; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            ASSERT_EQ(decode(page, oneByte(byte)), codec::fromCp1252(byte))
                << "page " << page << " byte " << b;
        }
        EXPECT_EQ(toUtf8(page, "\x80\x82\xA0\xE9"), "€‚\u00A0é") << page;
    }
}

// --- Every byte of every one-byte page

TEST(CodePagesSingleBytePages, EveryByteIsOneCharacter) {
    const struct {
        int page;
        bool asciiBased;
    } pages[] = {
        {437, true},   {850, true},   {874, true},    {1250, true},     {1251, true},  {1252, true},
        {1253, true},  {1254, true},  {1255, true},   {1256, true},     {1257, true},  {1258, true},
        {10000, true}, {10007, true}, {10029, true},  {20866, true},    {28591, true}, {28605, true},
        {37, false},   {500, false},  {20273, false}, {kSymbol, false},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(testing::Message() << "page " << p.page);
        int undefined = 0;
        int unlikeWestern = 0;
        for (unsigned b = 0; b <= 0xFF; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const char32_t cp = decode(p.page, oneByte(byte));
            ASSERT_TRUE(isScalarValue(cp)) << "byte " << b;
            // Reading the byte as a text gives that one character.
            ASSERT_EQ(toUtf8(p.page, oneByte(byte)), utf8Of(cp)) << "byte " << b;
            if (p.asciiBased && b < 0x80) {
                EXPECT_EQ(cp, char32_t{b}) << "byte " << b;
            }
            if (b >= 0x80 && cp == kReplacement) ++undefined;
            if (cp != codec::fromCp1252(byte)) ++unlikeWestern;
        }
        // The page is really read as itself, not as Windows-1252, and most of
        // its upper half names characters.
        if (p.page != kWindowsWestern) {
            EXPECT_GT(unlikeWestern, 0);
        }
        EXPECT_LT(undefined, 40);
    }
}

// The pages are built on first use; several threads asking at once all get
// the same, whole answers.
TEST(CodePagesThreads, DecodeFromSeveralThreadsAtOnce) {
    const struct {
        int page;
        std::string bytes;
        std::string utf8;
    } texts[] = {
        {932, "\x82\xA0\x88\x9F\xB1", "あ亜ｱ"},
        {950, "\xA4\xA4\xA7\x41", "中你"},
        {1250, "za\xBF\xF3\xB3\xE6", "zażółć"},
        {1255, "\xF9\xEC\xE5\xED", "שלום"},
        {kSymbol, "\xB7", "•"},
    };
    constexpr int kThreads = 4;
    std::array<int, kThreads> wrong{};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&texts, &wrong, t] {
            for (int round = 0; round < 300; ++round) {
                // Each thread starts with a different page, so pages are built
                // while others are read.
                for (std::size_t i = 0; i < std::size(texts); ++i) {
                    const auto& text = texts[(i + static_cast<std::size_t>(t)) % std::size(texts)];
                    if (toUtf8(text.page, text.bytes) != text.utf8) ++wrong[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (const int w : wrong) EXPECT_EQ(w, 0);
}

}  // namespace
}  // namespace motavia::codepage
