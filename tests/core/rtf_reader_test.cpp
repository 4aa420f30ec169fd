/*
 * Feeds short RTF strings and fixture documents to parse() and compares the resulting Document
 * with expectations written by hand, for text, formats, tables, pictures, code pages and damaged
 * input. Many tests are lists of named cases: one loop parses each string, and SCOPED_TRACE puts
 * the case name into failure messages. Paragraphs tie the model together: runs are asked for per
 * paragraph, and table cells hold ranges of paragraph indexes. Fmt builds the expected character
 * formats, and expectCompact() checks the structural rules beside the specific expectations. An
 * ASSERT on a count or index guards the indexing that follows it, since it ends the current
 * function on failure.
 */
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

// kRed and kBlue are the colours at indexes 1 and 2 of the colour table in kTables, so \cf1 and
// \cb1 there mean kRed, and \cf2 and \cb2 mean kBlue. Changing one side needs the other changed
// too.
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};
constexpr Color kBlack{0, 0, 0};

// Builds an expected character format: plain().bold().size(20) ...
struct Fmt {
    CharFormat value;
    // Each setter returns a changed copy, so calls chain in any order and a shared starting value
    // is never altered. plain().bold().size(20) makes three separate Fmt objects, and the last one
    // has both changes.
    Fmt font(std::string name) const {
        return with([&](CharFormat& f) { f.font = std::move(name); });
    }
    // The unit is the half point, the same as the parameter of \fs, so a case with \fs40 expects
    // size(40) and means 20-point text.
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
    // The conversion is implicit so that a chain can stand directly in a braced list where an
    // ExpectedRun wants a CharFormat, as in {"b", plain().bold()}.
    operator CharFormat() const { return value; }

private:
    // All setters go through here: the change is applied to the copy's value, which is why they
    // can be const. The lambdas capture their arguments by reference, which holds because the
    // change runs before the setter returns.
    template <typename Change>
    Fmt with(Change change) const {
        Fmt copy = *this;
        change(copy.value);
        return copy;
    }
};

// The base of every expected format: a CharFormat with its default member values. Cases write {}
// for the same thing when no attribute differs from the default.
Fmt plain() { return {}; }

