#include "platform/rtf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace motavia::rtf {
namespace {

using namespace std::string_literals;

constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};
constexpr Color kBlack{0, 0, 0};

// Builds an expected character format: plain().bold().size(20) ...
struct Fmt {
    CharFormat value;
    Fmt font(std::string name) const {
        return with([&](CharFormat& f) { f.font = std::move(name); });
    }
    Fmt size(int halfPoints) const {
        return with([&](CharFormat& f) { f.halfPoints = halfPoints; });
    }
    Fmt bold() const {
        return with([](CharFormat& f) { f.bold = true; });
    }
    Fmt italic() const {
        return with([](CharFormat& f) { f.italic = true; });
    }
    Fmt underline() const {
        return with([](CharFormat& f) { f.underline = true; });
    }
    Fmt color(Color c) const {
        return with([&](CharFormat& f) { f.color = c; });
    }
    Fmt background(Color c) const {
        return with([&](CharFormat& f) { f.background = c; });
    }
    operator CharFormat() const { return value; }

private:
    template <typename Change>
    Fmt with(Change change) const {
        Fmt copy = *this;
        change(copy.value);
        return copy;
    }
};

Fmt plain() { return {}; }

std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(MOTAVIA_FIXTURES) + "/rtf/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// What every document holds to: runs have text, formats are in the table and appear there
// once, and two neighbouring runs of a paragraph never have the same format.
void expectCompact(const Document& doc) {
    const auto& formats = doc.formats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        for (std::size_t j = i + 1; j < formats.size(); ++j)
            EXPECT_FALSE(formats[i] == formats[j]) << i << " " << j;
    }
    for (const Paragraph& p : doc.paragraphs()) {
        std::optional<std::uint32_t> previous;
        for (const Run run : doc.runs(p)) {
            EXPECT_FALSE(run.text.empty());
            ASSERT_LT(run.formatIndex, formats.size());
            EXPECT_EQ(&run.format, &formats[run.formatIndex]);
            EXPECT_NE(previous, run.formatIndex);
            previous = run.formatIndex;
        }
    }
}

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// ---------------------------------------------------------------------------
// Text: what the reader shows, paragraph by paragraph.

struct TextCase {
    std::string name;
    std::string rtf;
    std::string text;
};

