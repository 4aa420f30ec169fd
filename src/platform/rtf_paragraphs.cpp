// Paragraphs: where their text starts (with a number made up for a numbered
// paragraph), where they end, and the character formats of their runs.
#include "platform/rtf_parser.h"

#include "platform/text_codec.h"

namespace motavia::rtf::detail {

// The first text of a paragraph is coming. A paragraph of an old-style list whose writer
// did not give its bullet or number as text gets it made here, as that writer's own
// program shows it.
void Parser::startParagraphText() {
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

std::string Parser::letterNumber(int n, bool upper) {
    // 1 a, 26 z, 27 aa, 28 bb... as word processors count their lettered lists.
    if (n < 1) return std::to_string(n);
    const char letter = static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26);
    return std::string(static_cast<std::size_t>(std::min((n - 1) / 26 + 1, 8)), letter);
}

std::string Parser::romanNumber(int n, bool upper) {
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

// The index in the document's format table of what a raw format shows as. The few raw
// formats met last since the tables changed are looked up; others are resolved, and a
// format the table does not hold yet is added to it.
std::uint32_t Parser::formatIndex(const RawFormat& raw) {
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

CharFormat Parser::resolve(const RawFormat& raw) const {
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

std::optional<Color> Parser::colorAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= colors_.size()) return std::nullopt;
    return colors_[static_cast<std::size_t>(index)];
}

void Parser::commitFont() {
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
void Parser::commitColor() {
    colors_.push_back(colorStarted_ ? std::optional<Color>(pendingColor_) : std::nullopt);
    pendingColor_ = {};
    colorStarted_ = false;
    ++tableVersion_;
}

void Parser::endParagraph() {
    flushPending();
    const GroupState& s = state();
    if (s.dest != Dest::Text) return;
    endParagraphWith(s.para, s.extras);
}

// Every paragraph ends here: one in a table opens the table if it is the first, one
// outside closes the table before it.
void Parser::endParagraphWith(const ParagraphFormat& para, const ParagraphExtras& extras) {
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

}  // namespace motavia::rtf::detail
