// A small reader for the rich-text (RTF) files that word processors write.
// It turns the bytes of a file into a simple document model: paragraphs with
// alignment and indents, each made of runs of text with one character format.
// It never throws, never crashes and always ends, whatever the input.
//
// The model stays small even when a file starts a new run every few bytes: the
// text of the whole document is one string, a run is two numbers (where its text
// ends, which format it has), each distinct character format is stored once in
// the document's format table, and neighbouring runs of one paragraph never have
// the same format (they are merged as the text comes in).
#pragma once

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
struct Paragraph : ParagraphFormat {
    std::uint32_t firstRun = 0;
    std::uint32_t endRun = 0;  // one past the last run
};

// A run as the document hands it out.
struct Run {
    std::string_view text;  // UTF-8; '\n' is a line break inside the paragraph (\line), '\t' a tab
    const CharFormat& format;
    std::uint32_t formatIndex;  // where `format` is in Document::formats()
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
    std::string plainText() const;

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
    // Ends the paragraph in progress, with or without runs, and gives it its format.
    void endParagraph(const ParagraphFormat& format);

private:
    std::uint32_t openFirstRun() const { return paragraphs_.empty() ? 0 : paragraphs_.back().endRun; }
    Run runAt(std::uint32_t index) const;

    std::string text_;
    std::deque<StoredRun> runs_;  // grows in blocks: no copy of everything when it grows
    std::deque<Paragraph> paragraphs_;
    std::vector<CharFormat> formats_;
    bool openRuns_ = false;  // the paragraph in progress has runs
};

// Reads an RTF document. Input that is not RTF at all gives an empty document.
Document parse(std::string_view bytes);

}  // namespace motavia::rtf