TEST(RtfText, SnippetsGiveTheirPlainText) {
    const std::vector<TextCase> cases = {
        {"plain words", R"({\rtf1\ansi Bonjour les enfants})", "Bonjour les enfants"},
        {"par splits paragraphs", R"({\rtf1 un\par deux\par trois})", "un\ndeux\ntrois"},
        {"empty paragraphs kept", R"({\rtf1 a\par\par b\par})", "a\n\nb"},
        {"line ends in the file are not text", "{\\rtf1 un\r\nchat\n}", "unchat"},
        {"backslash newline ends a paragraph", "{\\rtf1 un\\\nchat}", "un\nchat"},
        {"delimiting space eaten, second kept", R"({\rtf1\b  gras})", " gras"},
        {"escaped braces and backslash", R"({\rtf1 a\\b \{c\}})", "a\\b {c}"},
        {"non-breaking space", R"({\rtf1 Mme\~Durand})", "Mme\u00A0Durand"},
        {"optional hyphen dropped", R"({\rtf1 ex\-trait})", "extrait"},
        {"non-breaking hyphen", R"({\rtf1 porte\_avions})", "porte\u2011avions"},
        {"line and tab", R"({\rtf1 a\line b\tab c})", "a\nb\tc"},
        {"literal tab byte is a tab", "{\\rtf1 a\tb}", "a\tb"},
        {"typographic words", R"({\rtf1 \ldblquote oui\rdblquote \emdash \bullet})",
         "\u201Coui\u201D\u2014\u2022"},
        {"hex e9 in cp1252", R"({\rtf1\ansi\ansicpg1252 caf\'e9})", "caf\u00E9"},
        {"hex upper case digits", R"({\rtf1 \'C0 la mer})", "\u00C0 la mer"},
        {"cp1252 specials", R"({\rtf1 \'80\'9c\'85\'92\'ff})", "\u20AC\u0153\u2026\u2019\u00FF"},
        {"cp1252 undefined bytes", R"({\rtf1 \'81\'8d\'8f\'90\'9d})", "\u0081\u008D\u008F\u0090\u009D"},
        {"raw high byte read as cp1252", "{\\rtf1 no\xEBl}", "no\u00EBl"},
        {"unicode with uc1 fallback", R"({\rtf1\uc1 \u8364?5})", "\u20AC5"},
        {"unicode default uc is 1", R"({\rtf1 \u233?t\u233?})", "\u00E9t\u00E9"},
        {"unicode with uc0 keeps next char", R"({\rtf1\uc0 \u8364?})", "\u20AC?"},
        {"unicode with uc2", R"({\rtf1\uc2 \u339 oeuf})", "\u0153uf"},
        {"hex counts as one fallback char", R"({\rtf1\uc1 b\u339\'9cuf})", "b\u0153uf"},
        {"each hex escape is one fallback char", R"({\rtf1\uc2 \u233\'65\'74x})", "\u00E9x"},
        {"fallback skipping stops at a group end", R"({\rtf1 {\uc3\u233 ?}x})", "\u00E9x"},
        {"fallback skipping stops at a group start", R"({\rtf1 \u233{x}})", "\u00E9x"},
        {"uc is scoped by the group", R"({\rtf1 {\uc2\u233??}\u233?})", "\u00E9\u00E9"},
        {"negative unicode value", R"({\rtf1 \u-4064?})", "\uF020"},
        {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},
        {"surrogate pair with uc0", R"({\rtf1\uc0 \u55357\u56832})", "\U0001F600"},
        {"lone high surrogate", R"({\rtf1 \u-10179?x})", "\uFFFDx"},
        {"lone high surrogate before a paragraph end", R"({\rtf1 a\u-10179?\par b})", "a\uFFFD\nb"},
        {"lone low surrogate", R"({\rtf1 \u-8704?x})", "\uFFFDx"},
        {"high surrogate then group end", R"({\rtf1 {\u-10179?}x})", "\uFFFDx"},
        {"starred destination skipped", R"({\rtf1 {\*\inconnu cach\'e9 {\b aussi}}vu})", "vu"},
        {"stylesheet and info skipped",
         R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title Titre}{\author Moi}}texte})", "texte"},
        {"header and footer skipped", R"({\rtf1{\header en-t\'eate\par}{\footer pied}corps})", "corps"},
        {"picture with hex data skipped", R"({\rtf1 a{\pict\pngblip 89504e47{\*\blipuid 12ab}0d0a}b})", "ab"},
        {"picture with binary data skipped", "{\\rtf1 a{\\pict\\wmetafile8\\bin7 }}{\\\\\x01\\}b}", "ab"},
        {"binary data outside a picture skipped", "{\\rtf1 a\\bin3 {{{b}", "ab"},
        {"object skipped", R"({\rtf1 a{\object\objemb{\*\objdata 0102}{\result{\pict 00}}}b})", "ab"},
        {"field shows its result only",
         R"({\rtf1 voir {\field{\*\fldinst HYPERLINK "x"}{\fldrslt la r\'e8gle}}.})", "voir la r\u00E8gle."},
        {"hidden text not shown", R"({\rtf1 a{\v cach\'e9}b\v c\v0 d})", "abd"},
        {"list text shown, list definition not",
         R"({\rtf1 {\pntext\'b7\tab}{\*\pn\pnlvlblt{\pntxtb\'b7}}item})", "\u00B7\titem"},
        {"table cells become paragraphs", R"({\rtf1\trowd\cellx1000\cellx2000 a\cell b\cell\row fin})",
         "a\nb\nfin"},
        {"text after the document group ignored", R"({\rtf1 dedans}dehors)", "dedans"},
        {"trailing paragraph without text dropped", "{\\rtf1 a\\par\\b }", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(c.rtf).plainText(), c.text);
    }
}

