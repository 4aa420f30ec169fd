// What each control word does, destination by destination, and the
// pictures read in the text.
#include "platform/rtf_parser.h"

#include "platform/text_codec.h"

namespace motavia::rtf::detail {

// Words about the whole document: its code page, default font and Unicode
// fallbacks, and groups to skip.
bool Parser::documentWord(const Word& w) {
    GroupState& s = state();
    switch (w.info.kw) {
        case Kw::SkipDest: s.dest = Dest::Skip; return true;
        case Kw::DefaultFont:
            defaultFont_ = clampInt(w.value, 0, kMaxParam);
            ++tableVersion_;
            return true;
        case Kw::FallbackCount: s.fallbackCount = clampInt(w.value, 0, kMaxFallbackCount); return true;
        case Kw::Unicode:
            if (w.hasParam) unicodeChar(w.value);
            return true;
        case Kw::Binary: return true;  // handled while reading the word
        case Kw::Ansi: documentCodePage_ = codepage::kWindowsWestern; return true;
        case Kw::AnsiCodePage:
            if (w.hasParam && w.value > 0) documentCodePage_ = clampInt(w.value, 1, 65535);
            return true;
        case Kw::MacCharset: documentCodePage_ = codepage::kMacRoman; return true;
        case Kw::PcCharset: documentCodePage_ = codepage::kDosUs; return true;
        case Kw::PcaCharset: documentCodePage_ = codepage::kDosMultilingual; return true;
        default: return false;
    }
}

// The font table, and the font of the text.
bool Parser::fontTableWord(const Word& w) {
    GroupState& s = state();
    RawFormat& ch = s.chars;
    switch (w.info.kw) {
        case Kw::FontTable:
            if (s.dest == Dest::Skip) return true;
            s.dest = Dest::FontTable;
            fonts_.clear();
            fontName_.clear();
            pendingFont_ = {};
            fontNumber_ = 0;
            ++tableVersion_;
            return true;
        case Kw::Font:
            if (s.dest == Dest::FontTable) {
                commitFont();
                pendingFont_ = {};
                fontNumber_ = clampInt(w.value, 0, kMaxParam);
            } else {
                ch.font = clampInt(w.value, 0, kMaxParam);
            }
            return true;
        case Kw::FontCharset:
            if (s.dest == Dest::FontTable) pendingFont_.charset = clampInt(w.value, 0, 255);
            return true;
        case Kw::FontCodePage:
            if (s.dest == Dest::FontTable) pendingFont_.codePage = clampInt(w.value, 0, 65535);
            return true;
        default: return false;
    }
}

// The colour table.
bool Parser::colourTableWord(const Word& w) {
    GroupState& s = state();
    switch (w.info.kw) {
        case Kw::ColorTable:
            if (s.dest == Dest::Skip) return true;
            s.dest = Dest::ColorTable;
            colors_.clear();
            colorStarted_ = false;
            pendingColor_ = {};
            ++tableVersion_;
            return true;
        case Kw::Red:
        case Kw::Green:
        case Kw::Blue:
            if (s.dest != Dest::ColorTable) return true;
            {
                const auto component = static_cast<std::uint8_t>(clampInt(w.value, 0, 255));
                if (w.info.kw == Kw::Red)
                    pendingColor_.r = component;
                else if (w.info.kw == Kw::Green)
                    pendingColor_.g = component;
                else
                    pendingColor_.b = component;
                colorStarted_ = true;
            }
            return true;
        default: return false;
    }
}

// How the characters look.
bool Parser::characterWord(const Word& w) {
    GroupState& s = state();
    RawFormat& ch = s.chars;
    switch (w.info.kw) {
        case Kw::Bold: ch.bold = w.on(); return true;
        case Kw::Italic: ch.italic = w.on(); return true;
        case Kw::Underline: ch.underline = w.on(); return true;
        case Kw::UnderlineNone: ch.underline = false; return true;
        case Kw::Hidden: ch.hidden = w.on(); return true;
        case Kw::FontSize:
            ch.halfPoints = w.hasParam ? clampInt(w.value, kMinHalfPoints, kMaxHalfPoints) : 24;
            return true;
        case Kw::Foreground: ch.foreground = clampInt(w.value, 0, kMaxParam); return true;
        case Kw::Background: ch.background = clampInt(w.value, 0, kMaxParam); return true;
        case Kw::Plain: ch = RawFormat{}; return true;
        default: return false;
    }
}

// Paragraph, line and cell ends, special characters, and how paragraphs are laid out.
bool Parser::paragraphWord(const Word& w) {
    GroupState& s = state();
    switch (w.info.kw) {
        case Kw::Par: endParagraph(); return true;
        case Kw::Line: emitCodePoint(U'\n'); return true;
        case Kw::Tab: emitCodePoint(U'\t'); return true;
        case Kw::Cell: endCell(); return true;
        case Kw::Row: endRow(); return true;
        case Kw::NestedCell: endParagraph(); return true;
        case Kw::NestedRow:
        case Kw::Sect:
            // A section end closes the paragraph in progress, but an empty one (the usual
            // case after the last cell of a table inside a cell) is not a paragraph of its own.
            if (doc_.hasOpenRuns()) endParagraph();
            return true;
        case Kw::Special: emitCodePoint(w.info.ch); return true;
        case Kw::AlignLeft: s.para.align = Align::Left; return true;
        case Kw::AlignCenter: s.para.align = Align::Center; return true;
        case Kw::AlignRight: s.para.align = Align::Right; return true;
        case Kw::AlignJustify: s.para.align = Align::Justify; return true;
        case Kw::LeftIndent: s.para.leftIndent = clampInt(w.value, -kMaxIndent, kMaxIndent); return true;
        case Kw::RightIndent: s.para.rightIndent = clampInt(w.value, -kMaxIndent, kMaxIndent); return true;
        case Kw::FirstIndent: s.para.firstIndent = clampInt(w.value, -kMaxIndent, kMaxIndent); return true;
        case Kw::Pard:
            s.para = ParagraphFormat{};
            s.extras = ParagraphExtras{};
            return true;
        case Kw::InTable: s.extras.inTable = true; return true;
        default: return false;
    }
}

// Pictures that stand in the text.
bool Parser::pictureWord(const Word& w) {
    GroupState& s = state();
    switch (w.info.kw) {
        case Kw::Picture:
            // Only a picture that stands in the text is shown; one inside a skipped group
            // (a shape's fill, a header) is not, and a picture inside a picture is ignored.
            if (parentDest() != Dest::Text || picture_) {
                s.dest = Dest::Skip;
                return true;
            }
            s.dest = Dest::Picture;
            picture_.emplace();
            pictureDepth_ = depth_;
            return true;
        case Kw::PictureKind:
            if (s.dest != Dest::Picture || !picture_) return true;
            picture_->kind = w.info.ch == 1   ? Picture::Kind::Png
                             : w.info.ch == 2 ? Picture::Kind::Jpeg
                                              : Picture::Kind::Other;
            picture_->known = true;
            return true;
        case Kw::PicWidth:
        case Kw::PicHeight:
        case Kw::PicGoalWidth:
        case Kw::PicGoalHeight:
        case Kw::PicScaleX:
        case Kw::PicScaleY:
            if (s.dest != Dest::Picture || !picture_) return true;
            pictureSize(w.info.kw, clampInt(w.value, 0, kMaxPictureMeasure));
            return true;
        default: return false;
    }
}

// Drawings: only the text of their text boxes is shown.
bool Parser::shapeWord(const Word& w) {
    GroupState& s = state();
    switch (w.info.kw) {
        case Kw::ShapeGroup:
            // A drawing shows nothing of its own, but its text box is text of the document.
            s.dest = parentDest() == Dest::Text || parentDest() == Dest::Shape ? Dest::Shape : Dest::Skip;
            return true;
        case Kw::ShapeText:
            if (parentDest() != Dest::Shape || textBoxDepth_ != 0) {
                s.dest = Dest::Skip;
                return true;
            }
            // The box's text stands in paragraphs of its own.
            if (doc_.hasOpenRuns()) endParagraphWith(lastTextPara_, lastTextExtras_);
            s.dest = Dest::Text;
            s.para = ParagraphFormat{};
            s.extras = ParagraphExtras{};
            textBoxDepth_ = depth_;
            return true;
        case Kw::ShapePicture:
            // The picture of a drawing, written for readers that know pictures; the
            // \nonshppict group beside it repeats it for older ones and is skipped.
            s.dest = parentDest() == Dest::Text ? Dest::Text : Dest::Skip;
            return true;
        default: return false;
    }
}

// Old-style numbered and bulleted paragraphs (\pn) and the list texts writers give.
bool Parser::listWord(const Word& w) {
    GroupState& s = state();
    switch (w.info.kw) {
        case Kw::NumberingGroup:
            if (parentDest() != Dest::Text) {
                s.dest = Dest::Skip;
                return true;
            }
            s.dest = Dest::Numbering;
            pendingNumbering_ = Numbering{};
            numberFont_ = -1;
            return true;
        case Kw::NumberBefore:
        case Kw::NumberAfter:
            if (parentDest() != Dest::Numbering) {
                s.dest = Dest::Skip;
                return true;
            }
            s.dest = w.info.kw == Kw::NumberBefore ? Dest::NumberBefore : Dest::NumberAfter;
            return true;
        case Kw::NumberStyle:
            if (s.dest == Dest::Numbering) pendingNumbering_.kind = static_cast<NumberKind>(w.info.ch);
            return true;
        case Kw::NumberStart:
            if (s.dest == Dest::Numbering) pendingNumbering_.start = clampInt(w.value, 0, 32767);
            return true;
        case Kw::NumberFont:
            if (s.dest == Dest::Numbering) numberFont_ = clampInt(w.value, 0, kMaxParam);
            return true;
        case Kw::ListText:
            // The writer gave the paragraph's number or bullet as text: it is shown as
            // such, and no number is made up for the paragraph.
            if (s.dest == Dest::Text) listTextSeen_ = true;
            return true;
        default: return false;
    }
}

void Parser::handleWord(const KwInfo& info, bool hasParam, long long value) {
    const Word w{info, hasParam, value};
    if (documentWord(w) || fontTableWord(w) || colourTableWord(w) || characterWord(w) || paragraphWord(w) ||
        pictureWord(w) || shapeWord(w) || listWord(w))
        return;
    tableWord(info, value);
}

void Parser::pictureSize(Kw kw, int value) {
    PictureState& p = *picture_;
    switch (kw) {
        case Kw::PicWidth: p.width = value; break;
        case Kw::PicHeight: p.height = value; break;
        case Kw::PicGoalWidth: p.goalWidth = value; break;
        case Kw::PicGoalHeight: p.goalHeight = value; break;
        case Kw::PicScaleX: p.scaleX = value; break;
        case Kw::PicScaleY: p.scaleY = value; break;
        default: break;
    }
}

// The picture's group has closed: the picture takes its place in the text, with the size
// the file gives it on the page.
void Parser::finishPicture() {
    PictureState p = std::move(*picture_);
    picture_.reset();
    pictureDepth_ = 0;
    if (state().dest != Dest::Text) return;
    Picture picture;
    picture.kind = p.known ? p.kind : Picture::Kind::Other;
    if (picture.kind != Picture::Kind::Other) picture.data = std::move(p.data);
    // The goal size is in twips; without it, \picw and \pich are pixels for bitmaps and
    // hundredths of a millimetre for drawings.
    const auto twips = [&](int goal, int natural) -> long long {
        if (goal > 0) return goal;
        if (picture.kind != Picture::Kind::Other) return static_cast<long long>(natural) * 15;
        return static_cast<long long>(natural) * 1440 / 2540;
    };
    const auto scaled = [](long long size, int scale) {
        return static_cast<int>(
            std::min<long long>(size * (scale > 0 ? scale : 100) / 100, kMaxPictureMeasure));
    };
    picture.widthTwips = scaled(twips(p.goalWidth, p.width), p.scaleX);
    picture.heightTwips = scaled(twips(p.goalHeight, p.height), p.scaleY);
    startParagraphText();
    doc_.appendPicture(std::move(picture), formatIndex(state().chars));
    lastTextPara_ = state().para;
    lastTextExtras_ = state().extras;
}

// A character of a picture's hexadecimal data; blanks and line ends between the digits
// mean nothing.
void Parser::pictureHex(char32_t cp) {
    PictureState& p = *picture_;
    if (!p.known || cp > 0x7F) return;
    const int digit = hexValue(static_cast<unsigned char>(cp));
    if (digit < 0) return;
    if (p.pendingNibble < 0) {
        p.pendingNibble = digit;
    } else if (p.data.size() < kMaxTextBytes) {
        p.data.push_back(static_cast<char>(p.pendingNibble << 4 | digit));
        p.pendingNibble = -1;
    }
}

}  // namespace motavia::rtf::detail