// Reads a whole fixture as raw bytes. Binary mode matters because RTF may hold \bin data and
// because the same function reads a PNG for a byte-by-byte comparison. A file that can't be opened
// is reported by name but does not stop the test: the function returns a value, so the fatal
// ASSERT form can't be used, and the caller goes on with an empty string.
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
        // Lead bytes C0 and C1 fall through to the rejection below, because they could only start
        // overlong forms of ASCII. A stray continuation byte (80 to BF) and F5 to FF are rejected
        // the same way.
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
        // A sequence cut off by the end of the text is invalid. With two bytes left at i = 0 and a
        // three-byte lead, extra is 2 and 0 + 2 >= 2 holds, so the loop below never reads past the
        // end.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits. For the bullet E2 80 A2 the lead leaves 0x02,
            // the next byte makes 0x80, and the last makes (0x80 << 6) | 0x22 = 0x2022.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The lead and continuation checks still let some bad sequences through, and only the
        // finished value shows them: E0 80 80 decodes to 0 (overlong), ED A0 80 to D800 (a
        // surrogate), and F4 90 80 80 to 110000 (past the last code point). Two-byte forms need no
        // overlong check, since C2 is the lowest lead accepted and gives at least 0x80.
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
    // Compares each pair of formats once, so the cost grows with the square of the table. The
    // largest table checked with exact counts here has 1000 formats, which makes 499,500
    // comparisons.
    for (std::size_t i = 0; i < formats.size(); ++i) {
        for (std::size_t j = i + 1; j < formats.size(); ++j)
            EXPECT_FALSE(formats[i] == formats[j]) << i << " " << j;
    }
    for (const Paragraph& p : doc.paragraphs()) {
        // Starts empty for each paragraph, so the first run compares unequal to it whatever its
        // index. The rule against equal neighbours therefore stops at a paragraph's end: two
        // paragraphs may end and begin with the same format.
        std::optional<std::uint32_t> previous;
        for (const Run run : doc.runs(p)) {
            EXPECT_FALSE(run.text.empty());
            // This must be fatal, because the next line indexes the table with the value. It
            // leaves only this helper, though, so the test that called it carries on with its own
            // checks.
            ASSERT_LT(run.formatIndex, formats.size());
            // Compares addresses, not values: a run must refer to the entry in the document's
            // table, not hold an equal copy. It follows that a run's format can be used only while
            // its Document lives.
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
    // Paragraphs are joined with a newline and nothing follows the last one. A \line inside a
    // paragraph also shows as a newline, so this text alone can't tell "a\line b" from "a\par b";
    // the format and paragraph tests look at the structure.
    std::string text;
};

// Covers escapes, Unicode, groups that show or hide their content, list markers and code pages
// through plainText() alone. Several pairs of cases differ by one detail, for example a picture in
// a shown group, which leaves U+FFFC, and one inside a skipped \header, which leaves nothing.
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
        {"picture stands in the text as its mark",
         R"({\rtf1 a{\pict\pngblip 89504e47{\*\blipuid 12ab}0d0a}b})", "a\uFFFCb"},
        {"picture with binary data keeps its place", "{\\rtf1 a{\\pict\\wmetafile8\\bin7 }}{\\\\\x01\\}b}",
         "a\uFFFCb"},
        {"fallback picture for old readers skipped",
         R"({\rtf1 a{\*\shppict{\pict\pngblip 00}}{\nonshppict{\pict\wmetafile8 00}}b})", "a\uFFFCb"},
        {"picture inside a skipped group not shown", R"({\rtf1 a{\header{\pict\pngblip 00}}b})", "ab"},
        {"binary data outside a picture skipped", "{\\rtf1 a\\bin3 {{{b}", "ab"},
        {"object skipped", R"({\rtf1 a{\object\objemb{\*\objdata 0102}{\result{\pict 00}}}b})", "ab"},
        {"field shows its result only",
         R"({\rtf1 voir {\field{\*\fldinst HYPERLINK "x"}{\fldrslt la r\'e8gle}}.})", "voir la r\u00E8gle."},
        {"hidden text not shown", R"({\rtf1 a{\v cach\'e9}b\v c\v0 d})", "abd"},
        {"list text shown, list definition not",
         R"({\rtf1 {\pntext\'b7\tab}{\*\pn\pnlvlblt{\pntxtb\'b7}}item})", "\u00B7\titem"},
        {"table cells become paragraphs", R"({\rtf1\trowd\cellx1000\cellx2000 a\cell b\cell\row fin})",
         "a\nb\nfin"},
        {"old-style bullet without its text",
         R"({\rtf1{\fonttbl{\f0 Times;}{\f1\fcharset2 Symbol;}})"
         R"(\pard{\*\pn\pnlvlblt\pnf1\pnindent360{\pntxtb\'b7}}un\par})",
         "\u2022\tun"},
        {"old-style bullet with no bullet text", R"({\rtf1\pard{\*\pn\pnlvlblt}un\par})", "\u2022\tun"},
        {"old-style numbers count on",
         R"({\rtf1\pard{\*\pn\pnlvlbody\pndec\pnstart3{\pntxta .}}a\par b\par\pard c\par})",
         "3.\ta\n4.\tb\nc"},
        {"old-style letters and roman numbers",
         R"({\rtf1\pard{\*\pn\pnlvlbody\pnlcltr{\pntxta )}}a\par\pard{\*\pn\pnlvlbody\pnucrm\pnstart4{\pntxta .}}b\par})",
         "a)\ta\nIV.\tb"},
        {"text box shown as paragraphs of its own",
         R"({\rtf1 avant{\shp{\*\shpinst\shpleft0{\sp{\sn fillColor}{\sv 255}}{\shptxt dans la bo\'eete\par}})"
         R"({\shprslt{\*\do\dobxcolumn{\dptxbxtext dans la bo\'eete}}}} apr\'e8s\par})",
         "avant\ndans la bo\u00EEte\n apr\u00E8s"},
        {"text box without a last paragraph end", R"({\rtf1 {\shp{\*\shpinst{\shptxt bo\'eete}}}suite})",
         "bo\u00EEte\nsuite"},
        {"shape text inside a skipped group not shown", R"({\rtf1 a{\header{\shp{\*\shpinst{\shptxt x}}}}b})",
         "ab"},
        {"text after the document group ignored", R"({\rtf1 dedans}dehors)", "dedans"},
        // Code pages: the font's charset first, then the document's.
        {"ansicpg1250 for a font without charset",
         R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0 Arial;}}\f0 za\'bf\'f3\'b3\'e6})",
         "za\u017C\u00F3\u0142\u0107"},
        {"font charset wins over ansicpg",
         R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}}\f0 \'e6{\f1 \'e6}\'e6})",
         "\u00E6\u0107\u00E6"},
        {"greek charset", R"({\rtf1{\fonttbl{\f1\fcharset161 Arial Greek;}}\f1 \'e1\'eb\'f6\'e1})",
         "\u03B1\u03BB\u03C6\u03B1"},
        {"cyrillic raw bytes", "{\\rtf1\\ansi\\ansicpg1251 \xEA\xEE\xF2}", "\u043A\u043E\u0442"},
        {"cpg in the font table wins over charset",
         R"({\rtf1{\fonttbl{\f0\fcharset0\cpg1250 Arial;}}\f0 \'b3})", "\u0142"},
        {"mac document with ansi fonts", R"({\rtf1\mac{\fonttbl{\f0\fcharset0 Times;}}\f0 l\'8ecole})",
         "l\u00E9cole"},
        {"mac document with raw bytes", "{\\rtf1\\mac gar\x8Don}", "gar\u00E7on"},
        {"dos document", R"({\rtf1\pc caf\'82})", "caf\u00E9"},
        {"shift-jis pair in hex", R"({\rtf1\ansi\ansicpg932 \'82\'a0})", "\u3042"},
        {"shift-jis trail byte that looks like a backslash", R"({\rtf1\ansi\ansicpg932 \'95\'5c})", "\u8868"},
        {"shift-jis raw pair", "{\\rtf1\\ansi\\ansicpg932 \x82\xA0!}", "\u3042!"},
        {"japanese charset font", R"({\rtf1{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'82\'a0})", "\u3042"},
        {"lone lead byte", R"({\rtf1\ansi\ansicpg932 \'82\par b})", "\uFFFD\nb"},
        {"double-byte fallback after unicode", R"({\rtf1\ansi\ansicpg932\uc2 \u12354\'82\'a0x})", "\u3042x"},
        {"simplified chinese", R"({\rtf1\ansi\ansicpg936 \'d6\'d0})", "\u4E2D"},
        {"symbol bullet", R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}}{\f1\'b7}\tab x})", "\u2022\tx"},
        {"other symbol fonts keep their bytes", R"({\rtf1{\fonttbl{\f1\fcharset2 Wingdings;}}{\f1\'a7}})",
         "\u00A7"},
        {"trailing paragraph without text dropped", "{\\rtf1 a\\par\\b }", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the whole text also catches extra or missing paragraph breaks, such as the
        // trailing empty paragraph that must not appear after a final \par.
        EXPECT_EQ(parse(c.rtf).plainText(), c.text);
    }
}

