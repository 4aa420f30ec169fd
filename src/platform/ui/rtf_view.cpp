#include "platform/ui/rtf_view.h"

#include <QBrush>
#include <QByteArrayView>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextLength>
#include <QTextTable>
#include <QTextTableCell>
#include <QTextTableCellFormat>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtf_cache.h"
#include "platform/ui/look.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

// RTF measures indents in twips (1/1440 inch); the text layout works in pixels at 96 dpi.
constexpr qreal kTwipsPerPixel = 15.0;

// A picture is never shown larger than this on either side, whatever the file claims.
constexpr qreal kMaxPicturePixels = 4096.0;
// Word processors allow at most 63 columns; a table claiming more gets its extra cells
// put together in the last column instead of a grid the size of the claim.
constexpr int kMaxColumns = 64;
// Column widths and the table's indent stay within this, so that absurd edges cannot
// overflow the layout's fixed-point arithmetic.
constexpr qreal kMaxTablePixels = 4096.0;
// Frame lines thicker than this would hide the text; files give a few pixels at most.
constexpr qreal kMaxBorderPixels = 10.0;
// The space between a cell's frame and its text, on its left and right. The model leaves
// it out; this is the gap word processors give a new table (108 twips on each side, none
// above and below).
constexpr qreal kCellPadding = 108 / kTwipsPerPixel;
// Text up to this many times the pane's height is a title meant to show
// whole (its lines wrap a little differently at another pixel density); more
// is a text that scrolls.
constexpr qreal kAlmostFits = 1.5;
// The space between a pane's frame and its text.
constexpr qreal kDocumentMargin = 2.0;

// The program's font at 12 points (without text shaping, as everywhere).
QFont defaultFont(qreal scale = 1.0) { return programFont(12.0 * scale); }

Qt::Alignment toQt(rtf::Align align) {
    switch (align) {
        case rtf::Align::Center: return Qt::AlignHCenter;
        case rtf::Align::Right: return Qt::AlignRight;
        case rtf::Align::Justify: return Qt::AlignJustify;
        case rtf::Align::Left: break;
    }
    return Qt::AlignLeft;
}

QColor toQt(const rtf::Color& color) { return QColor(color.r, color.g, color.b); }

// Indents, sizes and fonts are multiplied by `scale`, the content scale of a
// window shrunk to fit its screen (1 otherwise).
QTextBlockFormat blockFormat(const rtf::ParagraphFormat& paragraph, qreal scale) {
    QTextBlockFormat format;
    format.setAlignment(toQt(paragraph.align));
    if (paragraph.leftIndent != 0) format.setLeftMargin(paragraph.leftIndent * scale / kTwipsPerPixel);
    if (paragraph.rightIndent != 0) format.setRightMargin(paragraph.rightIndent * scale / kTwipsPerPixel);
    if (paragraph.firstIndent != 0) format.setTextIndent(paragraph.firstIndent * scale / kTwipsPerPixel);
    return format;
}

QTextCharFormat charFormat(const rtf::CharFormat& run, qreal scale) {
    QTextCharFormat format;
    format.setFontFamilies({run.font.empty() ? u"Times New Roman"_s : QString::fromStdString(run.font)});
    // A size of zero or less would make the font engine complain; keep the default then.
    format.setFontPointSize((run.halfPoints > 0 ? run.halfPoints / 2.0 : 12.0) * scale);
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    format.setForeground(QBrush(run.color ? toQt(*run.color) : QColor(Qt::black)));
    format.setFontStyleStrategy(QFont::PreferNoShaping);
    if (run.background) format.setBackground(QBrush(toQt(*run.background)));
    return format;
}

// Run text is UTF-8 where '\n' stands for a line break inside the paragraph; the text
// layout wants the Unicode line separator there, since a plain newline would start a
// new paragraph.
QString runText(std::string_view text) {
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    result.replace(QChar(u'\n'), QChar(QChar::LineSeparator));
    return result;
}

// A length in twips as pixels, kept within [0, limit]; computed in floating point since
// the difference of two edges may not fit an int.
qreal pixels(double twips, qreal limit, qreal scale) {
    return std::clamp(twips * scale / kTwipsPerPixel, 0.0, limit);
}

