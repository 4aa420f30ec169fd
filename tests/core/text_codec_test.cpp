#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace motavia::codec {
namespace {

// The same value stands for a malformed byte and for the end of the text; only whether the
// position moved tells them apart.
constexpr std::optional<char32_t> kBad = std::nullopt;

// UTF-8 texts and what reading them character by character gives, malformed
// characters as kBad.
const struct {
    std::string utf8;
    // One entry for each call of nextCodePoint. A malformed sequence gives one kBad per byte, so
    // E2 82 cut short gives two.
    std::vector<std::optional<char32_t>> read;
} kReadings[] = {
    {"", {}},
    {"aé€😀", {U'a', U'é', U'€', U'😀'}},
    {"\x7F", {0x7F}},
    {"\xC2\x80", {0x80}},
    {"\xDF\xBF", {0x7FF}},
    {"\xE0\xA0\x80", {0x800}},
    {"\xEF\xBF\xBF", {0xFFFF}},
    {"\xF0\x90\x80\x80", {0x10000}},
    {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
    {"\x80", {kBad}},                                          // continuation byte alone
    {"\xC3", {kBad}},                                          // cut short by the end
    {"\xE2\x82", {kBad, kBad}},                                //
    {"\xC3(\xC3\xA9", {kBad, U'(', U'é'}},                     // wrong continuation byte
    {"\xC0\x80", {kBad, kBad}},                                // overlong forms
    {"\xE0\x80\xAF", {kBad, kBad, kBad}},                      //
    {"\xF0\x82\x82\xAC", {kBad, kBad, kBad, kBad}},            //
    {"\xED\xA0\x80", {kBad, kBad, kBad}},                      // surrogate
    {"\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},            // past U+10FFFF
    {"\xF8\x88\x80\x80\x80", {kBad, kBad, kBad, kBad, kBad}},  // no such lead byte
    {"\xFF", {kBad}},
    {"\xE9t\xE9", {kBad, U't', kBad}},                                    // Windows-1252 bytes
    {"\xE2\x82\x82\x82\xE2\x82\xAC", {0x2082, kBad, U'€'}},               // one continuation byte too many
    {"\xF0\x9F\x98\xE9t\xC3\xA9", {kBad, kBad, kBad, kBad, U't', U'é'}},  // cut short inside the text
};

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = cp1252ToUtf8(all);
    const auto back = utf8ToCp1252(utf8);
    // Stops the test here on failure, because reading an empty optional below would be undefined.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
    for (int b = 0; b < 256; ++b) {
        // Where char is signed, byte E9 would be -23; the unsigned type keeps it 233.
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(toCp1252(fromCp1252(byte)), byte) << b;
    }
}

// The decoder copies runs of eight ASCII bytes whole and stores every other
// sign as a word of four bytes: a sign at any place in a run, a text that
// ends short of a run, and a sign as the very last byte must all come out as
// the characters taken one by one.
TEST(Cp1252, DecodesSignsAtEveryPlaceOfARunAndAtTheEnd) {
    for (const std::string sign : {"\xE9", "\x80", "\x9F\xFF", "\x81"}) {
        for (std::size_t before = 0; before <= 17; ++before) {
            for (std::size_t after = 0; after <= 9; ++after) {
                const std::string bytes = std::string(before, 'a') + sign + std::string(after, 'z');
                std::string expected;
                for (const char c : bytes) appendUtf8(expected, fromCp1252(static_cast<unsigned char>(c)));
                ASSERT_EQ(cp1252ToUtf8(bytes), expected) << before << " before, " << after << " after";
            }
        }
    }
}

TEST(Cp1252, MapsTheLettersFrenchNeeds) {
    // A hex escape takes in every hex digit that follows, so "\xC7" and "a" are separate literals:
    // written together they would read as \xC7a.
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"\xE9l\xE8ve", "élève"},
        {"\x80", "€"},
        {"\x9C"
         "uf",
         "œuf"},
        {"\x8C", "Œ"},
        {"\x92", "’"},
        {"\xAB\xA0oui\xA0\xBB", "«\u00A0oui\u00A0»"},
        {"\xC7"
         "a",
         "Ça"},
        {"\xFF", "ÿ"},
        {"\x9F", "Ÿ"},
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // the five undefined bytes
        // Long runs of ASCII, which are copied eight bytes at a time, with
        // other bytes before, inside and after them.
        {"Marie-Th\xE9r\xE8se Lef\xE8vre-Beaumarchais", "Marie-Thérèse Lefèvre-Beaumarchais"},
        {"\x80 abcdefghijklmnop \x80", "€ abcdefghijklmnop €"},
        {"abcdefgh\xE9", "abcdefghé"},
        {"abcdefghijklmnopq", "abcdefghijklmnopq"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes);
    }
}