TEST(RtfText, InputThatIsNotRtfGivesAnEmptyDocument) {
    // The signature has to stand complete at the first byte. A leading space, a missing brace, a
    // missing backslash or a cut after "{\rt" each make the whole input count as something else,
    // even where readable text follows.
    for (const std::string& input : {""s, "Bonjour"s, "{\\rt"s, "{rtf1 a}"s, " {\\rtf1 a}"s, "\\rtf1 a}"s}) {
        SCOPED_TRACE(input);
        // Asks for no paragraphs at all, which is stricter than comparing the text: a document
        // holding a single empty paragraph would also give an empty plainText().
        EXPECT_TRUE(parse(input).paragraphs().empty());
    }
}

// ---------------------------------------------------------------------------
// Character formats.

struct ExpectedRun {
    std::string text;
    // Compared as a whole, so an attribute that a case does not mention must still have its
    // default value. A format leaking from a neighbouring group fails the case even when the
    // expected attributes are right.
    CharFormat format;
};

struct FormatCase {
    std::string name;
    std::string rtf;
    std::vector<ExpectedRun> runs;  // of the first paragraph
};

// The entries are uneven on purpose of the cases below: the \panose and \falt groups sit inside
// font entries and must not end up in the font names. The colour table opens with a bare
// semicolon, so index 0 is an entry without a colour and stands for the automatic one.
constexpr std::string_view kTables =
    R"({\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fprq2{\*\panose 020b}Arial;})"
    R"({\f2\fmodern Courier New{\*\falt Courier};}})"
    R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})";

// The tables come before the body, because text gets the colour or font known when it is read.
// Text that comes earlier than its colour table keeps the default, as one of the cases below
// shows.
std::string withTables(std::string_view body) {
    return "{\\rtf1\\ansi" + std::string(kTables) + std::string(body) + "}";
}

// Formats are compared after fonts and colours have been looked up, not by index. In "\cf0 c\cf7
// d" index 0 is the automatic colour and index 7 does not exist, so both letters have the default
// format and merge into one run "cd".
TEST(RtfFormat, RunsCarryTheirCharacterFormat) {
    // Index 0 needs care. With an explicit black entry there, \cf0 gives kBlack, yet \highlight0
    // still means no background. \plain goes back to the document's default font when \deff names
    // one, not to an unnamed font, and \fs without a number returns to the default size.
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
        // The document stays in a named variable while its runs are examined, because the runs
        // refer to formats that it owns.
        const Document doc = parse(c.rtf);
        ASSERT_FALSE(doc.paragraphs().empty());
        const auto runs = doc.runs(doc.paragraphs().front());
        // Checks the number before the loop indexes both lists with one counter. A wrong count
        // usually means runs that were not merged, or merged across a format change.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(c.runs[i].text);
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].format, c.runs[i].format);
        }
    }
}

// \par ends a paragraph but leaves the character format alone, so the bold and the size given
// before "un" hold for "deux" as well, without being written again.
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
    // Distinct formats in the document's table. Only formats that were put to use are counted:
    // alternating bold and italic groups give 2, not 3, although the plain format is in force
    // between the groups.
    std::size_t formats;
};

