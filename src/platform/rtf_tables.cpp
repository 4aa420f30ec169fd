// Tables: the definition of a row and its cells, and the rows and cells
// the text fills.
#include "platform/rtf_parser.h"

#include "platform/text_codec.h"

namespace motavia::rtf::detail {

// The words that define a table row and its cells. Those inside a skipped group (the
// properties of a table nested in a cell, a style's) define nothing here.
void Parser::tableWord(const KwInfo& info, long long value) {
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

void Parser::openTable() {
    if (table_) return;
    table_.emplace();
    table_->firstParagraph = doc_.paragraphCount();
    cellStart_ = table_->firstParagraph;
    cells_.clear();
}

void Parser::endCell() {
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

void Parser::endRow() {
    flushPending();
    if (state().dest != Dest::Text) return;
    if (doc_.hasOpenRuns()) endCell();  // text after the last \cell makes one more cell
    if (!table_ || cells_.empty()) return;
    finishRow();
}

void Parser::finishRow() {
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

void Parser::closeTable() {
    if (!table_) return;
    // Paragraphs of the table after its last \cell make one more cell.
    if (cellStart_ < doc_.paragraphCount()) cells_.emplace_back(cellStart_, doc_.paragraphCount());
    if (!cells_.empty()) finishRow();  // cells after the last \row
    table_->endParagraph = doc_.paragraphCount();
    if (!table_->rows.empty()) doc_.addTable(std::move(*table_));
    table_.reset();
}

}  // namespace motavia::rtf::detail
