#include "platform/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/code_pages.h"
#include "platform/text_codec.h"

namespace motavia::rtf {
namespace {

// Limits that keep the reader bounded on hostile input. Real documents stay far below them.
constexpr std::size_t kMaxStoredDepth = 1024;   // deeper groups are counted but share the last state
constexpr long long kMaxParam = 2'147'483'647;  // numeric parameters are clamped to this magnitude
constexpr int kMinHalfPoints = 1;
constexpr int kMaxHalfPoints = 1638;
constexpr int kMaxIndent = 100'000;    // twips (about 1.76 m), well past any page
constexpr int kMaxFallbackCount = 32;  // \ucN
constexpr std::size_t kMaxFontNameBytes = 256;
constexpr int kMaxPictureMeasure = 1'000'000;  // twips, pixels or per cent: about 17 m at most
constexpr int kMaxBorderWidth = 1'000;         // twips
constexpr std::size_t kMaxCellsPerRow = 256;   // cell definitions of one row
constexpr int kDefaultCellWidth = 1440;        // twips, for a cell the row does not define
constexpr std::size_t kMaxNumberTextBytes = 16;
constexpr int kNoFont = -2;  // RawFormat::font of a sign shown in the text's default font
// Run ends are 32-bit offsets into the text: text past 4 GiB is dropped.
constexpr std::size_t kMaxTextBytes = std::numeric_limits<std::uint32_t>::max();

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int clampInt(long long value, long long low, long long high) {
    return static_cast<int>(std::clamp(value, low, high));
}

// Where the text of the current group goes. Shape groups show nothing of their own but
// may hold a text box (\shptxt); the numbering groups of old writers (\pn) and their
// texts (\pntxtb, \pntxta) describe how a paragraph is numbered or bulleted.
enum class Dest : std::uint8_t {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    Shape,
    Numbering,
    NumberBefore,
    NumberAfter
};

// How an old-style numbered paragraph (\pn) shows its number: nothing, a bullet
// (its text before, usually a Symbol-font bullet), or a number in some style.
enum class NumberKind : std::uint8_t {
    None,
    Bullet,
    Decimal,
    UpperLetter,
    LowerLetter,
    UpperRoman,
    LowerRoman
};

struct Numbering {
    NumberKind kind = NumberKind::None;
    int start = 1;
    std::string before;  // UTF-8
    std::string after;
    bool operator==(const Numbering&) const = default;
};

// Paragraph properties the model does not keep as such: whether the paragraph belongs to
// a table, and how an old-style list numbers it.
struct ParagraphExtras {
    bool inTable = false;
    Numbering numbering;
};

// Character properties as written in the file: font and colours are still table indexes,
// resolved only when text is emitted (the tables may be read after a property is set).
struct RawFormat {
    int font = -1;  // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;  // \v: text that is not shown
    int foreground = -1;  // colour table index, -1: automatic
    int background = -1;  // colour table index, -1 or 0: none
    bool operator==(const RawFormat&) const = default;
};

void hashInto(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::size_t hashOf(const std::optional<Color>& color) {
    return color ? (std::size_t{1} << 24 | std::size_t{color->r} << 16 | std::size_t{color->g} << 8 |
                    std::size_t{color->b})
                 : 0;
}

struct CharFormatHash {
    std::size_t operator()(const CharFormat& f) const {
        std::size_t seed = std::hash<std::string>{}(f.font);
        hashInto(seed, std::hash<int>{}(f.halfPoints));
        hashInto(seed, static_cast<std::size_t>(f.bold) | static_cast<std::size_t>(f.italic) << 1 |
                           static_cast<std::size_t>(f.underline) << 2);
        hashInto(seed, hashOf(f.color));
        hashInto(seed, hashOf(f.background));
        return seed;
    }
};

struct GroupState {
    Dest dest = Dest::Text;
    RawFormat chars;
    ParagraphFormat para;
    ParagraphExtras extras;
    int fallbackCount = 1;  // \uc: characters that follow each \u for readers without Unicode
};

// A font of the font table: its name and what its bytes mean.
struct FontEntry {
    std::string name;
    std::optional<int> charset;   // \fcharset
    std::optional<int> codePage;  // \cpg
};

// A picture while its group is read.
struct PictureState {
    Picture::Kind kind = Picture::Kind::Other;
    bool known = false;  // a picture kind was named
    std::string data;
    int pendingNibble = -1;
    int width = 0, height = 0;          // \picw, \pich
    int goalWidth = 0, goalHeight = 0;  // \picwgoal, \pichgoal (twips)
    int scaleX = 100, scaleY = 100;     // \picscalex, \picscaley (per cent)
};

// A side of a table cell or row as the file describes it; colours are still table indexes.
struct RawBorder {
    bool named = false;  // the side was named (\clbrdrt...)
    bool line = false;   // and given a line style
    int width = 0;
    int color = -1;
};

// A cell of a row definition: \cellx and the cell words before it.
struct CellDefinition {
    int rightEdge = 0;
    std::array<RawBorder, 4> borders;
    int shading = -1;  // \clcbpat: colour table index
    int shade = -1;    // \clshdng: hundredths of a per cent of black
    Merge across = Merge::None;
    Merge down = Merge::None;
};

enum class Kw : std::uint8_t {
    SkipDest,
    FontTable,
    ColorTable,
    Red,
    Green,
    Blue,
    DefaultFont,
    FallbackCount,
    Unicode,
    Binary,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Hidden,
    FontSize,
    Font,
    Foreground,
    Background,
    Plain,
    Par,
    Line,
    Tab,
    Cell,
    Row,
    Sect,
    Special,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    Pard,
    // Code pages
    Ansi,
    AnsiCodePage,
    MacCharset,
    PcCharset,
    PcaCharset,
    FontCharset,
    FontCodePage,
    // Pictures and shapes
    Picture,
    PictureKind,  // ch: 1 PNG, 2 JPEG, 0 another kind
    PicWidth,
    PicHeight,
    PicGoalWidth,
    PicGoalHeight,
    PicScaleX,
    PicScaleY,
    ShapeGroup,
    ShapeText,
    ShapePicture,
    // Old-style numbering
    NumberingGroup,
    NumberBefore,
    NumberAfter,
    NumberStyle,  // ch: a NumberKind
    NumberStart,
    NumberFont,
    ListText,
    // Tables
    InTable,
    RowDefaults,
    RowLeft,
    CellEdge,
    CellBorder,  // ch: a Side
    RowBorder,   // ch: a Side, or 4 for inner horizontal lines, 5 for inner vertical ones
    OtherBorder,
    BorderStyle,
    BorderNone,
    BorderWidth,
    BorderColor,
    CellShading,
    CellShade,
    MergeAcross,  // ch: 1 first, 2 continued
    MergeDown,    // ch: 1 first, 2 continued
    NestedCell,
    NestedRow,
};

struct KwInfo {
    Kw kw;
    char32_t ch = 0;  // for Kw::Special: the character the word stands for
};

const std::unordered_map<std::string_view, KwInfo>& keywords() {
    static const std::unordered_map<std::string_view, KwInfo> table = [] {
        std::unordered_map<std::string_view, KwInfo> t;
        // Destinations whose content is never shown: document data, pictures, objects, page
        // furniture, list and style definitions, hidden field codes and the like.
        for (std::string_view word : {"aftncn",
                                      "aftnsep",
                                      "aftnsepc",
                                      "annotation",
                                      "atnauthor",
                                      "atndate",
                                      "atnicn",
                                      "atnid",
                                      "atnparent",
                                      "atnref",
                                      "atntime",
                                      "atrfend",
                                      "atrfstart",
                                      "author",
                                      "background",
                                      "bkmkend",
                                      "bkmkstart",
                                      "blipuid",
                                      "buptim",
                                      "category",
                                      "colorschememapping",
                                      "comment",
                                      "company",
                                      "creatim",
                                      "datafield",
                                      "datastore",
                                      "defchp",
                                      "defpap",
                                      "do",
                                      "doccomm",
                                      "docvar",
                                      "dptxbxtext",
                                      "falt",
                                      "fchars",
                                      "ffdeftext",
                                      "ffentrymcr",
                                      "ffexitmcr",
                                      "ffformat",
                                      "ffhelptext",
                                      "ffl",
                                      "ffname",
                                      "ffstattext",
                                      "file",
                                      "filetbl",
                                      "fldinst",
                                      "footer",
                                      "footerf",
                                      "footerl",
                                      "footerr",
                                      "footnote",
                                      "formfield",
                                      "ftncn",
                                      "ftnsep",
                                      "ftnsepc",
                                      "generator",
                                      "header",
                                      "headerf",
                                      "headerl",
                                      "headerr",
                                      "hlinkbase",
                                      "htmltag",
                                      "info",
                                      "keywords",
                                      "latentstyles",
                                      "lchars",
                                      "listoverridetable",
                                      "listpicture",
                                      "listtable",
                                      "manager",
                                      "mhtmltag",
                                      "mmathPr",
                                      "nesttableprops",
                                      "nextfile",
                                      "nonesttables",
                                      "nonshppict",
                                      "objalias",
                                      "objclass",
                                      "objdata",
                                      "object",
                                      "objname",
                                      "objsect",
                                      "objtime",
                                      "oldcprops",
                                      "oldpprops",
                                      "oldsprops",
                                      "oldtprops",
                                      "operator",
                                      "panose",
                                      "password",
                                      "passwordhash",
                                      "pgdsctbl",
                                      "pgp",
                                      "pgptbl",
                                      "picprop",
                                      "pnseclvl",
                                      "printim",
                                      "private",
                                      "protusertbl",
                                      "revtbl",
                                      "revtim",
                                      "rsidtbl",
                                      "rxe",
                                      "shprslt",
                                      "sn",
                                      "sp",
                                      "stylesheet",
                                      "subject",
                                      "sv",
                                      "tc",
                                      "template",
                                      "themedata",
                                      "title",
                                      "txe",
                                      "userprops",
                                      "wgrffmtfilter",
                                      "windowcaption",
                                      "writereservation",
                                      "writereservhash",
                                      "xe",
                                      "xform",
                                      "xmlattrname",
                                      "xmlattrvalue",
                                      "xmlclose",
                                      "xmlname",
                                      "xmlnstbl",
                                      "xmlopen"}) {
            t.emplace(word, KwInfo{Kw::SkipDest});
        }
        const std::pair<std::string_view, Kw> simple[] = {
            {"fonttbl", Kw::FontTable},
            {"colortbl", Kw::ColorTable},
            {"red", Kw::Red},
            {"green", Kw::Green},
            {"blue", Kw::Blue},
            {"deff", Kw::DefaultFont},
            {"uc", Kw::FallbackCount},
            {"u", Kw::Unicode},
            {"bin", Kw::Binary},
            {"b", Kw::Bold},
            {"i", Kw::Italic},
            {"ulnone", Kw::UnderlineNone},
            {"v", Kw::Hidden},
            {"fs", Kw::FontSize},
            {"f", Kw::Font},
            {"cf", Kw::Foreground},
            {"cb", Kw::Background},
            {"highlight", Kw::Background},
            {"chcbpat", Kw::Background},
            {"plain", Kw::Plain},
            {"par", Kw::Par},
            {"line", Kw::Line},
            {"softline", Kw::Line},
            {"tab", Kw::Tab},
            {"cell", Kw::Cell},
            {"row", Kw::Row},
            {"sect", Kw::Sect},
            {"ql", Kw::AlignLeft},
            {"qc", Kw::AlignCenter},
            {"qr", Kw::AlignRight},
            {"qj", Kw::AlignJustify},
            {"qd", Kw::AlignJustify},
            {"li", Kw::LeftIndent},
            {"lin", Kw::LeftIndent},
            {"ri", Kw::RightIndent},
            {"rin", Kw::RightIndent},
            {"fi", Kw::FirstIndent},
            {"pard", Kw::Pard},
            {"ansi", Kw::Ansi},
            {"ansicpg", Kw::AnsiCodePage},
            {"mac", Kw::MacCharset},
            {"pc", Kw::PcCharset},
            {"pca", Kw::PcaCharset},
            {"fcharset", Kw::FontCharset},
            {"cpg", Kw::FontCodePage},
            {"pict", Kw::Picture},
            {"picw", Kw::PicWidth},
            {"pich", Kw::PicHeight},
            {"picwgoal", Kw::PicGoalWidth},
            {"pichgoal", Kw::PicGoalHeight},
            {"picscalex", Kw::PicScaleX},
            {"picscaley", Kw::PicScaleY},
            {"shp", Kw::ShapeGroup},
            {"shpgrp", Kw::ShapeGroup},
            {"shpinst", Kw::ShapeGroup},
            {"shptxt", Kw::ShapeText},
            {"shppict", Kw::ShapePicture},
            {"pn", Kw::NumberingGroup},
            {"pntxtb", Kw::NumberBefore},
            {"pntxta", Kw::NumberAfter},
            {"pnstart", Kw::NumberStart},
            {"pnf", Kw::NumberFont},
            {"pntext", Kw::ListText},
            {"listtext", Kw::ListText},
            {"intbl", Kw::InTable},
            {"trowd", Kw::RowDefaults},
            {"trleft", Kw::RowLeft},
            {"cellx", Kw::CellEdge},
            {"brdrnone", Kw::BorderNone},
            {"brdrnil", Kw::BorderNone},
            {"brdrtbl", Kw::BorderNone},
            {"brdrw", Kw::BorderWidth},
            {"brdrcf", Kw::BorderColor},
            {"clcbpat", Kw::CellShading},
            {"clshdng", Kw::CellShade},
            {"nestcell", Kw::NestedCell},
            {"nestrow", Kw::NestedRow},
        };
        for (const auto& [word, kw] : simple) t.emplace(word, KwInfo{kw});
        for (std::string_view word :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"}) {
            t.emplace(word, KwInfo{Kw::Underline});
        }
        const std::pair<std::string_view, std::pair<Kw, char32_t>> withValue[] = {
            {"pngblip", {Kw::PictureKind, 1}},
            {"jpegblip", {Kw::PictureKind, 2}},
            {"emfblip", {Kw::PictureKind, 0}},
            {"wmetafile", {Kw::PictureKind, 0}},
            {"macpict", {Kw::PictureKind, 0}},
            {"pmmetafile", {Kw::PictureKind, 0}},
            {"dibitmap", {Kw::PictureKind, 0}},
            {"wbitmap", {Kw::PictureKind, 0}},
            {"pnlvlblt", {Kw::NumberStyle, static_cast<char32_t>(NumberKind::Bullet)}},
            {"pndec", {Kw::NumberStyle, static_cast<char32_t>(NumberKind::Decimal)}},
            {"pnucltr", {Kw::NumberStyle, static_cast<char32_t>(NumberKind::UpperLetter)}},
            {"pnlcltr", {Kw::NumberStyle, static_cast<char32_t>(NumberKind::LowerLetter)}},
            {"pnucrm", {Kw::NumberStyle, static_cast<char32_t>(NumberKind::UpperRoman)}},
            {"pnlcrm", {Kw::NumberStyle, static_cast<char32_t>(NumberKind::LowerRoman)}},
            {"clbrdrt", {Kw::CellBorder, Side::Top}},
            {"clbrdrl", {Kw::CellBorder, Side::Left}},
            {"clbrdrb", {Kw::CellBorder, Side::Bottom}},
            {"clbrdrr", {Kw::CellBorder, Side::Right}},
            {"trbrdrt", {Kw::RowBorder, Side::Top}},
            {"trbrdrl", {Kw::RowBorder, Side::Left}},
            {"trbrdrb", {Kw::RowBorder, Side::Bottom}},
            {"trbrdrr", {Kw::RowBorder, Side::Right}},
            {"trbrdrh", {Kw::RowBorder, 4}},
            {"trbrdrv", {Kw::RowBorder, 5}},
            {"clmgf", {Kw::MergeAcross, 1}},
            {"clmrg", {Kw::MergeAcross, 2}},
            {"clvmgf", {Kw::MergeDown, 1}},
            {"clvmrg", {Kw::MergeDown, 2}},
        };
        for (const auto& [word, value] : withValue) t.emplace(word, KwInfo{value.first, value.second});
        // Paragraph and page borders: the line words after them are not a cell's.
        for (std::string_view word : {"brdrt", "brdrl", "brdrb", "brdrr", "brdrbox", "brdrbtw", "brdrbar",
                                      "pgbrdrt", "pgbrdrl", "pgbrdrb", "pgbrdrr", "chbrdr"})
            t.emplace(word, KwInfo{Kw::OtherBorder});
        // Line styles: each says that the side named before it has a line.
        for (std::string_view word :
             {"brdrs",          "brdrth",       "brdrsh",      "brdrdb",     "brdrdot",      "brdrdash",
              "brdrhair",       "brdrinset",    "brdroutset",  "brdrdashsm", "brdrdashd",    "brdrdashdd",
              "brdrdashdotstr", "brdrtriple",   "brdrtnthsg",  "brdrthtnsg", "brdrtnthtnsg", "brdrtnthmg",
              "brdrthtnmg",     "brdrtnthtnmg", "brdrtnthlg",  "brdrthtnlg", "brdrtnthtnlg", "brdrwavy",
              "brdrwavydb",     "brdremboss",   "brdrengrave", "brdrframe"})
            t.emplace(word, KwInfo{Kw::BorderStyle});
        const std::pair<std::string_view, char32_t> specials[] = {
            {"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002},
            {"qmspace", 0x2005},   {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},
        };
        for (const auto& [word, ch] : specials) t.emplace(word, KwInfo{Kw::Special, ch});
        return t;
    }();
    return table;
}

class Parser {
public:
    Parser(std::string_view bytes, Document& doc) : in_(bytes), doc_(doc) { stack_.emplace_back(); }

    void run() {
        while (pos_ < in_.size() && !done_) {
            const auto c = static_cast<unsigned char>(in_[pos_++]);
            switch (c) {
                case '{': openGroup(); break;
                case '}': closeGroup(); break;
                case '\\': controlSequence(); break;
                case '\r':
                case '\n': break;  // line ends in the file are not text
                default:
                    if (consumeFallback()) break;
                    if (leadByte_ != 0 && c >= 0x40) {
                        textByte(c);  // the second byte of a two-byte character, whatever it looks like
                    } else if (isPlainAscii(c)) {
                        plainText();
                    } else if (c == '\t') {
                        emitCodePoint(U'\t');
                    } else if (c >= 0x80) {
                        textByte(c);
                    } else if (c >= 0x20) {
                        emitCodePoint(c);
                    }
                    break;  // other control bytes (NUL...) are dropped
            }
        }
        flushPending();
        if (doc_.hasOpenRuns()) endParagraphWith(lastTextPara_, lastTextExtras_);
        closeTable();
    }

private:
    GroupState& state() { return stack_.back(); }

    // Printable ASCII that is neither a brace nor a backslash stands for itself.
    static bool isPlainAscii(unsigned char c) {
        return c >= 0x20 && c < 0x80 && c != '\\' && c != '{' && c != '}';
    }

    // The byte just read is plain ASCII: when it is shown as text, it goes in together with
    // the plain ASCII bytes that follow it.
    void plainText() {
        flushPending();
        const GroupState& s = state();
        if (s.dest != Dest::Text || s.chars.hidden) {
            emitCodePoint(static_cast<unsigned char>(in_[pos_ - 1]));
            return;
        }
        const std::size_t start = pos_ - 1;
        while (pos_ < in_.size() && isPlainAscii(static_cast<unsigned char>(in_[pos_]))) ++pos_;
        appendText(in_.substr(start, pos_ - start));
    }

    void openGroup() {
        fallbackLeft_ = 0;
        flushPending();
        ++depth_;
        if (stack_.size() <= kMaxStoredDepth) stack_.push_back(stack_.back());
    }

    void closeGroup() {
        fallbackLeft_ = 0;
        flushPending();
        const Dest closing = state().dest;
        if (closing == Dest::FontTable) commitFont();
        if (closing == Dest::ColorTable && colorStarted_) commitColor();
        // A text box ends its last paragraph: what follows the box is not part of it.
        if (depth_ == textBoxDepth_) {
            if (doc_.hasOpenRuns()) endParagraph();
            textBoxDepth_ = 0;
        }
        if (depth_ > 0) --depth_;
        if (stack_.size() > depth_ + 1) stack_.pop_back();
        if (depth_ == 0) done_ = true;  // the document group is closed: anything after it is ignored
        // The picture's group is over: it goes into the text where the group stood.
        if (picture_ && depth_ < pictureDepth_) finishPicture();
        // The numbering group is over: what it said holds for the paragraph around it.
        if (closing == Dest::Numbering && state().dest == Dest::Text)
            state().extras.numbering = pendingNumbering_;
    }

    // The code page in which the 8-bit bytes of the current group are to be read.
    int codePage() const {
        const GroupState& s = stack_.back();
        if (s.dest == Dest::FontTable)
            return pendingFont_.codePage.value_or(pendingFont_.charset ? fontCodePage(pendingFont_)
                                                                       : documentCodePage_);
        int number = s.chars.font >= 0 ? s.chars.font : defaultFont_;
        if ((s.dest == Dest::NumberBefore || s.dest == Dest::NumberAfter) && numberFont_ >= 0)
            number = numberFont_;
        if (number >= 0) {
            if (const auto it = fonts_.find(number); it != fonts_.end()) return fontCodePage(it->second);
        }
        return documentCodePage_;
    }

    // What the bytes of a font mean: the Symbol font's own signs, the code page the font
    // names, the one its charset stands for, or else the document's.
    int fontCodePage(const FontEntry& font) const {
        if (isSymbolFont(font.name)) return codepage::kSymbol;
        if (font.codePage && *font.codePage > 0) return *font.codePage;
        if (!font.charset) return documentCodePage_;
        // In a Mac document, "ANSI" fonts are written in the Mac's own code page.
        if (*font.charset == 0 && documentCodePage_ == codepage::kMacRoman) return documentCodePage_;
        const std::optional<int> page = codepage::forCharset(*font.charset);
        if (!page) return documentCodePage_;
        // Other symbol fonts (their signs have no letters of their own) keep their bytes.
        if (*page == codepage::kSymbol) return codepage::kWindowsWestern;
        return *page;
    }

    static bool isSymbolFont(std::string_view name) {
        constexpr std::string_view kSymbolName = "symbol";
        return name.size() == kSymbolName.size() &&
               std::equal(name.begin(), name.end(), kSymbolName.begin(),
                          [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
    }

    // An 8-bit byte of text, written as is or as \'xx: decoded by the code page in force,
    // two bytes at a time for the lead bytes of a double-byte page.
    void textByte(unsigned char byte) {
        const int page = codePage();
        if (leadByte_ != 0) {
            const char pair[2] = {static_cast<char>(leadByte_), static_cast<char>(byte)};
            const int leadPage = leadPage_;
            leadByte_ = 0;
            emitCodePoint(codepage::decode(leadPage, std::string_view(pair, 2)));
            return;
        }
        if (page == codepage::kWindowsWestern) {
            emitCodePoint(codec::fromCp1252(byte));
            return;
        }
        if (codepage::isLeadByte(page, byte)) {
            flushHighSurrogate();
            leadByte_ = byte;
            leadPage_ = page;
            return;
        }
        const char single = static_cast<char>(byte);
        const char32_t cp = codepage::decode(page, std::string_view(&single, 1));
        // A sign of the Symbol font is shown in the text's usual font, as the character it is.
        if (page == codepage::kSymbol && cp != codec::kReplacement) {
            symbolSign_ = true;
            emitCodePoint(cp);
            symbolSign_ = false;
            return;
        }
        emitCodePoint(cp);
    }

    // Ends what is waiting for more: a lone lead byte shows as U+FFFD, and so does a lone
    // high surrogate.
    void flushPending() {
        flushLeadByte();
        flushHighSurrogate();
    }

    void flushLeadByte() {
        if (leadByte_ == 0) return;
        leadByte_ = 0;
        emitCodePoint(codec::kReplacement);
    }

    // Returns true when the character just read is one of the fallback characters that follow
    // a \u and must be dropped.
    bool consumeFallback() {
        if (fallbackLeft_ == 0) return false;
        --fallbackLeft_;
        return true;
    }

    void controlSequence() {
        if (pos_ >= in_.size()) return;
        const auto c = static_cast<unsigned char>(in_[pos_]);
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++pos_;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && pos_ < in_.size()) {
                const int h = hexValue(static_cast<unsigned char>(in_[pos_]));
                if (h < 0) break;
                value = value * 16 + h;
                ++digits;
                ++pos_;
            }
            if (consumeFallback() || digits == 0) return;
            textByte(static_cast<unsigned char>(value));
            return;
        }
        flushPending();
        if (consumeFallback()) return;
        switch (c) {
            case '\\':
            case '{':
            case '}': emitCodePoint(c); break;
            case '~': emitCodePoint(0x00A0); break;
            case '_': emitCodePoint(0x2011); break;
            case '*': state().dest = Dest::Skip; break;
            case '\r':
            case '\n': endParagraph(); break;
            default: break;  // \- (optional hyphen), \| and \: show nothing
        }
    }

    void controlWord() {
        flushLeadByte();
        const std::size_t start = pos_;
        while (pos_ < in_.size() && isLetter(static_cast<unsigned char>(in_[pos_]))) ++pos_;
        const std::string_view word = in_.substr(start, pos_ - start);

        bool negative = false;
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
            negative = true;
            ++pos_;
        }
        bool hasParam = false;
        long long value = 0;
        while (pos_ < in_.size() && isDigit(static_cast<unsigned char>(in_[pos_]))) {
            hasParam = true;
            if (value <= kMaxParam) value = value * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        value = std::min(value, kMaxParam);
        if (negative) value = -value;
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the space ending a word belongs to it

        const auto& table = keywords();
        const auto found = table.find(word);
        const bool isBinary = found != table.end() && found->second.kw == Kw::Binary;
        if (isBinary) {
            // Raw bytes follow, whatever the destination: step over them in one go. In a
            // picture they are the picture.
            const auto remaining = static_cast<long long>(in_.size() - pos_);
            const auto count = static_cast<std::size_t>(std::clamp(value, 0LL, remaining));
            if (picture_ && state().dest == Dest::Picture && picture_->known) {
                picture_->data.append(in_.substr(pos_, count));
                picture_->pendingNibble = -1;
            }
            pos_ += count;
        }
        if (consumeFallback() || found == table.end() || isBinary) return;
        handleWord(found->second, hasParam, value);
    }

    void handleWord(const KwInfo& info, bool hasParam, long long value) {
        GroupState& s = state();
        RawFormat& ch = s.chars;
        const bool on = !hasParam || value != 0;
        switch (info.kw) {
            case Kw::SkipDest: s.dest = Dest::Skip; break;
            case Kw::FontTable:
                if (s.dest == Dest::Skip) break;
                s.dest = Dest::FontTable;
                fonts_.clear();
                fontName_.clear();
                pendingFont_ = {};
                fontNumber_ = 0;
                ++tableVersion_;
                break;
            case Kw::ColorTable:
                if (s.dest == Dest::Skip) break;
                s.dest = Dest::ColorTable;
                colors_.clear();
                colorStarted_ = false;
                pendingColor_ = {};
                ++tableVersion_;
                break;
            case Kw::Red:
            case Kw::Green:
            case Kw::Blue:
                if (s.dest != Dest::ColorTable) break;
                {
                    const auto component = static_cast<std::uint8_t>(clampInt(value, 0, 255));
                    if (info.kw == Kw::Red)
                        pendingColor_.r = component;
                    else if (info.kw == Kw::Green)
                        pendingColor_.g = component;
                    else
                        pendingColor_.b = component;
                    colorStarted_ = true;
                }
                break;
            case Kw::DefaultFont:
                defaultFont_ = clampInt(value, 0, kMaxParam);
                ++tableVersion_;
                break;
            case Kw::FallbackCount: s.fallbackCount = clampInt(value, 0, kMaxFallbackCount); break;
            case Kw::Unicode:
                if (hasParam) unicodeChar(value);
                break;
            case Kw::Binary: break;  // handled while reading the word
            case Kw::Bold: ch.bold = on; break;
            case Kw::Italic: ch.italic = on; break;
            case Kw::Underline: ch.underline = on; break;
            case Kw::UnderlineNone: ch.underline = false; break;
            case Kw::Hidden: ch.hidden = on; break;
            case Kw::FontSize:
                ch.halfPoints = hasParam ? clampInt(value, kMinHalfPoints, kMaxHalfPoints) : 24;
                break;
            case Kw::Font:
                if (s.dest == Dest::FontTable) {
                    commitFont();
                    pendingFont_ = {};
                    fontNumber_ = clampInt(value, 0, kMaxParam);
                } else {
                    ch.font = clampInt(value, 0, kMaxParam);
                }
                break;
            case Kw::Foreground: ch.foreground = clampInt(value, 0, kMaxParam); break;
            case Kw::Background: ch.background = clampInt(value, 0, kMaxParam); break;
            case Kw::Plain: ch = RawFormat{}; break;
            case Kw::Par: endParagraph(); break;
            case Kw::Line: emitCodePoint(U'\n'); break;
            case Kw::Tab: emitCodePoint(U'\t'); break;
            case Kw::Cell: endCell(); break;
            case Kw::Row: endRow(); break;
            case Kw::NestedCell: endParagraph(); break;
            case Kw::NestedRow:
            case Kw::Sect:
                // A section end closes the paragraph in progress, but an empty one (the usual
                // case after the last cell of a table inside a cell) is not a paragraph of its own.
                if (doc_.hasOpenRuns()) endParagraph();
                break;
            case Kw::Special: emitCodePoint(info.ch); break;
            case Kw::AlignLeft: s.para.align = Align::Left; break;
            case Kw::AlignCenter: s.para.align = Align::Center; break;
            case Kw::AlignRight: s.para.align = Align::Right; break;
            case Kw::AlignJustify: s.para.align = Align::Justify; break;
            case Kw::LeftIndent: s.para.leftIndent = clampInt(value, -kMaxIndent, kMaxIndent); break;
            case Kw::RightIndent: s.para.rightIndent = clampInt(value, -kMaxIndent, kMaxIndent); break;
            case Kw::FirstIndent: s.para.firstIndent = clampInt(value, -kMaxIndent, kMaxIndent); break;
            case Kw::Pard:
                s.para = ParagraphFormat{};
                s.extras = ParagraphExtras{};
                break;

            case Kw::Ansi: documentCodePage_ = codepage::kWindowsWestern; break;
            case Kw::AnsiCodePage:
                if (hasParam && value > 0) documentCodePage_ = clampInt(value, 1, 65535);
                break;
            case Kw::MacCharset: documentCodePage_ = codepage::kMacRoman; break;
            case Kw::PcCharset: documentCodePage_ = codepage::kDosUs; break;
            case Kw::PcaCharset: documentCodePage_ = codepage::kDosMultilingual; break;
            case Kw::FontCharset:
                if (s.dest == Dest::FontTable) pendingFont_.charset = clampInt(value, 0, 255);
                break;
            case Kw::FontCodePage:
                if (s.dest == Dest::FontTable) pendingFont_.codePage = clampInt(value, 0, 65535);
                break;

            case Kw::Picture:
                // Only a picture that stands in the text is shown; one inside a skipped group
                // (a shape's fill, a header) is not, and a picture inside a picture is ignored.
                if (parentDest() != Dest::Text || picture_) {
                    s.dest = Dest::Skip;
                    break;
                }
                s.dest = Dest::Picture;
                picture_.emplace();
                pictureDepth_ = depth_;
                break;
            case Kw::PictureKind:
                if (s.dest != Dest::Picture || !picture_) break;
                picture_->kind = info.ch == 1   ? Picture::Kind::Png
                                 : info.ch == 2 ? Picture::Kind::Jpeg
                                                : Picture::Kind::Other;
                picture_->known = true;
                break;
            case Kw::PicWidth:
            case Kw::PicHeight:
            case Kw::PicGoalWidth:
            case Kw::PicGoalHeight:
            case Kw::PicScaleX:
            case Kw::PicScaleY:
                if (s.dest != Dest::Picture || !picture_) break;
                pictureSize(info.kw, clampInt(value, 0, kMaxPictureMeasure));
                break;
            case Kw::ShapeGroup:
                // A drawing shows nothing of its own, but its text box is text of the document.
                s.dest = parentDest() == Dest::Text || parentDest() == Dest::Shape ? Dest::Shape : Dest::Skip;
                break;
            case Kw::ShapeText:
                if (parentDest() != Dest::Shape || textBoxDepth_ != 0) {
                    s.dest = Dest::Skip;
                    break;
                }
                // The box's text stands in paragraphs of its own.
                if (doc_.hasOpenRuns()) endParagraphWith(lastTextPara_, lastTextExtras_);
                s.dest = Dest::Text;
                s.para = ParagraphFormat{};
                s.extras = ParagraphExtras{};
                textBoxDepth_ = depth_;
                break;
            case Kw::ShapePicture:
                // The picture of a drawing, written for readers that know pictures; the
                // \nonshppict group beside it repeats it for older ones and is skipped.
                s.dest = parentDest() == Dest::Text ? Dest::Text : Dest::Skip;
                break;
            case Kw::NumberingGroup:
                if (parentDest() != Dest::Text) {
                    s.dest = Dest::Skip;
                    break;
                }
                s.dest = Dest::Numbering;
                pendingNumbering_ = Numbering{};
                numberFont_ = -1;
                break;
            case Kw::NumberBefore:
            case Kw::NumberAfter:
                if (parentDest() != Dest::Numbering) {
                    s.dest = Dest::Skip;
                    break;
                }
                s.dest = info.kw == Kw::NumberBefore ? Dest::NumberBefore : Dest::NumberAfter;
                break;
            case Kw::NumberStyle:
                if (s.dest == Dest::Numbering) pendingNumbering_.kind = static_cast<NumberKind>(info.ch);
                break;
            case Kw::NumberStart:
                if (s.dest == Dest::Numbering) pendingNumbering_.start = clampInt(value, 0, 32767);
                break;
            case Kw::NumberFont:
                if (s.dest == Dest::Numbering) numberFont_ = clampInt(value, 0, kMaxParam);
                break;
            case Kw::ListText:
                // The writer gave the paragraph's number or bullet as text: it is shown as
                // such, and no number is made up for the paragraph.
                if (s.dest == Dest::Text) listTextSeen_ = true;
                break;

            case Kw::InTable: s.extras.inTable = true; break;
            default: tableWord(info, value); break;
        }
    }

    // The words that define a table row and its cells. Those inside a skipped group (the
    // properties of a table nested in a cell, a style's) define nothing here.
    void tableWord(const KwInfo& info, long long value) {
        if (state().dest != Dest::Text) return;
        switch (info.kw) {
            case Kw::RowDefaults:
                rowCells_.clear();
                rowLeft_ = 0;
                pendingCell_ = CellDefinition{};
                rowBorders_ = {};
                borderTarget_ = nullptr;
                break;
            case Kw::RowLeft: rowLeft_ = clampInt(value, -kMaxIndent, kMaxIndent); break;
            case Kw::CellEdge:
                pendingCell_.rightEdge = clampInt(value, -kMaxIndent, kMaxIndent);
                if (rowCells_.size() < kMaxCellsPerRow) rowCells_.push_back(pendingCell_);
                pendingCell_ = CellDefinition{};
                borderTarget_ = nullptr;
                break;
            case Kw::CellBorder:
                borderTarget_ = &pendingCell_.borders[info.ch];
                *borderTarget_ = RawBorder{true};
                break;
            case Kw::RowBorder:
                borderTarget_ = &rowBorders_[info.ch];
                *borderTarget_ = RawBorder{true};
                break;
            case Kw::OtherBorder: borderTarget_ = nullptr; break;
            case Kw::BorderStyle:
                if (borderTarget_) borderTarget_->line = true;
                break;
            case Kw::BorderNone:
                if (borderTarget_) borderTarget_->line = false;
                break;
            case Kw::BorderWidth:
                if (borderTarget_) borderTarget_->width = clampInt(value, 0, kMaxBorderWidth);
                break;
            case Kw::BorderColor:
                if (borderTarget_) borderTarget_->color = clampInt(value, 0, kMaxParam);
                break;
            case Kw::CellShading: pendingCell_.shading = clampInt(value, 0, kMaxParam); break;
            case Kw::CellShade: pendingCell_.shade = clampInt(value, 0, 10000); break;
            case Kw::MergeAcross: pendingCell_.across = info.ch == 1 ? Merge::First : Merge::Continued; break;
            case Kw::MergeDown: pendingCell_.down = info.ch == 1 ? Merge::First : Merge::Continued; break;
            default: break;
        }
    }

    Dest parentDest() const { return stack_.size() >= 2 ? stack_[stack_.size() - 2].dest : Dest::Text; }

    void pictureSize(Kw kw, int value) {
        PictureState& p = *picture_;
        switch (kw) {
            case Kw::PicWidth: p.width = value; break;
            case Kw::PicHeight: p.height = value; break;
            case Kw::PicGoalWidth: p.goalWidth = value; break;
            case Kw::PicGoalHeight: p.goalHeight = value; break;
            case Kw::PicScaleX: p.scaleX = value; break;
            case Kw::PicScaleY: p.scaleY = value; break;
            default: break;
        }
    }

    // The picture's group has closed: the picture takes its place in the text, with the size
    // the file gives it on the page.
    void finishPicture() {
        PictureState p = std::move(*picture_);
        picture_.reset();
        pictureDepth_ = 0;
        if (state().dest != Dest::Text) return;
        Picture picture;
        picture.kind = p.known ? p.kind : Picture::Kind::Other;
        if (picture.kind != Picture::Kind::Other) picture.data = std::move(p.data);
        // The goal size is in twips; without it, \picw and \pich are pixels for bitmaps and
        // hundredths of a millimetre for drawings.
        const auto twips = [&](int goal, int natural) -> long long {
            if (goal > 0) return goal;
            if (picture.kind != Picture::Kind::Other) return static_cast<long long>(natural) * 15;
            return static_cast<long long>(natural) * 1440 / 2540;
        };
        const auto scaled = [](long long size, int scale) {
            return static_cast<int>(
                std::min<long long>(size * (scale > 0 ? scale : 100) / 100, kMaxPictureMeasure));
        };
        picture.widthTwips = scaled(twips(p.goalWidth, p.width), p.scaleX);
        picture.heightTwips = scaled(twips(p.goalHeight, p.height), p.scaleY);
        startParagraphText();
        doc_.appendPicture(std::move(picture), formatIndex(state().chars));
        lastTextPara_ = state().para;
        lastTextExtras_ = state().extras;
    }

    // \uN: N is a signed 16-bit UTF-16 unit; characters beyond the BMP come as a surrogate pair.
    void unicodeChar(long long value) {
        if (value < 0) value += 65536;
        if (value >= 0xD800 && value <= 0xDBFF) {
            flushHighSurrogate();
            highSurrogate_ = static_cast<char32_t>(value);
        } else if (value >= 0xDC00 && value <= 0xDFFF) {
            if (highSurrogate_ != 0) {
                const auto low = static_cast<char32_t>(value);
                const char32_t cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (low - 0xDC00);
                highSurrogate_ = 0;
                emitCodePoint(cp);
            } else {
                emitCodePoint(codec::kReplacement);
            }
        } else if (value < 0 || value > 0x10FFFF) {
            emitCodePoint(codec::kReplacement);
        } else {
            emitCodePoint(static_cast<char32_t>(value));
        }
        fallbackLeft_ = state().fallbackCount;
    }

    void flushHighSurrogate() {
        if (highSurrogate_ == 0) return;
        highSurrogate_ = 0;
        emitCodePoint(codec::kReplacement);
    }

    void emitCodePoint(char32_t cp) {
        flushHighSurrogate();
        const GroupState& s = state();
        switch (s.dest) {
            case Dest::Skip: return;
            case Dest::FontTable:
                if (cp == U';') {
                    commitFont();
                } else if (cp >= 0x20 && fontName_.size() < kMaxFontNameBytes) {
                    codec::appendUtf8(fontName_, cp);
                }
                return;
            case Dest::ColorTable:
                if (cp == U';') commitColor();
                return;
            case Dest::Picture:
                if (picture_) pictureHex(cp);
                return;
            case Dest::NumberBefore:
            case Dest::NumberAfter: {
                std::string& text =
                    s.dest == Dest::NumberBefore ? pendingNumbering_.before : pendingNumbering_.after;
                if (cp >= 0x20 && text.size() < kMaxNumberTextBytes) codec::appendUtf8(text, cp);
                return;
            }
            case Dest::Shape:
            case Dest::Numbering: return;
            case Dest::Text: break;
        }
        if (s.chars.hidden) return;
        if (cp < 0x20 && cp != U'\t' && cp != U'\n') return;
        std::string utf8;
        codec::appendUtf8(utf8, cp);
        appendText(utf8);
    }

    void appendText(std::string_view utf8) {
        if (!doc_.hasOpenRuns()) startParagraphText();
        const GroupState& s = state();
        RawFormat raw = s.chars;
        if (symbolSign_) raw.font = kNoFont;
        // Most text has the format of the text before it: that is checked first.
        if (!lastValid_ || lastVersion_ != tableVersion_ || !(lastRaw_ == raw)) {
            lastIndex_ = formatIndex(raw);
            lastRaw_ = raw;
            lastVersion_ = tableVersion_;
            lastValid_ = true;
        }
        doc_.appendText(utf8, lastIndex_);
        lastTextPara_ = s.para;
        lastTextExtras_ = s.extras;
    }

    // The first text of a paragraph is coming. A paragraph of an old-style list whose writer
    // did not give its bullet or number as text gets it made here, as that writer's own
    // program shows it.
    void startParagraphText() {
        if (makingNumber_) return;
        const GroupState& s = state();
        const Numbering& numbering = s.extras.numbering;
        if (numbering.kind == NumberKind::None || listTextSeen_ || s.dest != Dest::Text) return;
        if (numbering.kind != NumberKind::Bullet) {
            counter_ = previousNumbered_ && numbering == previousNumbering_ ? counter_ + 1 : numbering.start;
        }
        numberedParagraph_ = true;
        std::string text = numbering.before;
        switch (numbering.kind) {
            case NumberKind::Bullet:
                if (text.empty()) text = "\u2022";
                break;
            case NumberKind::Decimal: text += std::to_string(counter_); break;
            case NumberKind::UpperLetter:
            case NumberKind::LowerLetter:
                text += letterNumber(counter_, numbering.kind == NumberKind::UpperLetter);
                break;
            case NumberKind::UpperRoman:
            case NumberKind::LowerRoman:
                text += romanNumber(counter_, numbering.kind == NumberKind::UpperRoman);
                break;
            case NumberKind::None: break;
        }
        text += numbering.after;
        text += '\t';
        makingNumber_ = true;
        appendText(text);
        makingNumber_ = false;
    }

    static std::string letterNumber(int n, bool upper) {
        // 1 a, 26 z, 27 aa, 28 bb... as word processors count their lettered lists.
        if (n < 1) return std::to_string(n);
        const char letter = static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26);
        return std::string(static_cast<std::size_t>(std::min((n - 1) / 26 + 1, 8)), letter);
    }

    static std::string romanNumber(int n, bool upper) {
        if (n < 1 || n > 3999) return std::to_string(n);
        static constexpr std::pair<int, std::string_view> kParts[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        std::string text;
        for (const auto& [value, part] : kParts) {
            while (n >= value) {
                text += part;
                n -= value;
            }
        }
        if (upper) {
            for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
        }
        return text;
    }

    // A character of a picture's hexadecimal data; blanks and line ends between the digits
    // mean nothing.
    void pictureHex(char32_t cp) {
        PictureState& p = *picture_;
        if (!p.known || cp > 0x7F) return;
        const int digit = hexValue(static_cast<unsigned char>(cp));
        if (digit < 0) return;
        if (p.pendingNibble < 0) {
            p.pendingNibble = digit;
        } else if (p.data.size() < kMaxTextBytes) {
            p.data.push_back(static_cast<char>(p.pendingNibble << 4 | digit));
            p.pendingNibble = -1;
        }
    }

    // The index in the document's format table of what a raw format shows as. The few raw
    // formats met last since the tables changed are looked up; others are resolved, and a
    // format the table does not hold yet is added to it.
    std::uint32_t formatIndex(const RawFormat& raw) {
        if (recentVersion_ != tableVersion_) {
            recentCount_ = 0;
            recentNext_ = 0;
            recentVersion_ = tableVersion_;
        }
        for (std::size_t i = 0; i < recentCount_; ++i) {
            if (recent_[i].raw == raw) return recent_[i].index;
        }
        CharFormat format = resolve(raw);
        std::uint32_t index = 0;
        if (const auto shared = indexOf_.find(format); shared != indexOf_.end()) {
            index = shared->second;
        } else {
            index = doc_.addFormat(format);
            indexOf_.emplace(std::move(format), index);
        }
        // Once all entries are taken, the oldest makes room.
        recent_[recentNext_] = {raw, index};
        recentNext_ = (recentNext_ + 1) % recent_.size();
        if (recentCount_ < recent_.size()) ++recentCount_;
        return index;
    }

    CharFormat resolve(const RawFormat& raw) const {
        CharFormat f;
        const int fontNumber = raw.font >= 0 ? raw.font : raw.font == kNoFont ? -1 : defaultFont_;
        if (fontNumber >= 0) {
            if (const auto it = fonts_.find(fontNumber); it != fonts_.end()) f.font = it->second.name;
        }
        f.halfPoints = raw.halfPoints;
        f.bold = raw.bold;
        f.italic = raw.italic;
        f.underline = raw.underline;
        f.color = colorAt(raw.foreground);
        // For the background, index 0 means "none" whatever entry 0 of the table holds.
        if (raw.background > 0) f.background = colorAt(raw.background);
        return f;
    }

    std::optional<Color> colorAt(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= colors_.size()) return std::nullopt;
        return colors_[static_cast<std::size_t>(index)];
    }

    void commitFont() {
        const auto first = fontName_.find_first_not_of(" \t");
        if (first != std::string::npos) {
            const auto last = fontName_.find_last_not_of(" \t");
            pendingFont_.name = fontName_.substr(first, last - first + 1);
            fonts_.insert_or_assign(fontNumber_, pendingFont_);
            ++tableVersion_;
        }
        fontName_.clear();
    }

    // An entry with no colour component is the "automatic" colour (usually entry 0).
    void commitColor() {
        colors_.push_back(colorStarted_ ? std::optional<Color>(pendingColor_) : std::nullopt);
        pendingColor_ = {};
        colorStarted_ = false;
        ++tableVersion_;
    }

    void endParagraph() {
        flushPending();
        const GroupState& s = state();
        if (s.dest != Dest::Text) return;
        endParagraphWith(s.para, s.extras);
    }

    // Every paragraph ends here: one in a table opens the table if it is the first, one
    // outside closes the table before it.
    void endParagraphWith(const ParagraphFormat& para, const ParagraphExtras& extras) {
        if (extras.inTable)
            openTable();
        else
            closeTable();
        // A paragraph without text takes the height of the character format in force.
        const std::uint32_t emptyFormat = doc_.hasOpenRuns() ? kNoFormat : formatIndex(state().chars);
        doc_.endParagraph(para, emptyFormat);
        listTextSeen_ = false;
        previousNumbered_ = numberedParagraph_;
        if (numberedParagraph_) previousNumbering_ = extras.numbering;
        numberedParagraph_ = false;
    }

    // --- Tables. A cell ends with \cell, a row with \row; the row's definition (\trowd,
    // the cells' \cellx and what comes before each) may come before or after its cells,
    // and the last one read when the row ends is the one that holds.

    void openTable() {
        if (table_) return;
        table_.emplace();
        table_->firstParagraph = doc_.paragraphCount();
        cellStart_ = table_->firstParagraph;
        cells_.clear();
    }

    void endCell() {
        flushPending();
        GroupState& s = state();
        if (s.dest != Dest::Text) return;
        ParagraphExtras extras = s.extras;
        extras.inTable = true;
        // A cell has a paragraph even when it holds no text.
        endParagraphWith(s.para, extras);
        cells_.emplace_back(cellStart_, doc_.paragraphCount());
        cellStart_ = doc_.paragraphCount();
    }

    void endRow() {
        flushPending();
        if (state().dest != Dest::Text) return;
        if (doc_.hasOpenRuns()) endCell();  // text after the last \cell makes one more cell
        if (!table_ || cells_.empty()) return;
        finishRow();
    }

    void finishRow() {
        TableRow row;
        row.leftEdge = rowLeft_;
        const bool firstRow = table_->rows.empty();
        int edge = rowLeft_;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            TableCell cell;
            if (i < rowCells_.size()) {
                const CellDefinition& definition = rowCells_[i];
                cell.rightEdge = definition.rightEdge;
                for (std::size_t side = 0; side < 4; ++side) {
                    cell.borders[side] =
                        border(definition.borders[side], side, firstRow, i == 0, i + 1 == cells_.size());
                }
                if (definition.shading > 0) {
                    cell.shading = colorAt(definition.shading);
                } else if (definition.shade > 0) {
                    const auto grey = static_cast<std::uint8_t>(255 * (10000 - definition.shade) / 10000);
                    cell.shading = Color{grey, grey, grey};
                }
                cell.across = definition.across;
                cell.down = definition.down;
            } else {
                cell.rightEdge = edge + kDefaultCellWidth;  // a cell the definition forgot
            }
            edge = cell.rightEdge;
            cell.firstParagraph = cells_[i].first;
            cell.endParagraph = cells_[i].second;
            row.cells.push_back(cell);
        }
        table_->rows.push_back(std::move(row));
        cells_.clear();
    }

    // A side of a cell: its own line if the cell names one, else the row's line for that side.
    std::optional<Border> border(const RawBorder& own, std::size_t side, bool firstRow, bool firstCell,
                                 bool lastCell) const {
        const RawBorder* chosen = &own;
        if (!own.named) {
            const bool outer = (side == Side::Top && firstRow) || (side == Side::Left && firstCell) ||
                               (side == Side::Right && lastCell) || side == Side::Bottom;
            const std::size_t inner = side == Side::Top || side == Side::Bottom ? 4 : 5;
            chosen = outer && rowBorders_[side].named ? &rowBorders_[side] : &rowBorders_[inner];
        }
        if (!chosen->named || !chosen->line) return std::nullopt;
        Border result;
        if (chosen->width > 0) result.widthTwips = chosen->width;
        if (chosen->color > 0) result.color = colorAt(chosen->color);
        return result;
    }

    void closeTable() {
        if (!table_) return;
        // Paragraphs of the table after its last \cell make one more cell.
        if (cellStart_ < doc_.paragraphCount()) cells_.emplace_back(cellStart_, doc_.paragraphCount());
        if (!cells_.empty()) finishRow();  // cells after the last \row
        table_->endParagraph = doc_.paragraphCount();
        if (!table_->rows.empty()) doc_.addTable(std::move(*table_));
        table_.reset();
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;  // group nesting as written; stack_ holds at most kMaxStoredDepth + 1 states
    bool done_ = false;
    std::vector<GroupState> stack_;

    Document& doc_;
    ParagraphFormat lastTextPara_;  // used for a last paragraph that has no \par
    ParagraphExtras lastTextExtras_;

    std::map<int, FontEntry> fonts_;
    int defaultFont_ = -1;
    int fontNumber_ = 0;
    std::string fontName_;
    FontEntry pendingFont_;  // the font table entry being read
    int documentCodePage_ = codepage::kWindowsWestern;
    unsigned char leadByte_ = 0;  // first byte of a two-byte character, waiting for the second
    int leadPage_ = 0;
    bool symbolSign_ = false;  // the text being added is a Symbol-font sign shown as a character

    std::optional<PictureState> picture_;
    std::size_t pictureDepth_ = 0;  // the group depth of the picture being read
    std::size_t textBoxDepth_ = 0;  // the group depth of the text box being read; 0: none

    Numbering pendingNumbering_;  // what the numbering group being read says
    int numberFont_ = -1;         // \pnf: the font of its texts
    bool listTextSeen_ = false;   // the writer gave this paragraph's bullet or number as text
    bool makingNumber_ = false;
    bool numberedParagraph_ = false;  // this paragraph got a number made up for it
    bool previousNumbered_ = false;
    Numbering previousNumbering_;
    int counter_ = 0;

    std::optional<Table> table_;                                  // the table being read
    std::uint32_t cellStart_ = 0;                                 // where the cell being read starts
    std::vector<std::pair<std::uint32_t, std::uint32_t>> cells_;  // the row's cells read so far
    std::vector<CellDefinition> rowCells_;                        // the row's definition
    CellDefinition pendingCell_;
    std::array<RawBorder, 6> rowBorders_;  // by Side, then inner horizontal and vertical lines
    RawBorder* borderTarget_ = nullptr;    // the side the next line words are about
    int rowLeft_ = 0;

    std::vector<std::optional<Color>> colors_;
    Color pendingColor_;
    bool colorStarted_ = false;

    unsigned tableVersion_ = 0;  // bumped when a table changes, so remembered formats are resolved again
    RawFormat lastRaw_;          // the raw format of the last text, and where it went in the table
    std::uint32_t lastIndex_ = 0;
    unsigned lastVersion_ = 0;
    bool lastValid_ = false;
    struct Recent {
        RawFormat raw;
        std::uint32_t index = 0;
    };
    std::array<Recent, 8> recent_;
    std::size_t recentCount_ = 0;
    std::size_t recentNext_ = 0;
    unsigned recentVersion_ = 0;
    std::unordered_map<CharFormat, std::uint32_t, CharFormatHash> indexOf_;  // the table, for sharing

    int fallbackLeft_ = 0;        // fallback characters still to drop after a \u
    char32_t highSurrogate_ = 0;  // first half of a pair, waiting for the second
};

}  // namespace

std::string Document::plainText() const {
    std::string text;
    bool first = true;
    for (const Paragraph& paragraph : paragraphs_) {
        if (!first) text += '\n';
        first = false;
        // A paragraph's text is all in one piece: from where its first run starts to where its last ends.
        if (paragraph.endRun > paragraph.firstRun) {
            const std::size_t start = paragraph.firstRun == 0 ? 0 : runs_[paragraph.firstRun - 1].end;
            text.append(text_, start, runs_[paragraph.endRun - 1].end - start);
        }
    }
    return text;
}

std::uint32_t Document::addFormat(CharFormat format) {
    formats_.push_back(std::move(format));
    return static_cast<std::uint32_t>(formats_.size() - 1);
}

void Document::appendText(std::string_view utf8, std::uint32_t format) {
    if (utf8.empty() || format >= formats_.size() || utf8.size() > kMaxTextBytes - text_.size()) return;
    text_ += utf8;
    const auto end = static_cast<std::uint32_t>(text_.size());
    if (openRuns_ && runs_.back().format == format) {
        runs_.back().end = end;
    } else {
        runs_.push_back({end, format});
        openRuns_ = true;
    }
}

void Document::endParagraph(const ParagraphFormat& format, std::uint32_t emptyFormat) {
    Paragraph paragraph;
    static_cast<ParagraphFormat&>(paragraph) = format;
    paragraph.firstRun = openFirstRun();
    paragraph.endRun = static_cast<std::uint32_t>(runs_.size());
    if (paragraph.endRun == paragraph.firstRun && emptyFormat < formats_.size())
        paragraph.emptyFormat = emptyFormat;
    paragraphs_.push_back(paragraph);
    openRuns_ = false;
}

void Document::appendPicture(Picture picture, std::uint32_t format) {
    if (format >= formats_.size() || kPictureMark.size() > kMaxTextBytes - text_.size()) return;
    pictureOffsets_.push_back(static_cast<std::uint32_t>(text_.size()));
    pictures_.push_back(std::move(picture));
    appendText(kPictureMark, format);
}

const Picture* Document::pictureAt(std::uint32_t textOffset) const {
    const auto found = std::lower_bound(pictureOffsets_.begin(), pictureOffsets_.end(), textOffset);
    if (found == pictureOffsets_.end() || *found != textOffset) return nullptr;
    return &pictures_[static_cast<std::size_t>(found - pictureOffsets_.begin())];
}

void Document::addTable(Table table) {
    const std::uint32_t after = tables_.empty() ? 0 : tables_.back().endParagraph;
    if (table.firstParagraph < after || table.endParagraph < table.firstParagraph ||
        table.endParagraph > paragraphCount())
        return;
    for (const TableRow& row : table.rows) {
        for (const TableCell& cell : row.cells) {
            if (cell.firstParagraph < table.firstParagraph || cell.endParagraph < cell.firstParagraph ||
                cell.endParagraph > table.endParagraph)
                return;
        }
    }
    tables_.push_back(std::move(table));
}

Document::RunList Document::runs(const Paragraph& paragraph) const {
    const auto count = static_cast<std::uint32_t>(runs_.size());
    const std::uint32_t end = std::min(paragraph.endRun, count);
    return {this, std::min(paragraph.firstRun, end), end};
}

Run Document::runAt(std::uint32_t index) const {
    const std::uint32_t start = index == 0 ? 0 : runs_[index - 1].end;
    const StoredRun& run = runs_[index];
    return {std::string_view(text_).substr(start, run.end - start), formats_[run.format], run.format, start};
}

Document parse(std::string_view bytes) {
    Document doc;
    if (bytes.starts_with("{\\rtf")) Parser(bytes, doc).run();
    return doc;
}

}  // namespace motavia::rtf
