// The inner parts of the RTF reader (rtf_reader.h), shared by its source
// files and by nothing else: the reader's limits, the state of a group, the
// formats as written before they are resolved, and the control words it knows.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/code_pages.h"
#include "platform/rtf_reader.h"

namespace motavia::rtf::detail {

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

inline bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

inline int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline int clampInt(long long value, long long low, long long high) {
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

inline void hashInto(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

inline std::size_t hashOf(const std::optional<Color>& color) {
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

// The control words the reader knows, by name.
const std::unordered_map<std::string_view, KwInfo>& keywords();

}  // namespace motavia::rtf::detail