// One cell of a table, placed on the column grid: [start, end) are grid columns.
struct PlacedCell {
    const rtf::TableCell* cell;
    int row;
    int start;
    int end;
};

// A rectangle of grid cells shown as one cell: an origin cell with the cells merged into it.
struct CellBlock {
    int row;
    int column;
    int rows;
    int columns;
};

// Fills a text document from a parsed one, paragraph by paragraph, tables and pictures
// included.
class DocumentBuilder {
public:
    DocumentBuilder(const rtf::Document& source, QTextDocument& target, qreal scale)
        : m_scale(scale), m_source(source), m_target(target), m_cursor(&target) {
        // Each distinct format of the file is converted once, whatever the number of runs.
        m_formats.reserve(source.formats().size());
        for (const rtf::CharFormat& format : source.formats()) m_formats.push_back(charFormat(format, m_scale));
    }

    void build() {
        const std::deque<rtf::Paragraph>& paragraphs = m_source.paragraphs();
        const std::vector<rtf::Table>& tables = m_source.tables();
        const auto count = static_cast<std::uint32_t>(paragraphs.size());
        std::size_t nextTable = 0;
        std::uint32_t index = 0;
        m_cursor.beginEditBlock();
        while (true) {
            if (nextTable < tables.size() && tables[nextTable].firstParagraph <= index) {
                const rtf::Table& table = tables[nextTable++];
                // A table that cannot be shown as one leaves its paragraphs in the text flow.
                if (insertTable(table)) index = std::max(index, table.endParagraph);
                continue;
            }
            if (index >= count) break;
            appendParagraph(paragraphs[index++]);
        }
        m_cursor.endEditBlock();
    }

private:
    // The character format of a paragraph's own block; it sets the height of an empty one.
    const QTextCharFormat& blockChars(const rtf::Paragraph& paragraph,
                                      const rtf::Document::RunList& runs) const {
        if (!runs.empty()) return m_formats[runs.front().formatIndex];
        return paragraph.emptyFormat < m_formats.size() ? m_formats[paragraph.emptyFormat] : m_plain;
    }

    // Adds a paragraph to the text outside tables.
    void appendParagraph(const rtf::Paragraph& paragraph) {
        const rtf::Document::RunList runs = m_source.runs(paragraph);
        if (m_blockFree) {
            // The document's first block, or the one after a table, is there already.
            m_cursor.setBlockFormat(blockFormat(paragraph, m_scale));
            m_cursor.setBlockCharFormat(blockChars(paragraph, runs));
            m_blockFree = false;
        } else {
            m_cursor.insertBlock(blockFormat(paragraph, m_scale), blockChars(paragraph, runs));
        }
        insertRuns(m_cursor, runs);
    }

    void insertRuns(QTextCursor& cursor, const rtf::Document::RunList& runs) {
        for (const rtf::Run run : runs) {
            const QTextCharFormat& format = m_formats[run.formatIndex];
            // Most documents have no picture: their runs are not searched for one.
            if (m_source.pictures().empty()) {
                cursor.insertText(runText(run.text), format);
                continue;
            }
            std::size_t start = 0;
            for (std::size_t mark = run.text.find(rtf::kPictureMark); mark != std::string_view::npos;
                 mark = run.text.find(rtf::kPictureMark, mark + rtf::kPictureMark.size())) {
                const rtf::Picture* picture =
                    m_source.pictureAt(run.textOffset + static_cast<std::uint32_t>(mark));
                // The same character typed in the text stays as it is.
                if (picture == nullptr) continue;
                if (mark > start) cursor.insertText(runText(run.text.substr(start, mark - start)), format);
                insertPicture(cursor, *picture, format);
                start = mark + rtf::kPictureMark.size();
            }
            if (start < run.text.size()) cursor.insertText(runText(run.text.substr(start)), format);
        }
    }