TEST(RtfModel, FormatsAreSharedAndEqualNeighboursMerged) {
    std::string sizes;
    // Each piece looks like "\fs7 x". Neighbouring sizes differ, also where the second copy of the
    // string starts and 1000 is followed by 1, so two copies give 2000 runs. All sizes stay below
    // the reader's limit of 1638 half points; above it they would be clamped to the same format.
    for (int size = 1; size <= 1000; ++size) sizes += "\\fs" + std::to_string(size) + " x";
    std::string colourIndexes;
    // None of these indexes has a colour, since the document has no colour table. All 10,000
    // letters must land in one run, which would fail if runs were told apart by their colour index
    // instead of the colour it leads to.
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
        // Runs are counted paragraph by paragraph, so the case with 5000 paragraphs expects two in
        // each and 10,000 together. Its last \par is followed by nothing, which adds neither a
        // paragraph nor a format.
        for (const Paragraph& p : doc.paragraphs()) runs += doc.runs(p).size();
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(doc.formats().size(), c.formats);
    }
}

// An empty paragraph has no run to carry a format, so it names one itself through emptyFormat. The
// second \par is read while \fs48\b is in force; the third comes after the group has closed, so
// its format is the plain one again. The closing \par does not leave a fourth paragraph.
TEST(RtfModel, EmptyParagraphsKeepTheFormatInForce) {
    const Document doc = parse(R"({\rtf1 a\par{\fs48\b\par}\par})");
    expectCompact(doc);
    ASSERT_EQ(doc.paragraphs().size(), 3u);
    EXPECT_EQ(doc.paragraphs()[0].emptyFormat, kNoFormat);  // it has text
    ASSERT_LT(doc.paragraphs()[1].emptyFormat, doc.formats().size());
    EXPECT_EQ(doc.formats()[doc.paragraphs()[1].emptyFormat], CharFormat(plain().size(48).bold()));
    ASSERT_LT(doc.paragraphs()[2].emptyFormat, doc.formats().size());
    EXPECT_EQ(doc.formats()[doc.paragraphs()[2].emptyFormat], CharFormat(plain()));
}

// Uses the building calls directly, without the reader. Formats are added first, because
// appendText() takes an index into the table. Text then gathers in open runs until endParagraph()
// closes them into a paragraph.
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

    // The leading newline comes from the first paragraph, which has no runs but still takes its
    // place. "un " and "deux " are joined although an empty and a rejected piece were appended
    // between them, so ignored calls must not break a run.
    EXPECT_EQ(doc.plainText(), "\nun deux trois\nquatre");
    ASSERT_EQ(doc.paragraphs().size(), 3u);
    EXPECT_TRUE(doc.runs(doc.paragraphs()[0]).empty());

    const Paragraph& middle = doc.paragraphs()[1];
    // A Paragraph is also a ParagraphFormat. The cast narrows the comparison to the values passed
    // to endParagraph(), leaving out what the paragraph knows about its runs.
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
    // Indents are in twips, 1440 to the inch, as in \li, \ri and \fi. The defaults let a case
    // write {"c"} for a left-aligned paragraph with no indents, which is also the state after
    // \pard.
    int left = 0;
    int right = 0;
    // Relative to the left indent, so it may be negative: left 720 with first -360 starts the
    // first line at 360 and the following lines at 720.
    int first = 0;
};

struct ParagraphCase {
    std::string name;
    std::string rtf;
    std::vector<ExpectedParagraph> paragraphs;
};

// The format that counts is the one in force when the paragraph ends, so \qr before the second
// \par applies to the text before it. It carries on into later paragraphs until \pard, or until
// the end of the group that set it: in "{\qc a\par}b\par" the second paragraph is left-aligned.
// \plain touches character formats only.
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
            // Joins the runs, since a paragraph may be split by formats that this test does not
            // look at.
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
    // Followed by all 256 byte values rising and then falling, so that NUL, control characters,
    // braces, the backslash and high bytes all occur. The result is not spelled out; the case
    // still goes through the UTF-8, structure and size checks in the loop.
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
        // Holds for every case, also when raw bytes or half characters were read: whatever can't
        // be decoded has to be replaced or dropped, never copied through.
        EXPECT_TRUE(isValidUtf8(text));
        if (c.text) {
            EXPECT_EQ(text, *c.text);
        }
        expectCompact(doc);
        for (const CharFormat& format : doc.formats()) {
            // Checks each format in the table, so a size from a huge or negative \fs can't remain
            // there even if the text came out right. NumbersAreClamped pins both ends of this
            // range exactly.
            EXPECT_GE(format.halfPoints, 1);
            EXPECT_LE(format.halfPoints, 1638);
        }
    }
}

