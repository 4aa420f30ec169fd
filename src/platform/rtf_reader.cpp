/*
 * Builds a document by appending and reads it back by index. All text lies in one string; a stored
 * run keeps only its end offset and format index, so it starts where the run before it ends, and a
 * paragraph is a range of runs. So a format must be added before text that uses it, and a table
 * after its paragraphs have ended.
 */
#include "platform/rtf_reader.h"

#include "platform/rtf_parser.h"

namespace motavia::rtf {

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
    // Subtracting from the limit avoids a sum that could wrap. Text that would pass the limit is
    // dropped whole, never cut inside a character.
    if (utf8.empty() || format >= formats_.size() || utf8.size() > detail::kMaxTextBytes - text_.size()) return;
    text_ += utf8;
    const auto end = static_cast<std::uint32_t>(text_.size());
    // "ab" then "cd" in one format make a single run ending at 4. Once a paragraph has ended, the
    // same format still opens a new run, so no run spans two paragraphs.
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
    // These checks cover the ones in appendText, so a picture is not recorded without its mark in
    // the text.
    if (format >= formats_.size() || kPictureMark.size() > detail::kMaxTextBytes - text_.size()) return;
    pictureOffsets_.push_back(static_cast<std::uint32_t>(text_.size()));
    pictures_.push_back(std::move(picture));
    appendText(kPictureMark, format);
}

const Picture* Document::pictureAt(std::uint32_t textOffset) const {
    // Offsets are pushed as the text grows, so they are sorted; only the first byte of a mark
    // matches.
    const auto found = std::lower_bound(pictureOffsets_.begin(), pictureOffsets_.end(), textOffset);
    if (found == pictureOffsets_.end() || *found != textOffset) return nullptr;
    return &pictures_[static_cast<std::size_t>(found - pictureOffsets_.begin())];
}

void Document::addTable(Table table) {
    const std::uint32_t after = tables_.empty() ? 0 : tables_.back().endParagraph;
    // Tables keep paragraph order without overlap: after one that ends at 5, a start of 5 is
    // accepted and 4 is dropped.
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
    // Clamping both bounds turns a range beyond the stored runs into a shorter or empty list.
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
    // The prefix must be the very first bytes; even a leading space gives an empty document.
    if (bytes.starts_with("{\\rtf")) detail::Parser(bytes, doc).run();
    return doc;
}

}  // namespace motavia::rtf