    // Shows a picture at its size on the page, or at its own size when the file does not
    // give one. A picture that cannot be decoded keeps its place as blank space, so that the
    // text around it stays where the author put it; one of unknown size leaves nothing.
    void insertPicture(QTextCursor& cursor, const rtf::Picture& picture, const QTextCharFormat& format) {
        QImage image;
        if (picture.kind != rtf::Picture::Kind::Other && !picture.data.empty()) {
            image.loadFromData(
                QByteArrayView(picture.data.data(), static_cast<qsizetype>(picture.data.size())),
                picture.kind == rtf::Picture::Kind::Png ? "PNG" : "JPEG");
        }
        qreal width = picture.widthTwips > 0 ? picture.widthTwips / kTwipsPerPixel : 0.0;
        qreal height = picture.heightTwips > 0 ? picture.heightTwips / kTwipsPerPixel : 0.0;
        if (!image.isNull()) {
            // A missing side follows the picture's own proportions.
            if (width <= 0 && height <= 0) {
                width = image.width();
                height = image.height();
            } else if (width <= 0) {
                width = height * image.width() / image.height();
            } else if (height <= 0) {
                height = width * image.height() / image.width();
            }
        }
        if (width <= 0 || height <= 0) return;
        // An absurd size shrinks as a whole, keeping its proportions, to a size the screen can hold.
        const qreal scale = std::min(1.0, kMaxPicturePixels / std::max(width, height));
        width = std::max(1.0, width * scale * m_scale);
        height = std::max(1.0, height * scale * m_scale);

        QString name;
        if (image.isNull()) {
            // One transparent pixel, stretched to the picture's size, draws nothing.
            name = u"motavia-picture:blank"_s;
            if (!m_blankAdded) {
                QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
                blank.fill(Qt::transparent);
                m_target.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(blank));
                m_blankAdded = true;
            }
        } else {
            name = u"motavia-picture:%1"_s.arg(++m_pictures);
            m_target.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
        }
        QTextImageFormat imageFormat;
        imageFormat.merge(format);
        imageFormat.setName(name);
        imageFormat.setWidth(width);
        imageFormat.setHeight(height);
        cursor.insertImage(imageFormat);
    }

    // Shows a table where the text flow has come to. Returns false, adding nothing, for a
    // table without cells.
    bool insertTable(const rtf::Table& table) {
        // The columns are the spaces between all the edges any row has: a cell covers the
        // columns between its left edge (where the cell before it ends) and its right edge.
        std::vector<int> edges;
        for (const rtf::TableRow& row : table.rows) {
            edges.push_back(row.leftEdge);
            for (const rtf::TableCell& cell : row.cells) edges.push_back(cell.rightEdge);
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        const auto column = [&edges](int edge) {
            return static_cast<int>(std::lower_bound(edges.begin(), edges.end(), edge) - edges.begin());
        };

        // Each cell starts where the cell before it ended and covers at least one column,
        // even when its edges are out of order; such a cell may push the rest of its row
        // past the last edge.
        std::vector<PlacedCell> placed;
        int columns = 0;
        const int rows = static_cast<int>(table.rows.size());
        for (int r = 0; r < rows; ++r) {
            const rtf::TableRow& row = table.rows[static_cast<std::size_t>(r)];
            int next = column(row.leftEdge);
            for (const rtf::TableCell& cell : row.cells) {
                const int start = std::min(next, kMaxColumns - 1);
                const int end = std::min(std::max(start + 1, column(cell.rightEdge)), kMaxColumns);
                placed.push_back({&cell, r, start, end});
                next = end;
                columns = std::max(columns, end);
            }
        }
        if (rows == 0 || columns == 0) return false;

        QTextTableFormat format;
        format.setBorder(0);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setMargin(0);
        format.setAlignment(Qt::AlignLeft);
        format.setLeftMargin(pixels(edges.front(), kMaxTablePixels, m_scale));
        QList<QTextLength> widths;
        const auto lastEdge = static_cast<int>(edges.size()) - 1;
        for (int c = 0; c < columns; ++c) {
            if (c < lastEdge) {
                // The last column a table may have also takes the edges beyond it.
                const int right =
                    c == kMaxColumns - 1 ? edges.back() : edges[static_cast<std::size_t>(c + 1)];
                const double twips = static_cast<double>(right) - edges[static_cast<std::size_t>(c)];
                widths.append(QTextLength(QTextLength::FixedLength, pixels(twips, kMaxTablePixels, m_scale)));
            } else {
                // A column past the last edge takes the width its text needs.
                widths.append(QTextLength());
            }
        }
        format.setColumnWidthConstraints(widths);

        QTextTable* qtable = m_cursor.insertTable(rows, columns, format);
        if (qtable == nullptr) return false;
        for (const CellBlock& block : cellBlocks(placed)) {
            if (block.rows > 1 || block.columns > 1)
                qtable->mergeCells(block.row, block.column, block.rows, block.columns);
        }
        fillCells(*qtable, placed, columns);

        // The text after the table goes into the block that follows it.
        m_cursor.movePosition(QTextCursor::End);
        m_blockFree = true;
        return true;
    }

    // The rectangles of cells shown as one: a cell with the cells merged into it on its
    // right, and the cells below merged into those.
    static std::vector<CellBlock> cellBlocks(const std::vector<PlacedCell>& placed) {
        std::vector<CellBlock> blocks;
        // For the row before the current one: which block a cell starting at a column is in.
        std::vector<std::pair<int, std::size_t>> above;
        std::vector<std::pair<int, std::size_t>> current;
        int currentRow = -1;
        const auto find = [](const std::vector<std::pair<int, std::size_t>>& row, int start) {
            for (const auto& [column, block] : row) {
                if (column == start) return static_cast<std::ptrdiff_t>(block);
            }
            return std::ptrdiff_t{-1};
        };
        for (std::size_t i = 0; i < placed.size();) {
            const PlacedCell& first = placed[i];
            if (first.row != currentRow) {
                above = first.row == currentRow + 1 ? std::move(current) : decltype(above){};
                current.clear();
                currentRow = first.row;
            }
            // The cells merged into this one from the right.
            std::size_t last = i;
            while (last + 1 < placed.size() && placed[last + 1].row == first.row &&
                   placed[last + 1].cell->across == rtf::Merge::Continued)
                ++last;
            const int width = placed[last].end - first.start;
            const std::ptrdiff_t upper =
                first.cell->down == rtf::Merge::Continued ? find(above, first.start) : -1;
            if (upper >= 0) {
                CellBlock& block = blocks[static_cast<std::size_t>(upper)];
                block.rows = first.row - block.row + 1;
                current.emplace_back(first.start, static_cast<std::size_t>(upper));
            } else {
                current.emplace_back(first.start, blocks.size());
                blocks.push_back({first.row, first.start, 1, width});
            }
            i = last + 1;
        }
        return blocks;
    }

    // Gives each shown cell its frame, shading and paragraphs. A cell merged into another
    // adds its text, if it has any, to that cell's.
    void fillCells(QTextTable& qtable, const std::vector<PlacedCell>& placed, int columns) {
        const auto paragraphCount = static_cast<std::uint32_t>(m_source.paragraphs().size());
        std::vector<bool> started(static_cast<std::size_t>(qtable.rows() * columns), false);
        for (const PlacedCell& cell : placed) {
            QTextTableCell shown = qtable.cellAt(cell.row, cell.start);
            if (!shown.isValid()) continue;
            const auto slot = static_cast<std::size_t>(shown.row() * columns + shown.column());
            const std::uint32_t end = std::min(cell.cell->endParagraph, paragraphCount);
            std::uint32_t index = std::min(cell.cell->firstParagraph, end);
            if (!started[slot]) {
                started[slot] = true;
                // The block that opens a cell belongs to the cell: its character format, which
                // sets the height of an empty first paragraph, goes with the cell's format
                // (setting it on the block would replace the cell's format).
                if (index == end) {
                    shown.setFormat(makeCellFormat(*cell.cell, m_plain));
                    continue;
                }
                const rtf::Paragraph& paragraph = m_source.paragraphs()[index];
                const rtf::Document::RunList runs = m_source.runs(paragraph);
                shown.setFormat(makeCellFormat(*cell.cell, blockChars(paragraph, runs)));
                QTextCursor cursor = shown.firstCursorPosition();
                cursor.setBlockFormat(blockFormat(paragraph, m_scale));
                insertRuns(cursor, runs);
                appendCellParagraphs(cursor, index + 1, end, true);
            } else {
                QTextCursor cursor = shown.lastCursorPosition();
                appendCellParagraphs(cursor, index, end, false);
            }
        }
    }

    // Adds paragraphs [index, end) at the end of a cell; `empty` says whether those without
    // text count.
    void appendCellParagraphs(QTextCursor& cursor, std::uint32_t index, std::uint32_t end, bool empty) {
        for (; index < end; ++index) {
            const rtf::Paragraph& paragraph = m_source.paragraphs()[index];
            const rtf::Document::RunList runs = m_source.runs(paragraph);
            if (runs.empty() && !empty) continue;
            cursor.insertBlock(blockFormat(paragraph, m_scale), blockChars(paragraph, runs));
            insertRuns(cursor, runs);
        }
    }

    QTextTableCellFormat makeCellFormat(const rtf::TableCell& cell, const QTextCharFormat& chars) const {
        QTextTableCellFormat format;
        format.merge(chars);
        // A highlighted first paragraph must not colour the whole cell.
        format.clearBackground();
        if (cell.shading) format.setBackground(QBrush(toQt(*cell.shading)));
        format.setLeftPadding(kCellPadding * m_scale);
        format.setRightPadding(kCellPadding * m_scale);
        for (const rtf::Side side : {rtf::Top, rtf::Left, rtf::Bottom, rtf::Right}) {
            const std::optional<rtf::Border>& border = cell.borders[side];
            if (!border) continue;
            const qreal width = std::max(1.0, pixels(border->widthTwips, kMaxBorderPixels, m_scale));
            const QBrush brush(border->color ? toQt(*border->color) : QColor(Qt::black));
            switch (side) {
                case rtf::Top:
                    format.setTopBorder(width);
                    format.setTopBorderBrush(brush);
                    format.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    break;
                case rtf::Left:
                    format.setLeftBorder(width);
                    format.setLeftBorderBrush(brush);
                    format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    break;
                case rtf::Bottom:
                    format.setBottomBorder(width);
                    format.setBottomBorderBrush(brush);
                    format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    break;
                case rtf::Right:
                    format.setRightBorder(width);
                    format.setRightBorderBrush(brush);
                    format.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    break;
            }
        }
        return format;
    }

    const qreal m_scale;
    const rtf::Document& m_source;
    QTextDocument& m_target;
    QTextCursor m_cursor;
    std::vector<QTextCharFormat> m_formats;
    const QTextCharFormat m_plain = charFormat(rtf::CharFormat{}, m_scale);
    bool m_blockFree = true;  // the cursor's block is empty and waits for a paragraph
    bool m_blankAdded = false;
    int m_pictures = 0;
};

}  // namespace