TEST(RtfMalformed, NumbersAreClamped) {
    // Parameters longer than any real one must not overflow while they are read.
    for (const std::string& digits : {"99999999999999"s, std::string(40, '9')}) {
        // The first list entry is too big for 32 bits and the second, with 40 digits, too big for
        // 64. Each is used once positive and once negative, which must give the upper limit 1638
        // in the first paragraph and the lower limit 1 in the second.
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
    // Each component is limited to 0..255 by itself: 999 and 300 become 255 and -4 becomes 0.
    // Cutting the numbers to their low byte would give 231, 252 and 44 instead.
    EXPECT_EQ(doc.runs(first)[0].format.color, (Color{255, 0, 255}));
    // Only the signs are checked, which leaves the reader free to choose its limits. A number that
    // wrapped around while being read could come out with the wrong sign.
    EXPECT_GT(first.leftIndent, 0);
    EXPECT_LT(first.firstIndent, 0);
}

TEST(RtfMalformed, DeepNestingIsReadWithoutRecursion) {
    // Deep enough that a reader calling itself once per group would be likely to use up the call
    // stack, so open groups must be kept in a structure on the heap.
    constexpr std::size_t kDepth = 200000;
    const std::string open(kDepth, '{');
    const std::string close(kDepth, '}');

    // Balanced: the text inside is read and the format set deep inside does not leak out.
    const Document balanced = parse("{\\rtf1 " + open + "\\b profond" + close + "dehors}");
    EXPECT_EQ(balanced.plainText(), "profonddehors");
    ASSERT_FALSE(balanced.paragraphs().empty());
    const auto runs = balanced.runs(balanced.paragraphs().front());
    // Two runs show that the format in force outside came back after 200,000 closing braces. One
    // run would mean that bold had leaked out to "dehors".
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].format.bold);
    EXPECT_FALSE(runs[1].format.bold);

    // Never closed, and then closed too often.
    EXPECT_EQ(parse("{\\rtf1 " + open + "x").plainText(), "x");
    // The first closing brace already ends the document group, so the remaining braces and the "y"
    // lie outside the document and are ignored.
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
              "\u2022\tune noix, des noix\n"
              "\u2022\tun nez, des nez\n"
              "Attention : les noms d\u00E9j\u00E0 termin\u00E9s par s, x ou z ne changent pas.");
    ASSERT_EQ(doc.paragraphs().size(), 6u);

    const Paragraph& title = doc.paragraphs()[0];
    EXPECT_EQ(title.align, Align::Center);
    const auto titleRuns = doc.runs(title);
    // One run for the whole title: words that a writer repeats between pieces of text without
    // changing the format must not split it.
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

    // Paragraphs 3 and 4 are the two list items. Their negative first indent hangs the bullet at
    // 360 twips, in front of text that wraps at 720.
    for (std::size_t i : {3u, 4u}) {
        const Paragraph& item = doc.paragraphs()[i];
        EXPECT_EQ(item.leftIndent, 720);
        EXPECT_EQ(item.firstIndent, -360);
        // The Symbol-font bullet is shown as the bullet character, in the text's own font.
        const auto itemRuns = doc.runs(item);
        // Three runs are expected because the format changes twice: from the bullet to the text in
        // the item's font, and then to the coloured ending.
        ASSERT_EQ(itemRuns.size(), 3u);
        EXPECT_EQ(itemRuns[0].text, "\u2022");
        EXPECT_EQ(itemRuns[0].format.font, "");
        EXPECT_EQ(itemRuns[2].format.color, (Color{0, 112, 192}));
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
              "\u2022\tun gar\u00E7on s\u00E9rieux, une fille s\u00E9rieuse\n"
              "\u2022\tun b\u0153uf blanc, une vache blanche\n"
              // The drawing's picture keeps its place; its copy for older readers does not show.
              "Prix de la fiche : 2 \u20AC\uFFFC");
    EXPECT_EQ(doc.pictures().size(), 1u);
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
    // Looks the run up by its exact text, so the test does not depend on how many runs come before
    // it. An ending that had merged with the letters around it would not be found.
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
    ASSERT_EQ(itemRuns.size(), 4u);
    EXPECT_EQ(itemRuns[0].text, "\u2022");
    EXPECT_EQ(itemRuns[0].format.font, "");
    EXPECT_EQ(itemRuns[3].text, "se");
    EXPECT_TRUE(itemRuns[3].format.bold);
}

// ---------------------------------------------------------------------------
// Tables: rows and cells, with what the row definitions say of each cell.