// One character without a byte, or one malformed byte, refuses the whole text. E9 t E9 is good
// Windows-1252 but malformed as UTF-8, so it is refused here.
TEST(Cp1252, RefusesWhatItCannotStore) {
    // U+0080 and U+009F are control characters whose bytes Windows-1252 gives
    // to € and Ÿ, so they have no byte of their own.
    for (const std::string text :
         {"→", "日本", "😀", "\u0080", "\u009F", "\xC3", "\xE9t\xE9", "\xC0\x80", "\xED\xA0\x80"})
        EXPECT_FALSE(utf8ToCp1252(text).has_value()) << text;
    // 0x110000 is one past the last code point.
    for (const char32_t cp : {U'\u0080', U'\u009F', U'→', char32_t{0x110000}})
        EXPECT_EQ(toCp1252(cp), std::nullopt) << static_cast<unsigned long>(cp);
}

TEST(Utf8, ReadsCharactersAndStepsOverMalformedBytesOneByOne) {
    for (const auto& c : kReadings) {
        std::vector<std::optional<char32_t>> read;
        // nextCodePoint moves this position itself. The loop ends only because malformed bytes
        // move it too: for C3 ( C3 A9 it goes 0, 1, 2, 4.
        std::size_t pos = 0;
        while (pos < c.utf8.size()) read.push_back(nextCodePoint(c.utf8, pos));
        EXPECT_EQ(read, c.read) << ::testing::PrintToString(c.utf8);
        EXPECT_EQ(pos, c.utf8.size());
        EXPECT_EQ(nextCodePoint(c.utf8, pos), kBad);  // at the end: nothing read, nothing moved
        EXPECT_EQ(pos, c.utf8.size());
        EXPECT_EQ(charCount(c.utf8), c.read.size()) << ::testing::PrintToString(c.utf8);
    }
}

TEST(Utf8, SteppingBackFindsTheCharactersReadingForwardFinds) {
    for (const auto& c : kReadings) {
        std::vector<std::size_t> forward;
        // The start is stored before the step moves past the character: "aé€😀" gives 0, 1, 3, 6.
        for (std::size_t pos = 0; pos < c.utf8.size(); nextCodePoint(c.utf8, pos)) forward.push_back(pos);
        std::vector<std::size_t> backward;
        for (std::size_t pos = c.utf8.size(); pos > 0;) {
            // Skipping back over continuation bytes is not enough. In E2 82 82 82 the first three
            // bytes are a character and the fourth is malformed alone, so stepping back from 4
            // must give 3, then 0.
            pos = previousCharStart(c.utf8, pos);
            backward.push_back(pos);
        }
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, forward) << ::testing::PrintToString(c.utf8);
    }
    // At the start the position stays 0; one less would wrap round to a huge unsigned number.
    EXPECT_EQ(previousCharStart("abc", 0), 0U);
}

TEST(Utf8, WritesEveryCharacterInItsShortestForm) {
    const struct {
        char32_t cp;
        std::string utf8;
    } cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {U'é', "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {U'€', "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\uFFFD"},  // surrogates are no characters
        {0xDFFF, "\uFFFD"},
        {0x110000, "\uFFFD"},
        {0xFFFFFFFF, "\uFFFD"},
    };
    for (const auto& c : cases) {
        // The leading x shows that appendUtf8 adds to the text and does not replace it.
        std::string out = "x";
        appendUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.utf8) << static_cast<unsigned long>(c.cp);
    }
}

TEST(Utf8, EveryCharacterReadsBackAsWritten) {
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are skipped because appendUtf8 writes U+FFFD for them, which cannot read back
        // as the same value.
        if (cp == 0xD800) cp = 0xE000;
        std::string utf8;
        appendUtf8(utf8, cp);
        std::size_t pos = 0;
        const auto read = nextCodePoint(utf8, pos);
        // The position must reach the end as well, or bytes left over after a correct value would
        // go unnoticed.
        if (read != cp || pos != utf8.size()) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned long>(cp);
            // One failure is enough; a general fault would otherwise report over a million.
            break;
        }
    }
}

}  // namespace
}  // namespace motavia::codec