RtfView::RtfView(QWidget* parent) : QTextEdit(parent) {
    setFont(defaultFont());
    setReadOnly(true);
    // Pupils may select text but never change it.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setFrameShape(QFrame::StyledPanel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    document()->setDefaultFont(defaultFont());
    // Title panes are small: keep the inner margin thin so two lines fit.
    document()->setDocumentMargin(kDocumentMargin);
    keepCursorAtStart();
    setFocusPolicy(Qt::NoFocus);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &RtfView::updateFocusPolicy);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &RtfView::updateFocusPolicy);
}

void RtfView::showEvent(QShowEvent* event) {
    QTextEdit::showEvent(event);
    updateFocusPolicy();
}

void RtfView::updateFocusPolicy() {
    const bool scrolls = verticalScrollBar()->maximum() > 0 || horizontalScrollBar()->maximum() > 0;
    setFocusPolicy(!isReadOnly() || scrolls ? Qt::StrongFocus : Qt::NoFocus);
}

bool RtfView::loadFile(const QString& fileName) {
    // A bare name is looked up in the current directory by the file system itself. A file
    // shown before, and unchanged on disk since, is not read and parsed again.
    const QByteArray localName = QFile::encodeName(fileName);
    const std::shared_ptr<const rtf::Document> document =
        rtf::DocumentCache::shared().load(std::filesystem::path(
            std::string(localName.constData(), static_cast<std::size_t>(localName.size()))));
    if (!document) {
        clearContent();
        return false;
    }
    showDocument(*document);
    m_fileName = fileName;
    return true;
}