TEST(RtfTable, TwoByTwoWithAMergedWidth) {
    const Document doc = parse(readFixture("table_2x2.rtf"));
    expectCompact(doc);
    EXPECT_EQ(doc.plainText(),
              "Singulier et pluriel\nSingulier\nPluriel\nun cheval, des chevaux\nFin du tableau.");
    ASSERT_EQ(doc.tables().size(), 1u);
    const Table& table = doc.tables()[0];
    // Ranges are half-open: the table covers paragraphs 1 to 3, and paragraph 4 is the line after
    // it. Paragraph 0 is the line before. Cells use the same indexes, so the first cell is [1, 2)
    // and the second [2, 3), with no gap between them.
    EXPECT_EQ(table.firstParagraph, 1u);
    EXPECT_EQ(table.endParagraph, 4u);
    ASSERT_EQ(table.rows.size(), 2u);

    const TableRow& head = table.rows[0];
    ASSERT_EQ(head.cells.size(), 2u);
    // The position of the cell's right edge in twips, not its width. The second cell is 5760 -
    // 2880 = 2880 wide, and the single cell of the next row reaches 5760 without any merge mark.
    EXPECT_EQ(head.cells[0].rightEdge, 2880);
    EXPECT_EQ(head.cells[1].rightEdge, 5760);
    const Color paleYellow{255, 255, 204};
    for (const TableCell& cell : head.cells) {
        EXPECT_EQ(cell.shading, paleYellow);
        for (const auto& side : cell.borders) {
            // A side without a line is an empty optional, so it has to be checked before its width
            // is read. The colour is optional in turn: a line can be there and leave its colour
            // automatic.
            ASSERT_TRUE(side.has_value());
            EXPECT_EQ(side->widthTwips, 10);
            EXPECT_FALSE(side->color.has_value());
        }
    }
    EXPECT_EQ(head.cells[0].firstParagraph, 1u);
    EXPECT_EQ(head.cells[0].endParagraph, 2u);
    EXPECT_EQ(head.cells[1].firstParagraph, 2u);
    EXPECT_EQ(head.cells[1].endParagraph, 3u);
    EXPECT_EQ(doc.paragraphs()[1].align, Align::Center);
    EXPECT_TRUE(doc.runs(doc.paragraphs()[2]).front().format.bold);

    // The second row's one cell spans the width of both cells above it.
    const TableRow& body = table.rows[1];
    ASSERT_EQ(body.cells.size(), 1u);
    EXPECT_EQ(body.cells[0].rightEdge, 5760);
    EXPECT_FALSE(body.cells[0].shading.has_value());
    ASSERT_TRUE(body.cells[0].borders[Side::Bottom].has_value());
    EXPECT_EQ(body.cells[0].borders[Side::Bottom]->widthTwips, 30);
    EXPECT_EQ(body.cells[0].borders[Side::Bottom]->color, (Color{0, 0, 139}));
    EXPECT_EQ(body.cells[0].firstParagraph, 3u);
    EXPECT_EQ(body.cells[0].endParagraph, 4u);
    EXPECT_FALSE(doc.runs(doc.paragraphs()[3]).front().format.bold);
}

// A row as a test expects it: each cell's right edge and its paragraphs' text.
struct ExpectedCell {
    int rightEdge;
    std::vector<std::string> paragraphs;
    // A cell that continues a merge stays in the row with its own edge and an empty paragraph
    // instead of being removed, so cell numbers still match the \cellx words.
    Merge across = Merge::None;
    Merge down = Merge::None;
};

struct TableCase {
    std::string name;
    std::string rtf;
    std::vector<std::vector<std::vector<ExpectedCell>>> tables;  // tables, rows, cells
};

// A row takes the definitions known at \row, so they may come after its cells. Cells beyond the
// definitions get an edge 1440 twips past the previous one: with one \cellx1000 the second cell
// ends at 1000 + 1440 = 2440. Cells of a nested table become paragraphs of the outer cell, and the
// nested \cellx words leave the outer row alone. A \row with no cell before it produces nothing.
TEST(RtfTable, RowsAndCellsAsWritten) {
    const std::vector<TableCase> cases = {
        {"definitions after the cells hold",
         R"({\rtf1 \pard\intbl a\cell b\cell\trowd\cellx1000\cellx3000\row})",
         {{{{1000, {"a"}}, {3000, {"b"}}}}}},
        {"merged across",
         R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\cellx3000\pard\intbl a\cell\cell c\cell\row})",
         {{{{1000, {"a"}, Merge::First}, {2000, {""}, Merge::Continued}, {3000, {"c"}}}}}},
        {"merged down",
         R"({\rtf1\trowd\clvmgf\cellx1000\cellx2000\pard\intbl a\cell b\cell\row)"
         R"(\trowd\clvmrg\cellx1000\cellx2000\pard\intbl\cell d\cell\row})",
         {{{{1000, {"a"}, Merge::None, Merge::First}, {2000, {"b"}}},
           {{1000, {""}, Merge::None, Merge::Continued}, {2000, {"d"}}}}}},
        {"paragraphs inside a cell",
         R"({\rtf1\trowd\cellx1000\pard\intbl un\par deux\cell\row})",
         {{{{1000, {"un", "deux"}}}}}},
        {"cells missing from the definition",
         R"({\rtf1\trowd\trleft100\cellx1000\pard\intbl a\cell b\cell\row})",
         {{{{1000, {"a"}}, {2440, {"b"}}}}}},
        {"table left open at the end",
         R"({\rtf1\trowd\cellx1000\pard\intbl a\cell b})",
         {{{{1000, {"a"}}, {2440, {"b"}}}}}},
        {"two tables apart",
         R"({\rtf1\trowd\cellx1000\pard\intbl a\cell\row\pard entre\par)"
         R"(\trowd\cellx2000\pard\intbl b\cell\row})",
         {{{{1000, {"a"}}}}, {{{2000, {"b"}}}}}},
        {"nested table cells stay in the outer cell",
         R"({\rtf1\trowd\cellx4000\pard\intbl\itap2 x\nestcell y\nestcell{\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow}\itap1 z\cell\row})",
         {{{{4000, {"x", "y", "z"}}}}}},
        {"a row end with no cell makes no row", R"({\rtf1\trowd\cellx1000\row a\par})", {}},
        {"cell words in a skipped group are no cells", R"({\rtf1{\header a\cell\row}b})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document doc = parse(c.rtf);
        ASSERT_EQ(doc.tables().size(), c.tables.size());
        for (std::size_t t = 0; t < c.tables.size(); ++t) {
            const Table& table = doc.tables()[t];
            ASSERT_EQ(table.rows.size(), c.tables[t].size());
            for (std::size_t r = 0; r < table.rows.size(); ++r) {
                const auto& cells = table.rows[r].cells;
                ASSERT_EQ(cells.size(), c.tables[t][r].size()) << "row " << r;
                for (std::size_t k = 0; k < cells.size(); ++k) {
                    const ExpectedCell& expected = c.tables[t][r][k];
                    EXPECT_EQ(cells[k].rightEdge, expected.rightEdge) << r << "," << k;
                    EXPECT_EQ(cells[k].across, expected.across) << r << "," << k;
                    EXPECT_EQ(cells[k].down, expected.down) << r << "," << k;
                    std::vector<std::string> texts;
                    // A cell may hold several paragraphs, one for each \par and one for the
                    // closing \cell, so "un\par deux\cell" gives two texts.
                    for (std::uint32_t p = cells[k].firstParagraph; p < cells[k].endParagraph; ++p) {
                        std::string text;
                        // The type is written with its namespace because testing::Test has a
                        // member function called Run, and inside a test body the bare name would
                        // find that first.
                        for (const rtf::Run run : doc.runs(doc.paragraphs()[p])) text += run.text;
                        texts.push_back(text);
                    }
                    EXPECT_EQ(texts, expected.paragraphs) << r << "," << k;
                    EXPECT_GE(cells[k].firstParagraph, table.firstParagraph);
                    EXPECT_LE(cells[k].endParagraph, table.endParagraph);
                }
            }
        }
    }
}

