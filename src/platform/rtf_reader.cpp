#include "platform/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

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

// Where the text of the current group goes.
enum class Dest : std::uint8_t { Text, Skip, FontTable, ColorTable };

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
    int fallbackCount = 1;  // \uc: characters that follow each \u for readers without Unicode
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
                                      "pict",
                                      "pn",
                                      "pnseclvl",
                                      "pntxta",
                                      "pntxtb",
                                      "printim",
                                      "private",
                                      "protusertbl",
                                      "revtbl",
                                      "revtim",
                                      "rsidtbl",
                                      "rxe",
                                      "shp",
                                      "shpgrp",
                                      "shpinst",
                                      "shppict",
                                      "shprslt",
                                      "shptxt",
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
            {"nestcell", Kw::Cell},
            {"row", Kw::Row},
            {"nestrow", Kw::Row},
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
        };
        for (const auto& [word, kw] : simple) t.emplace(word, KwInfo{kw});
        for (std::string_view word :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"}) {
            t.emplace(word, KwInfo{Kw::Underline});
        }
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
                    if (isPlainAscii(c))
                        plainText();
                    else if (c == '\t')
                        emitCodePoint(U'\t');
                    else if (c >= 0x20)
                        emitCodePoint(codec::fromCp1252(c));
                    break;  // other control bytes (NUL...) are dropped
            }
        }
        flushHighSurrogate();
        if (doc_.hasOpenRuns()) doc_.endParagraph(lastTextPara_);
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
        flushHighSurrogate();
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
        flushHighSurrogate();
        ++depth_;
        if (stack_.size() <= kMaxStoredDepth) stack_.push_back(stack_.back());
    }

    void closeGroup() {
        fallbackLeft_ = 0;
        flushHighSurrogate();
        if (state().dest == Dest::FontTable) commitFont();
        if (state().dest == Dest::ColorTable && colorStarted_) commitColor();
        if (depth_ > 0) --depth_;
        if (stack_.size() > depth_ + 1) stack_.pop_back();
        if (depth_ == 0) done_ = true;  // the document group is closed: anything after it is ignored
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
            emitCodePoint(codec::fromCp1252(static_cast<unsigned char>(value)));
            return;
        }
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
            // Raw bytes follow, whatever the destination: step over them in one go.
            const auto remaining = static_cast<long long>(in_.size() - pos_);
            pos_ += static_cast<std::size_t>(std::clamp(value, 0LL, remaining));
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
            case Kw::Cell: endParagraph(); break;
            case Kw::Row:
            case Kw::Sect:
                // A row or section end closes the paragraph in progress, but an empty one
                // (the usual case after the last cell) is not a paragraph of its own.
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
            case Kw::Pard: s.para = ParagraphFormat{}; break;
        }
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
            case Dest::Text: break;
        }
        if (s.chars.hidden) return;
        if (cp < 0x20 && cp != U'\t' && cp != U'\n') return;
        std::string utf8;
        codec::appendUtf8(utf8, cp);
        appendText(utf8);
    }

    void appendText(std::string_view utf8) {
        const GroupState& s = state();
        // Most text has the format of the text before it: that is checked first.
        if (!lastValid_ || lastVersion_ != tableVersion_ || !(lastRaw_ == s.chars)) {
            lastIndex_ = formatIndex(s.chars);
            lastRaw_ = s.chars;
            lastVersion_ = tableVersion_;
            lastValid_ = true;
        }
        doc_.appendText(utf8, lastIndex_);
        lastTextPara_ = s.para;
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
        const int fontNumber = raw.font >= 0 ? raw.font : defaultFont_;
        if (fontNumber >= 0) {
            if (const auto it = fonts_.find(fontNumber); it != fonts_.end()) f.font = it->second;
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
            fonts_.insert_or_assign(fontNumber_, fontName_.substr(first, last - first + 1));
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
        flushHighSurrogate();
        const GroupState& s = state();
        if (s.dest != Dest::Text) return;
        doc_.endParagraph(s.para);
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;  // group nesting as written; stack_ holds at most kMaxStoredDepth + 1 states
    bool done_ = false;
    std::vector<GroupState> stack_;

    Document& doc_;
    ParagraphFormat lastTextPara_;  // used for a last paragraph that has no \par

    std::map<int, std::string> fonts_;
    int defaultFont_ = -1;
    int fontNumber_ = 0;
    std::string fontName_;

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

void Document::endParagraph(const ParagraphFormat& format) {
    Paragraph paragraph;
    static_cast<ParagraphFormat&>(paragraph) = format;
    paragraph.firstRun = openFirstRun();
    paragraph.endRun = static_cast<std::uint32_t>(runs_.size());
    paragraphs_.push_back(paragraph);
    openRuns_ = false;
}

Document::RunList Document::runs(const Paragraph& paragraph) const {
    const auto count = static_cast<std::uint32_t>(runs_.size());
    const std::uint32_t end = std::min(paragraph.endRun, count);
    return {this, std::min(paragraph.firstRun, end), end};
}

Run Document::runAt(std::uint32_t index) const {
    const std::uint32_t start = index == 0 ? 0 : runs_[index - 1].end;
    const StoredRun& run = runs_[index];
    return {std::string_view(text_).substr(start, run.end - start), formats_[run.format], run.format};
}

Document parse(std::string_view bytes) {
    Document doc;
    if (bytes.starts_with("{\\rtf")) Parser(bytes, doc).run();
    return doc;
}

}  // namespace motavia::rtf