void RtfView::showDocument(const rtf::Document& source) {
    // A text document does no layout while its page size is null. The pane keeps its
    // width there, so the page size is set aside while the old content goes and the new
    // comes in, and put back at the end: the document is then laid out once, as a whole,
    // instead of once for the emptied pane and once more for the new content. A pane not
    // shown yet has no page size and is laid out once, when it is shown at its size.
    // (Building a new document and swapping it in measured slower: the swap costs more
    // than the build.) Tables and pictures go in while the page size is null too.
    QTextDocument* target = document();
    const QSizeF pageSize = target->pageSize();
    if (!pageSize.isNull()) target->setPageSize(QSizeF(0, 0));
    target->clear();
    keepCursorAtStart();
    DocumentBuilder(source, *target, m_scale).build();
    // The text went in where the cursor's anchor stood and pushed it to the end: the
    // whole document would show as selected. The anchor goes back to the start while the
    // page size is null, where replacing the cursor costs no layout.
    if (textCursor().hasSelection()) {
        QTextCursor start = textCursor();
        start.setPosition(0);
        setTextCursor(start);
    }
    if (!pageSize.isNull()) target->setPageSize(pageSize);
    // A pane shown already keeps its scroll position across a load: back to the top left.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    m_fileName.clear();
}

qreal RtfView::textHeightAt(qreal width) {
    QTextDocument* text = document();
    text->setTextWidth(width);
    return text->size().height();
}

