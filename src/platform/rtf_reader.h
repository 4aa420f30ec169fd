// A small reader for the rich-text (RTF) files that word processors write.
// It turns the bytes of a file into a simple document model: paragraphs with
// alignment and indents, each made of runs of text with one character format;
// tables, whose cells hold paragraphs; and pictures, which stand in the text.
// Text in any 8-bit code page comes out as UTF-8.
// It never throws, never crashes and always ends, whatever the input.
//
// The model stays small even when a file starts a new run every few bytes: the
// text of the whole document is one string, a run is two numbers (where its text
// ends, which format it has), each distinct character format is stored once in
// the document's format table, and neighbouring runs of one paragraph never have
// the same format (they are merged as the text comes in).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace motavia::rtf {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Color&) const = default;
};

struct CharFormat {
    std::string font;     // family name from the font table ("" = default)
    int halfPoints = 24;  // \fs: size in half-points (12 pt by default)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<Color> color;       // \cf; nullopt = automatic (black)
    std::optional<Color> background;  // \cb or \highlight; nullopt = none
    bool operator==(const CharFormat&) const = default;
};

enum class Align : std::uint8_t { Left, Center, Right, Justify };

struct ParagraphFormat {
    Align align = Align::Left;
    int leftIndent = 0;   // twips
    int rightIndent = 0;  // twips
    int firstIndent = 0;  // twips, may be negative
    bool operator==(const ParagraphFormat&) const = default;
};

// A paragraph: its format and the range of the document's runs that make it
// (Document::runs gives them).
inline constexpr std::uint32_t kNoFormat = 0xFFFFFFFF;

struct Paragraph : ParagraphFormat {
    std::uint32_t firstRun = 0;
    std::uint32_t endRun = 0;  // one past the last run
    // For a paragraph without text: the character format in force at its end, which
    // sets its height (an index in Document::formats()); kNoFormat otherwise.
    std::uint32_t emptyFormat = kNoFormat;
};

// The character that stands in the text where a picture goes (U+FFFC, in UTF-8).
inline constexpr std::string_view kPictureMark = "\xEF\xBF\xBC";

// A picture of the document, at its place in the text (\pict).
struct Picture {
    enum class Kind : std::uint8_t { Png, Jpeg, Other };
    Kind kind = Kind::Other;
    std::string data;    // the bytes of a PNG or JPEG picture; empty for other kinds
    int widthTwips = 0;  // size on the page, scaling included; 0 when the file does not say
    int heightTwips = 0;
    bool operator==(const Picture&) const = default;
};

// One side of a table cell's frame (\clbrdrt ... \brdrs \brdrwN \brdrcfN).
struct Border {
    int widthTwips = 15;         // a line of one pixel unless the file says otherwise
    std::optional<Color> color;  // nullopt: automatic (black)
    bool operator==(const Border&) const = default;
};

// How a cell joins its neighbours: the first of merged cells, or one merged into the cell
// before it (on its left for \clmgf/\clmrg, above it for \clvmgf/\clvmrg).
enum class Merge : std::uint8_t { None, First, Continued };

enum Side : std::uint8_t { Top, Left, Bottom, Right };

struct TableCell {
    int rightEdge = 0;                             // \cellx: twips from the left margin
    std::array<std::optional<Border>, 4> borders;  // by Side; nullopt: no line
    std::optional<Color> shading;                  // \clcbpat (or a grey from \clshdng)
    Merge across = Merge::None;
    Merge down = Merge::None;
    // The cell's paragraphs: [firstParagraph, endParagraph) of Document::paragraphs(). A cell
    // the file leaves empty has an empty range.
    std::uint32_t firstParagraph = 0;
    std::uint32_t endParagraph = 0;
};

struct TableRow {
    int leftEdge = 0;  // \trleft: where the first cell starts, twips from the left margin
    std::vector<TableCell> cells;
};

// Rows that follow each other; their cells hold the paragraphs
// [firstParagraph, endParagraph), in order.
struct Table {
    std::uint32_t firstParagraph = 0;
    std::uint32_t endParagraph = 0;
    std::vector<TableRow> rows;
};

// A run as the document hands it out.
struct Run {
    std::string_view text;  // UTF-8; '\n' is a line break inside the paragraph (\line), '\t' a tab
    const CharFormat& format;
    std::uint32_t formatIndex;  // where `format` is in Document::formats()
    std::uint32_t textOffset;   // where `text` starts in the document's text (for pictureAt)
};