// Borders come from three places: the cell's own words, the row's outer lines (\trbrdrt) and the
// row's inner lines (\trbrdrh and \trbrdrv). A cell's own word wins, even when it says there is no
// line. The first cell's right side lies between two cells, so it takes the blue line of \trbrdrv.
TEST(RtfTable, BordersAndShading) {
    const Document doc =
        parse(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
              R"(\trowd\trbrdrt\brdrs\brdrw20\trbrdrh\brdrs\trbrdrv\brdrdb\brdrcf2)"
              R"(\clbrdrl\brdrnone\clshdng2500\cellx1000\clbrdrr\brdrdot\brdrcf1\clcbpat2\cellx2000)"
              R"(\pard\intbl a\cell b\cell\row})");
    ASSERT_EQ(doc.tables().size(), 1u);
    const auto& cells = doc.tables()[0].rows.at(0).cells;
    ASSERT_EQ(cells.size(), 2u);
    // The first cell: no left line (its own word), the row's top line, the inner lines elsewhere.
    EXPECT_FALSE(cells[0].borders[Side::Left].has_value());
    ASSERT_TRUE(cells[0].borders[Side::Top].has_value());
    EXPECT_EQ(cells[0].borders[Side::Top]->widthTwips, 20);
    ASSERT_TRUE(cells[0].borders[Side::Right].has_value());
    EXPECT_EQ(cells[0].borders[Side::Right]->color, kBlue);
    // \clshdng counts hundredths of a percent of black on white: 2500 is 25 percent, which leaves
    // 255 * 0.75 = 191.25, stored as 191.
    EXPECT_EQ(cells[0].shading, (Color{191, 191, 191}));
    // The second: its own dotted red right line, a blue shading.
    ASSERT_TRUE(cells[1].borders[Side::Right].has_value());
    EXPECT_EQ(cells[1].borders[Side::Right]->color, kRed);
    EXPECT_EQ(cells[1].shading, kBlue);
}

// ---------------------------------------------------------------------------
// Pictures.

TEST(RtfPicture, PngOfAFewPixels) {
    const Document doc = parse(readFixture("picture_png.rtf"));
    expectCompact(doc);
    EXPECT_EQ(doc.plainText(), "Avant \uFFFC apr\u00E8s");
    ASSERT_EQ(doc.pictures().size(), 1u);  // the copy for older readers is not shown
    const Picture& picture = doc.pictures()[0];
    EXPECT_EQ(picture.kind, Picture::Kind::Png);
    // The hex digits in the RTF must decode to exactly the bytes of the separate image file, with
    // no line ends or blanks left in.
    EXPECT_EQ(picture.data, readFixture("tiny.png"));
    EXPECT_EQ(picture.widthTwips, 900);
    EXPECT_EQ(picture.heightTwips, 600);

    // The picture is found from its place in the text.
    const auto runs = doc.runs(doc.paragraphs().at(0));
    ASSERT_FALSE(runs.empty());
    const rtf::Run run = runs.front();
    const auto at = run.text.find(kPictureMark);
    ASSERT_NE(at, std::string_view::npos);
    // Pictures are looked up by the position of their mark in the document's text. find() counts
    // bytes from the run's start, so the run's own offset is added; "Avant " puts the mark 6 bytes
    // in. The pointer must be the element of pictures() itself, and a position without a mark
    // gives null.
    EXPECT_EQ(doc.pictureAt(run.textOffset + static_cast<std::uint32_t>(at)), &picture);
    EXPECT_EQ(doc.pictureAt(run.textOffset), nullptr);
}