bool RtfView::textAlmostFits() {
    const QSizeF room = contentsRect().size();
    return !room.isEmpty() && textHeightAt(room.width()) <= room.height() * kAlmostFits;
}

void RtfView::setContentScale(qreal scale, bool keepWhole) {
    if (scale == m_scale) return;
    m_scale = scale;
    setFont(defaultFont(scale));
    document()->setDefaultFont(defaultFont(scale));
    document()->setDocumentMargin(kDocumentMargin * scale);
    if (m_fileName.isEmpty()) return;
    // The document of a file is kept parsed by the cache: built again at the new scale.
    const QString file = m_fileName;
    loadFile(file);
    // Line heights and line breaks fall on whole pixels, so a smaller font
    // saves a little less than its size: two lines that filled a title pane
    // could scroll by a pixel, or a line that just fitted wrap onto a third
    // (as it may at another pixel density already). Such a title takes a
    // slightly smaller font until it is whole.
    const QSizeF room = contentsRect().size();
    if (!keepWhole || room.isEmpty()) return;
    // Small steps, so as to lose no more size than needed.
    for (int attempt = 0; attempt < 15; ++attempt) {
        const qreal height = textHeightAt(room.width());
        if (height <= room.height()) break;
        m_scale *= std::max(room.height() / height, 0.98);
        document()->setDocumentMargin(kDocumentMargin * m_scale);
        loadFile(file);
    }
}

void RtfView::clearContent() {
    document()->clear();
    m_fileName.clear();
}

void RtfView::keepCursorAtStart() {
    // A pane scrolls to its cursor when first shown, and text inserted where a cursor
    // stands pushes it along: the pane's own cursor would end up at the end of each
    // document, and the pane would open there. A cursor that keeps its place on insertion
    // stays at the start instead, at no cost for each load. Emptying the document has
    // put the cursor at the start; it is replaced only when something else replaced it
    // since, as replacing it signals the change and scrolls to it.
    if (textCursor().keepPositionOnInsert()) return;
    QTextCursor start(document());
    start.setKeepPositionOnInsert(true);
    setTextCursor(start);
}

}  // namespace motavia::ui