TEST(RtfText, InputThatIsNotRtfGivesAnEmptyDocument) {
    for (const std::string& input : {""s, "Bonjour"s, "{\\rt"s, "{rtf1 a}"s, " {\\rtf1 a}"s, "\\rtf1 a}"s}) {
        SCOPED_TRACE(input);
        EXPECT_TRUE(parse(input).paragraphs().empty());
    }
}

// ---------------------------------------------------------------------------
// Character formats.

struct ExpectedRun {
    std::string text;
    CharFormat format;
};

struct FormatCase {
    std::string name;
    std::string rtf;
    std::vector<ExpectedRun> runs;  // of the first paragraph
};

constexpr std::string_view kTables =
    R"({\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fprq2{\*\panose 020b}Arial;})"
    R"({\f2\fmodern Courier New{\*\falt Courier};}})"
    R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})";

std::string withTables(std::string_view body) {
    return "{\\rtf1\\ansi" + std::string(kTables) + std::string(body) + "}";
}

TEST(RtfFormat, RunsCarryTheirCharacterFormat) {
    const std::vector<FormatCase> cases = {
        {"bold on and off", R"({\rtf1 a\b b\b0 c})", {{"a", {}}, {"b", plain().bold()}, {"c", {}}}},
        {"italic and underline",
         R"({\rtf1 \i a\i0\ul b\ulnone c\ul d\ul0 e})",
         {{"a", plain().italic()},
          {"b", plain().underline()},
          {"c", {}},
          {"d", plain().underline()},
          {"e", {}}}},
        {"underline variants",
         R"({\rtf1 \uldb a\ulnone b\ulwave c})",
         {{"a", plain().underline()}, {"b", {}}, {"c", plain().underline()}}},
        {"braces restore the format",
         R"({\rtf1 {\b\i a{\b0 b}c}d})",
         {{"a", plain().bold().italic()},
          {"b", plain().italic()},
          {"c", plain().bold().italic()},
          {"d", {}}}},
        {"plain resets everything",
         withTables(R"(\f1\fs40\b\i\ul\cf1\cb2 a\plain b)"),
         {{"a", plain().font("Arial").size(40).bold().italic().underline().color(kRed).background(kBlue)},
          {"b", {}}}},
        {"font from the table",
         withTables(R"(\f1 a\f0 b\f2 c\f9 d)"),
         {{"a", plain().font("Arial")},
          {"b", plain().font("Times New Roman")},
          {"c", plain().font("Courier New")},
          {"d", {}}}},
        {"font entry without semicolon",
         R"({\rtf1{\fonttbl{\f0 Arial}{\f1 Georgia}}\f1 a})",
         {{"a", plain().font("Georgia")}}},
        {"font table without inner groups",
         R"({\rtf1{\fonttbl\f0 Verdana;\f3 Georgia;}\f3 a\f0 b})",
         {{"a", plain().font("Georgia")}, {"b", plain().font("Verdana")}}},
        {"default font and plain",
         R"({\rtf1\deff1{\fonttbl{\f0 Arial;}{\f1 Tahoma;}}a\f0 b\plain c})",
         {{"a", plain().font("Tahoma")}, {"b", plain().font("Arial")}, {"c", plain().font("Tahoma")}}},
        {"colours from the table",
         withTables(R"(\cf1 a\cf2 b\cf0 c\cf7 d)"),
         {{"a", plain().color(kRed)}, {"b", plain().color(kBlue)}, {"cd", {}}}},
        {"explicit colour at index 0",
         R"({\rtf1{\colortbl\red0\green0\blue0;\red255\green0\blue0;})"
         R"(\cf1 a\cf0 b\highlight1 c\highlight0 d})",
         {{"a", plain().color(kRed)},
          {"b", plain().color(kBlack)},
          {"c", plain().color(kBlack).background(kRed)},
          {"d", plain().color(kBlack)}}},
        {"colour entry without final semicolon",
         R"({\rtf1{\colortbl;\red255\green0\blue0}\cf1 a})",
         {{"a", plain().color(kRed)}}},
        {"colour table with a space before the first entry",
         R"({\rtf1{\colortbl ;\red0\green0\blue255;}\cf1 a})",
         {{"a", plain().color(kBlue)}}},
        {"background, highlight and none",
         withTables(R"(\cb1 a\highlight2 b\highlight0 c\cb2 d\cb0 e)"),
         {{"a", plain().background(kRed)},
          {"b", plain().background(kBlue)},
          {"c", {}},
          {"d", plain().background(kBlue)},
          {"e", {}}}},
        {"sizes",
         R"({\rtf1\fs20 a\fs36 b\fs c})",
         {{"a", plain().size(20)}, {"b", plain().size(36)}, {"c", {}}}},
        {"same format merges across groups", R"({\rtf1 a{\b}b{\i0 c}{\b\b0 d}})", {{"abcd", {}}}},
        {"format in a skipped group does not leak", R"({\rtf1 {\*\x\b\i}a{\stylesheet\ul}b})", {{"ab", {}}}},
        {"line and tab stay in the run", R"({\rtf1\b a\line b\tab c})", {{"a\nb\tc", plain().bold()}}},
        {"unicode text takes the current format", R"({\rtf1\i \u233?})", {{"\u00E9", plain().italic()}}},
        {"colour table read after text that uses it",
         R"({\rtf1\cf1 a{\colortbl;\red255\green0\blue0;}b})",
         {{"a", {}}, {"b", plain().color(kRed)}}},
        {"font table read again with another font",
         R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 a{\fonttbl{\f0 Georgia;}}b})",
         {{"a", plain().font("Arial")}, {"b", plain().font("Georgia")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document doc = parse(c.rtf);
        ASSERT_FALSE(doc.paragraphs().empty());
        const auto runs = doc.runs(doc.paragraphs().front());
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(c.runs[i].text);
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].format, c.runs[i].format);
        }
    }
}

