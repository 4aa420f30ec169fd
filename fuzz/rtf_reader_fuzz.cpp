// Fuzz entry point for the RTF reader: parses the input and checks what comes out, so that
// the sanitizers see every byte of the result and broken invariants stop the run.
#include "platform/rtf_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Receives a checksum of the formats, so that reading them cannot be optimised away.
volatile unsigned formatSink = 0;

// Stops the run when the bytes are not well-formed UTF-8.
void requireUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            std::abort();
        }
        if (i + extra >= s.size()) std::abort();
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) std::abort();
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            std::abort();
        }
        i += extra + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const motavia::rtf::Document doc = motavia::rtf::parse(bytes);

    // The format table: every entry valid, and each format in it once.
    const auto& table = doc.formats();
    unsigned formats = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& f = table[i];
        requireUtf8(f.font);
        if (f.halfPoints < 1 || f.halfPoints > 1638) std::abort();
        for (std::size_t j = i + 1; j < table.size(); ++j)
            if (table[j] == f) std::abort();
        formats += static_cast<unsigned>(f.halfPoints + f.bold + f.italic + f.underline);
        if (f.color) formats += static_cast<unsigned>(f.color->r + f.color->g + f.color->b);
        if (f.background)
            formats += static_cast<unsigned>(f.background->r + f.background->g + f.background->b);
    }
    formatSink = formats;

    std::size_t textBytes = 0;
    for (const auto& paragraph : doc.paragraphs()) {
        if (paragraph.leftIndent < -100000 || paragraph.leftIndent > 100000) std::abort();
        if (paragraph.emptyFormat != motavia::rtf::kNoFormat &&
            (paragraph.emptyFormat >= table.size() || paragraph.endRun != paragraph.firstRun))
            std::abort();
        const motavia::rtf::CharFormat* previous = nullptr;
        for (const motavia::rtf::Run run : doc.runs(paragraph)) {
            if (run.text.empty()) std::abort();  // runs always hold text
            requireUtf8(run.text);
            if (run.formatIndex >= table.size() || &run.format != &table[run.formatIndex]) std::abort();
            if (&run.format == previous) std::abort();  // neighbours with one format are merged
            previous = &run.format;
            textBytes += run.text.size();
        }
    }
    // No input byte gives more than three bytes of text, except the bullet or number made up
    // for a paragraph of an old-style list (at most 48 bytes each); plainText() adds one
    // separator between paragraphs.
    if (textBytes > 3 * size + 48 * doc.paragraphs().size()) std::abort();

    // Tables follow each other without overlapping, and their cells lie inside them.
    std::uint32_t tableEnd = 0;
    const auto paragraphCount = static_cast<std::uint32_t>(doc.paragraphs().size());
    for (const auto& t : doc.tables()) {
        if (t.firstParagraph < tableEnd || t.endParagraph < t.firstParagraph ||
            t.endParagraph > paragraphCount)
            std::abort();
        if (t.rows.empty()) std::abort();
        tableEnd = t.endParagraph;
        for (const auto& row : t.rows) {
            if (row.cells.empty()) std::abort();
            for (const auto& cell : row.cells) {
                if (cell.firstParagraph < t.firstParagraph || cell.endParagraph < cell.firstParagraph ||
                    cell.endParagraph > t.endParagraph)
                    std::abort();
                for (const auto& side : cell.borders)
                    if (side && (side->widthTwips < 0 || side->widthTwips > 1000)) std::abort();
            }
        }
    }
    // Each picture has its mark in the text; only PNG and JPEG pictures keep their bytes.
    std::size_t marks = 0;
    for (const auto& paragraph : doc.paragraphs()) {
        for (const motavia::rtf::Run run : doc.runs(paragraph)) {
            for (std::size_t at = run.text.find(motavia::rtf::kPictureMark); at != std::string_view::npos;
                 at = run.text.find(motavia::rtf::kPictureMark, at + 1)) {
                if (doc.pictureAt(run.textOffset + static_cast<std::uint32_t>(at))) ++marks;
            }
        }
    }
    if (marks != doc.pictures().size()) std::abort();
    for (const auto& picture : doc.pictures()) {
        if (picture.kind == motavia::rtf::Picture::Kind::Other && !picture.data.empty()) std::abort();
        if (picture.widthTwips < 0 || picture.heightTwips < 0) std::abort();
    }
    const std::size_t separators = doc.paragraphs().empty() ? 0 : doc.paragraphs().size() - 1;
    if (doc.plainText().size() != textBytes + separators) std::abort();
    return 0;
}