class Document {
    struct StoredRun {
        std::uint32_t end;  // where the run's text ends in text_; it starts where the run before ends
        std::uint32_t format;
    };

public:
    // The runs of one paragraph, in order.
    class RunList {
    public:
        class Iterator {
        public:
            using iterator_concept = std::forward_iterator_tag;
            using iterator_category = std::input_iterator_tag;
            using value_type = Run;
            using difference_type = std::ptrdiff_t;
            using reference = Run;

            // The run handed out by `->`, kept alive for the expression.
            struct Arrow {
                Run run;
                const Run* operator->() const { return &run; }
            };

            Iterator() = default;
            Run operator*() const { return document_->runAt(index_); }
            Arrow operator->() const { return {**this}; }
            Iterator& operator++() {
                ++index_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++index_;
                return before;
            }
            bool operator==(const Iterator&) const = default;

        private:
            friend class RunList;
            Iterator(const Document* document, std::uint32_t index) : document_(document), index_(index) {}
            const Document* document_ = nullptr;
            std::uint32_t index_ = 0;
        };

        Iterator begin() const { return {document_, first_}; }
        Iterator end() const { return {document_, end_}; }
        std::size_t size() const { return end_ - first_; }
        bool empty() const { return end_ == first_; }
        Run operator[](std::size_t i) const {
            return document_->runAt(first_ + static_cast<std::uint32_t>(i));
        }
        Run front() const { return (*this)[0]; }
        Run back() const { return (*this)[size() - 1]; }

    private:
        friend class Document;
        RunList(const Document* document, std::uint32_t first, std::uint32_t end)
            : document_(document), first_(first), end_(end) {}
        const Document* document_;
        std::uint32_t first_;
        std::uint32_t end_;
    };

    // --- Reading

    const std::deque<Paragraph>& paragraphs() const { return paragraphs_; }
    // The runs of a paragraph of this document (a range past its runs is cut to what it has).
    RunList runs(const Paragraph& paragraph) const;
    // The distinct character formats of the document; runs refer to them by index.
    const std::vector<CharFormat>& formats() const { return formats_; }
    // The text of the whole document, paragraphs separated by '\n' (handy for tests).
    // A picture shows as kPictureMark.
    std::string plainText() const;
    // The tables, in order; they never overlap, and each holds the paragraphs of its cells.
    const std::vector<Table>& tables() const { return tables_; }
    // The pictures, in order.
    const std::vector<Picture>& pictures() const { return pictures_; }
    // The picture whose mark is at `textOffset` of the document's text (a run's textOffset
    // plus a position in its text); nullptr when no picture stands there.
    const Picture* pictureAt(std::uint32_t textOffset) const;

    // --- Building (the reader builds documents this way; tests may too)

    // Adds a format to the table and gives its index. The reader adds each distinct
    // format once; nothing stops a caller from adding the same one twice.
    std::uint32_t addFormat(CharFormat format);
    // Appends text with a format of the table to the paragraph in progress. Text with the
    // same format as the run before it in that paragraph joins that run. Empty text, an
    // index that is not in the table, and text past 4 GiB in all are ignored.
    void appendText(std::string_view utf8, std::uint32_t format);
    // True when text was appended since the last paragraph ended.
    bool hasOpenRuns() const { return openRuns_; }
    // Ends the paragraph in progress, with or without runs, and gives it its format; a
    // paragraph without runs keeps `emptyFormat` (an index of the table) for its height.
    void endParagraph(const ParagraphFormat& format, std::uint32_t emptyFormat = kNoFormat);
    // Appends a picture to the paragraph in progress: its mark joins the text with the format.
    void appendPicture(Picture picture, std::uint32_t format);
    // The number of paragraphs ended so far.
    std::uint32_t paragraphCount() const { return static_cast<std::uint32_t>(paragraphs_.size()); }
    // Adds a table. Its paragraph ranges must lie within the paragraphs ended so far, after
    // those of the tables before it; a table that does not is ignored.
    void addTable(Table table);

private:
    std::uint32_t openFirstRun() const { return paragraphs_.empty() ? 0 : paragraphs_.back().endRun; }
    Run runAt(std::uint32_t index) const;

    std::string text_;
    std::deque<StoredRun> runs_;  // grows in blocks: no copy of everything when it grows
    std::deque<Paragraph> paragraphs_;
    std::vector<CharFormat> formats_;
    std::vector<Table> tables_;
    std::vector<Picture> pictures_;
    std::vector<std::uint32_t> pictureOffsets_;  // where each picture's mark is in text_, rising
    bool openRuns_ = false;                      // the paragraph in progress has runs
};

// Reads an RTF document. Input that is not RTF at all gives an empty document.
Document parse(std::string_view bytes);

}  // namespace motavia::rtf