TEST(RtfFormat, CharacterFormatCarriesOverParagraphs) {
    const Document doc = parse(R"({\rtf1\b\fs30 un\par deux})");
    ASSERT_EQ(doc.paragraphs().size(), 2u);
    for (const auto& p : doc.paragraphs()) {
        const auto runs = doc.runs(p);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_TRUE(runs[0].format.bold);
        EXPECT_EQ(runs[0].format.halfPoints, 30);
    }
}

// ---------------------------------------------------------------------------
// The shape of the model: formats shared through the table, equal neighbours merged.

struct ShapeCase {
    std::string name;
    std::string rtf;
    std::size_t paragraphs;
    std::size_t runs;  // over all paragraphs
    std::size_t formats;
};

TEST(RtfModel, FormatsAreSharedAndEqualNeighboursMerged) {
    std::string sizes;
    for (int size = 1; size <= 1000; ++size) sizes += "\\fs" + std::to_string(size) + " x";
    std::string colourIndexes;
    for (int index = 1; index <= 10000; ++index) colourIndexes += "\\cf" + std::to_string(index) + " x";

    const std::vector<ShapeCase> cases = {
        {"alternating groups", "{\\rtf1 " + repeated("{\\b a}{\\i b}", 5000) + "}", 1, 10000, 2},
        {"alternating switches", "{\\rtf1 " + repeated("\\b a\\b0 b", 5000) + "}", 1, 10000, 2},
        {"alternating over paragraphs", "{\\rtf1 " + repeated("{\\b a}{\\i b}\\par ", 5000) + "}", 5000,
         10000, 2},
        {"same format in every group", "{\\rtf1 " + repeated("{\\b a}{\\b b}", 5000) + "}", 1, 1, 1},
        {"format words that change nothing", "{\\rtf1 " + repeated("\\b a\\b\\i0 b", 5000) + "}", 1, 1, 1},
        {"a thousand sizes, twice", "{\\rtf1 " + sizes + sizes + "}", 1, 2000, 1000},
        // Colours missing from the table all show as the automatic colour.
        {"many unknown colours", "{\\rtf1 " + colourIndexes + "}", 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document doc = parse(c.rtf);
        expectCompact(doc);
        EXPECT_EQ(doc.paragraphs().size(), c.paragraphs);
        std::size_t runs = 0;
        for (const Paragraph& p : doc.paragraphs()) runs += doc.runs(p).size();
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(doc.formats().size(), c.formats);
    }
}

TEST(RtfModel, DocumentBuiltByHand) {
    Document doc;
    const std::uint32_t plainFormat = doc.addFormat({});
    const std::uint32_t boldFormat = doc.addFormat(plain().bold());
    EXPECT_FALSE(doc.hasOpenRuns());
    doc.endParagraph({});  // a paragraph without runs
    doc.appendText("un ", plainFormat);
    doc.appendText("", boldFormat);        // no text: no run
    doc.appendText("perdu", 7);            // no such format: ignored
    doc.appendText("deux ", plainFormat);  // same format: joins the run before
    doc.appendText("trois", boldFormat);
    EXPECT_TRUE(doc.hasOpenRuns());
    doc.endParagraph({Align::Center, 10, 20, -30});
    doc.appendText("quatre", boldFormat);  // same format as the last run, but a new paragraph
    doc.endParagraph({});

    EXPECT_EQ(doc.plainText(), "\nun deux trois\nquatre");
    ASSERT_EQ(doc.paragraphs().size(), 3u);
    EXPECT_TRUE(doc.runs(doc.paragraphs()[0]).empty());

    const Paragraph& middle = doc.paragraphs()[1];
    EXPECT_EQ(static_cast<const ParagraphFormat&>(middle), (ParagraphFormat{Align::Center, 10, 20, -30}));
    const auto runs = doc.runs(middle);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "un deux ");
    EXPECT_EQ(runs[0].format, CharFormat{});
    EXPECT_EQ(runs[1].text, "trois");
    EXPECT_EQ(runs[1].formatIndex, boldFormat);

    const auto last = doc.runs(doc.paragraphs()[2]);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].text, "quatre");
    EXPECT_EQ(last[0].format, CharFormat(plain().bold()));
}

