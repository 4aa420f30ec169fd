// The RTF parser: one pass over the bytes, group by group, building a
// Document. Its work is spread over files by what it reads:
//   rtf_tokenizer.cpp   bytes, groups, control words, text in its code page
//   rtf_words.cpp       the control words of each destination (document, font
//                       and colour tables, characters, paragraphs, pictures,
//                       drawings, lists)
//   rtf_paragraphs.cpp  paragraph starts and ends, list numbers, formats
//   rtf_tables.cpp      table rows and cells
// Internal to the RTF reader (rtf_reader.h).
#pragma once

#include "platform/rtf_syntax.h"

namespace motavia::rtf::detail {

class Parser {
public:
    Parser(std::string_view bytes, Document& doc) : in_(bytes), doc_(doc) { stack_.emplace_back(); }

    void run();

private:
    GroupState& state() { return stack_.back(); }

    static bool isPlainAscii(unsigned char c);

    void plainText();

    void openGroup();

    void closeGroup();

    int codePage() const;

    int fontCodePage(const FontEntry& font) const;

    static bool isSymbolFont(std::string_view name);

    void textByte(unsigned char byte);

    void flushPending();

    void flushLeadByte();

    bool consumeFallback();

    void controlSequence();

    void controlWord();

    void handleWord(const KwInfo& info, bool hasParam, long long value);
    // A control word with its parameter, as the handlers of each destination
    // see it; each handler says whether the word was one of its own.
    struct Word {
        const KwInfo& info;
        bool hasParam;
        long long value;
        bool on() const { return !hasParam || value != 0; }  // a toggle: no parameter, or not 0
    };
    bool documentWord(const Word& w);
    bool fontTableWord(const Word& w);
    bool colourTableWord(const Word& w);
    bool characterWord(const Word& w);
    bool paragraphWord(const Word& w);
    bool pictureWord(const Word& w);
    bool shapeWord(const Word& w);
    bool listWord(const Word& w);

    void tableWord(const KwInfo& info, long long value);

    Dest parentDest() const { return stack_.size() >= 2 ? stack_[stack_.size() - 2].dest : Dest::Text; }

    void pictureSize(Kw kw, int value);

    void finishPicture();

    void unicodeChar(long long value);

    void flushHighSurrogate();

    void emitCodePoint(char32_t cp);

    void appendText(std::string_view utf8);

    void startParagraphText();

    static std::string letterNumber(int n, bool upper);

    static std::string romanNumber(int n, bool upper);

    void pictureHex(char32_t cp);

    std::uint32_t formatIndex(const RawFormat& raw);

    CharFormat resolve(const RawFormat& raw) const;

    std::optional<Color> colorAt(int index) const;

    void commitFont();

    void commitColor();

    void endParagraph();

    void endParagraphWith(const ParagraphFormat& para, const ParagraphExtras& extras);

    // --- Tables. A cell ends with \cell, a row with \row; the row's definition (\trowd,
    // the cells' \cellx and what comes before each) may come before or after its cells,
    // and the last one read when the row ends is the one that holds.

    void openTable();

    void endCell();

    void endRow();

    void finishRow();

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

    void closeTable();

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

}  // namespace motavia::rtf::detail