struct PictureCase {
    std::string name;
    std::string rtf;
    Picture::Kind kind;
    // The decoded bytes, kept only for the kinds that are recognised as PNG or JPEG. For
    // Kind::Other it stays empty, but the size is still known, so the picture keeps its space.
    std::string data;
    int width;
    int height;
};

TEST(RtfPicture, KindsSizesAndData) {
    // Sizes end up in twips. The goal size is scaled in percent: 1000 at 50 gives 500, and 400 at
    // 200 gives 800. Without a goal, pixels count 15 twips each, so 4 by 2 becomes 60 by 30, and
    // metafile units are hundredths of a millimetre, so 2540 is one inch or 1440. An unpaired last
    // hex digit is dropped: "0a0" leaves the byte 0A. A single zero byte is written std::string(1,
    // '\0'), since "\0" would convert to an empty string.
    const std::vector<PictureCase> cases = {
        {"jpeg in hex with blanks", R"({\rtf1{\pict\jpegblip\picwgoal300\pichgoal150 ff d8
ff})",
         Picture::Kind::Jpeg, "\xFF\xD8\xFF", 300, 150},
        {"png in binary",
         std::string("{\\rtf1{\\pict\\pngblip\\picwgoal30\\pichgoal30\\bin4 ") + "\x89PNG" + "}}",
         Picture::Kind::Png, "\x89PNG", 30, 30},
        {"scaled", R"({\rtf1{\pict\pngblip\picwgoal1000\pichgoal400\picscalex50\picscaley200 00}})",
         Picture::Kind::Png, std::string(1, '\0'), 500, 800},
        {"size from pixels", R"({\rtf1{\pict\pngblip\picw4\pich2 00}})", Picture::Kind::Png,
         std::string(1, '\0'), 60, 30},
        {"drawing sized in hundredths of a millimetre", R"({\rtf1{\pict\wmetafile8\picw2540\pich1270 0100}})",
         Picture::Kind::Other, "", 1440, 720},
        {"unknown kind keeps no data", R"({\rtf1{\pict\picwgoal20\pichgoal10 0102}})", Picture::Kind::Other,
         "", 20, 10},
        {"odd digit dropped", R"({\rtf1{\pict\pngblip 0a0})", Picture::Kind::Png, "\x0A", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document doc = parse(c.rtf);
        // A picture of an unknown kind or without a size is still recorded, so each case expects
        // exactly one.
        ASSERT_EQ(doc.pictures().size(), 1u);
        const Picture& picture = doc.pictures()[0];
        EXPECT_EQ(picture.kind, c.kind);
        EXPECT_EQ(picture.data, c.data);
        EXPECT_EQ(picture.widthTwips, c.width);
        EXPECT_EQ(picture.heightTwips, c.height);
    }
}

// ---------------------------------------------------------------------------
// Code pages, from files as other writers leave them.

TEST(RtfCodePage, FixturesInOtherCodePages) {
    // The expected text is the same Unicode whatever page the file was written in. These files
    // show the page being picked up from a whole document, where the snippets above test single
    // characters.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cp1250.rtf", "za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144"},
        {"greek.rtf", "Le mot \u03B1\u03BB\u03C6\u03B1 veut dire alpha."},
        {"mac_roman.rtf", "\u00E0 l\u00E9cole, le gar\u00E7on a ri. C\u2019est l\u2019\u00E9t\u00E9."},
        {"symbol_bullet.rtf", "\u2022\tle chat"},
    };
    for (const auto& [file, text] : cases) {
        SCOPED_TRACE(file);
        const Document doc = parse(readFixture(file));
        expectCompact(doc);
        EXPECT_EQ(doc.plainText(), text);
    }
    // The Greek run keeps its own font; the Symbol bullet is shown in the text's font.
    const Document greek = parse(readFixture("greek.rtf"));
    EXPECT_EQ(greek.runs(greek.paragraphs().at(0))[1].format.font, "Times New Roman Greek");
    const Document bullet = parse(readFixture("symbol_bullet.rtf"));
    const auto runs = bullet.runs(bullet.paragraphs().at(0));
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].text, "\u2022");
    EXPECT_EQ(runs[0].format.font, "");
}

}  // namespace
}  // namespace motavia::rtf