// ---------------------------------------------------------------------------
// Paragraph formats.

struct ExpectedParagraph {
    std::string text;
    Align align = Align::Left;
    int left = 0;
    int right = 0;
    int first = 0;
};

struct ParagraphCase {
    std::string name;
    std::string rtf;
    std::vector<ExpectedParagraph> paragraphs;
};

TEST(RtfParagraph, AlignmentAndIndentsPersistUntilPard) {
    const std::vector<ParagraphCase> cases = {
        {"alignments",
         R"({\rtf1\qc a\par\qr b\par\qj c\par\ql d\par})",
         {{"a", Align::Center}, {"b", Align::Right}, {"c", Align::Justify}, {"d", Align::Left}}},
        {"alignment persists until pard",
         R"({\rtf1\qc a\par b\par\pard c\par})",
         {{"a", Align::Center}, {"b", Align::Center}, {"c", Align::Left}}},
        {"indents persist until pard",
         R"({\rtf1\li720\ri360\fi-360 a\par b\par\pard c\par})",
         {{"a", Align::Left, 720, 360, -360}, {"b", Align::Left, 720, 360, -360}, {"c"}}},
        {"plain keeps paragraph format", R"({\rtf1\qr\li100 a\plain b\par})", {{"ab", Align::Right, 100}}},
        {"last paragraph without par keeps its format",
         R"({\rtf1\qc a\par\qr\li50 b})",
         {{"a", Align::Center}, {"b", Align::Right, 50}}},
        {"format set inside a group", R"({\rtf1{\qc a\par}b\par})", {{"a", Align::Center}, {"b"}}},
        {"paragraph marks in skipped groups ignored", R"({\rtf1 a{\header x\par}{\*\y\par}b\par})", {{"ab"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document doc = parse(c.rtf);
        ASSERT_EQ(doc.paragraphs().size(), c.paragraphs.size());
        for (std::size_t i = 0; i < c.paragraphs.size(); ++i) {
            const auto& got = doc.paragraphs()[i];
            const auto& want = c.paragraphs[i];
            SCOPED_TRACE(want.text);
            std::string text;
            for (const auto run : doc.runs(got)) text += run.text;
            EXPECT_EQ(text, want.text);
            EXPECT_EQ(got.align, want.align);
            EXPECT_EQ(got.leftIndent, want.left);
            EXPECT_EQ(got.rightIndent, want.right);
            EXPECT_EQ(got.firstIndent, want.first);
        }
    }
}

// ---------------------------------------------------------------------------
// Malformed input: the reader always returns, with what it could read.

struct MalformedCase {
    std::string name;
    std::string rtf;
    std::optional<std::string> text;  // nullopt: any result will do
};

TEST(RtfMalformed, BadInputReturnsWhatCanBeRead) {
    std::string garbage = "{\\rtf1 ";
    for (int i = 0; i < 256; ++i) garbage += static_cast<char>(i);
    for (int i = 255; i >= 0; --i) garbage += static_cast<char>(i);

    const std::vector<MalformedCase> cases = {
        {"truncated in text", "{\\rtf1 abc", "abc"},
        {"truncated after backslash", "{\\rtf1 abc\\", "abc"},
        {"truncated in a hex escape", "{\\rtf1 abc\\'", "abc"},
        {"truncated after one hex digit", "{\\rtf1 abc\\'4", "abc"},
        {"hex escape without hex digits", "{\\rtf1 a\\'zz", "azz"},
        {"truncated in a control word", "{\\rtf1 abc\\pa", "abc"},
        {"truncated in the font table", "{\\rtf1{\\fonttbl{\\f0 Arial", ""},
        {"too many closing braces", "{\\rtf1 a}}}}b", "a"},
        {"unclosed groups", "{\\rtf1 {{{a\\par b", "a\nb"},
        {"closing brace inside an unclosed group", "{\\rtf1 {{a}}b", "ab"},
        {"huge font size", "{\\rtf1\\fs99999999999999 a}", "a"},
        {"huge unicode value", "{\\rtf1 \\u99999999999?x}", "\uFFFDx"},
        {"huge negative unicode value", "{\\rtf1 \\u-99999999999?x}", "\uFFFDx"},
        {"unicode beyond the plane", "{\\rtf1 \\u1114112?x}", "\uFFFDx"},
        {"unicode zero dropped", "{\\rtf1 \\u0?x}", "x"},
        {"huge fallback count", "{\\rtf1\\uc99999999999\\u233 abcdef}", "\u00E9"},
        {"negative fallback count", "{\\rtf1\\uc-3\\u233 ab}", "\u00E9ab"},
        {"huge binary length", "{\\rtf1 a\\bin99999999999999999999 bcd}", "a"},
        {"negative binary length", "{\\rtf1 a\\bin-5 bcd}", "abcd"},
        {"binary length past the end", "{\\rtf1 a\\bin10 bc", "a"},
        {"huge indents", "{\\rtf1\\li99999999999\\fi-99999999999 a}", "a"},
        {"huge colour index", "{\\rtf1\\cf2147483647\\cb99999999999 a}", "a"},
        {"huge font number", "{\\rtf1{\\fonttbl{\\f99999999999 X;}}\\f99999999999 a}", "a"},
        {"colour components out of range", "{\\rtf1{\\colortbl\\red999\\green-4\\blue300}\\cf0 a}", "a"},
        {"very long control word", "{\\rtf1 \\" + std::string(100000, 'a') + " x}", "x"},
        {"very long number", "{\\rtf1 \\fs" + std::string(100000, '9') + " x}", "x"},
        {"NUL bytes dropped", "{\\rtf1 a\0b\0\\par\0c}"s, "ab\nc"},
        {"starred at the top hides the rest", "{\\rtf1 a\\*\\foo b}", "a"},
        {"binary garbage", garbage, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document doc = parse(c.rtf);
        const std::string text = doc.plainText();
        EXPECT_TRUE(isValidUtf8(text));
        if (c.text) {
            EXPECT_EQ(text, *c.text);
        }
        expectCompact(doc);
        for (const CharFormat& format : doc.formats()) {
            EXPECT_GE(format.halfPoints, 1);
            EXPECT_LE(format.halfPoints, 1638);
        }
    }
}

TEST(RtfMalformed, NumbersAreClamped) {
    // Parameters longer than any real one must not overflow while they are read.
    for (const std::string& digits : {"99999999999999"s, std::string(40, '9')}) {
        const Document doc = parse("{\\rtf1\\fs" + digits + " a\\par\\fs-" + digits + " b}");
        ASSERT_EQ(doc.paragraphs().size(), 2u);
        const auto large = doc.runs(doc.paragraphs()[0]);
        const auto small = doc.runs(doc.paragraphs()[1]);
        ASSERT_EQ(large.size(), 1u);
        ASSERT_EQ(small.size(), 1u);
        EXPECT_EQ(large[0].format.halfPoints, 1638);
        EXPECT_EQ(small[0].format.halfPoints, 1);
    }

    const Document doc = parse(
        "{\\rtf1{\\colortbl;\\red999\\green-4\\blue300;}"
        "\\cf1\\li99999999999\\fi-99999999999 a\\par b}");
    ASSERT_EQ(doc.paragraphs().size(), 2u);
    const Paragraph& first = doc.paragraphs()[0];
    ASSERT_EQ(doc.runs(first).size(), 1u);
    EXPECT_EQ(doc.runs(first)[0].format.color, (Color{255, 0, 255}));
    EXPECT_GT(first.leftIndent, 0);
    EXPECT_LT(first.firstIndent, 0);
}

TEST(RtfMalformed, DeepNestingIsReadWithoutRecursion) {
    constexpr std::size_t kDepth = 200000;
    const std::string open(kDepth, '{');
    const std::string close(kDepth, '}');

    // Balanced: the text inside is read and the format set deep inside does not leak out.
    const Document balanced = parse("{\\rtf1 " + open + "\\b profond" + close + "dehors}");
    EXPECT_EQ(balanced.plainText(), "profonddehors");
    ASSERT_FALSE(balanced.paragraphs().empty());
    const auto runs = balanced.runs(balanced.paragraphs().front());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].format.bold);
    EXPECT_FALSE(runs[1].format.bold);

    // Never closed, and then closed too often.
    EXPECT_EQ(parse("{\\rtf1 " + open + "x").plainText(), "x");
    EXPECT_EQ(parse("{\\rtf1 x" + close + "y").plainText(), "x");
}

// ---------------------------------------------------------------------------
// Whole documents as word processors write them.

TEST(RtfFixture, SmallEditorDocument) {
    const Document doc = parse(readFixture("wordpad_nombre.rtf"));
    EXPECT_EQ(doc.plainText(),
              "L'accord du nom en nombre\n"
              "Au pluriel, la plupart des noms prennent un s : un cahier, des cahiers.\n"
              "Les noms en -eau prennent un x : un bateau, des bateaux.\n"
              "\u00B7\tune noix, des noix\n"
              "\u00B7\tun nez, des nez\n"
              "Attention : les noms d\u00E9j\u00E0 termin\u00E9s par s, x ou z ne changent pas.");
    ASSERT_EQ(doc.paragraphs().size(), 6u);

    const Paragraph& title = doc.paragraphs()[0];
    EXPECT_EQ(title.align, Align::Center);
    const auto titleRuns = doc.runs(title);
    ASSERT_EQ(titleRuns.size(), 1u);
    EXPECT_EQ(titleRuns[0].format, CharFormat(plain().font("Comic Sans MS").size(32).bold()));

    const Paragraph& rule = doc.paragraphs()[1];
    EXPECT_EQ(rule.align, Align::Left);
    const auto ruleRuns = doc.runs(rule);
    ASSERT_GE(ruleRuns.size(), 2u);
    EXPECT_EQ(ruleRuns[0].format, CharFormat(plain().font("Calibri").size(22)));
    EXPECT_EQ(ruleRuns[1].text, "s");
    EXPECT_EQ(ruleRuns[1].format,
              CharFormat(plain().font("Calibri").size(22).bold().color(Color{192, 0, 0})));

    for (std::size_t i : {3u, 4u}) {
        const Paragraph& item = doc.paragraphs()[i];
        EXPECT_EQ(item.leftIndent, 720);
        EXPECT_EQ(item.firstIndent, -360);
        const auto itemRuns = doc.runs(item);
        ASSERT_EQ(itemRuns.size(), 2u);
        EXPECT_EQ(itemRuns[0].format.font, "Symbol");
        EXPECT_EQ(itemRuns[1].format.color, (Color{0, 112, 192}));
    }
    const Paragraph& last = doc.paragraphs()[5];
    EXPECT_EQ(last.leftIndent, 0);
    ASSERT_FALSE(doc.runs(last).empty());
    EXPECT_TRUE(doc.runs(last)[0].format.underline);
}

TEST(RtfFixture, FullWordProcessorDocument) {
    const Document doc = parse(readFixture("word_genre.rtf"));
    EXPECT_EQ(doc.plainText(),
              "Le genre de l\u2019adjectif\n"
              "L\u2019adjectif s\u2019accorde en genre avec le nom qu\u2019il accompagne : "
              "un petit chat, une petite chatte.\n"
              "\u00B7\tun gar\u00E7on s\u00E9rieux, une fille s\u00E9rieuse\n"
              "\u00B7\tun b\u0153uf blanc, une vache blanche\n"
              "Prix de la fiche : 2 \u20AC");
    ASSERT_EQ(doc.paragraphs().size(), 5u);

    const Paragraph& title = doc.paragraphs()[0];
    EXPECT_EQ(title.align, Align::Center);
    const auto titleRuns = doc.runs(title);
    ASSERT_EQ(titleRuns.size(), 1u);
    EXPECT_EQ(titleRuns[0].format, CharFormat(plain().font("Arial").size(32).bold()));

    const Paragraph& rule = doc.paragraphs()[1];
    EXPECT_EQ(rule.align, Align::Justify);
    const auto ruleRuns = doc.runs(rule);
    ASSERT_FALSE(ruleRuns.empty());
    EXPECT_EQ(ruleRuns.front().format, CharFormat(plain().font("Calibri").size(22)));
    const auto ending =
        std::find_if(ruleRuns.begin(), ruleRuns.end(), [](const auto& run) { return run.text == "e"; });
    ASSERT_TRUE(ending != ruleRuns.end());
    const Color yellow{255, 255, 0};
    EXPECT_EQ(ending->format,
              CharFormat(plain().font("Calibri").size(22).italic().color(kBlue).background(yellow)));

    const Paragraph& item = doc.paragraphs()[2];
    EXPECT_EQ(item.align, Align::Left);
    EXPECT_EQ(item.leftIndent, 720);
    EXPECT_EQ(item.firstIndent, -360);
    const auto itemRuns = doc.runs(item);
    ASSERT_EQ(itemRuns.size(), 3u);
    EXPECT_EQ(itemRuns[0].format.font, "Symbol");
    EXPECT_EQ(itemRuns[2].text, "se");
    EXPECT_TRUE(itemRuns[2].format.bold);
}

}  // namespace
}  // namespace motavia::rtf
