// Reading RTF bytes: groups, control words and symbols, and text in the
// code page of its font.
#include "platform/rtf_parser.h"

#include "platform/text_codec.h"

namespace motavia::rtf::detail {

void Parser::run() {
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
                if (leadByte_ != 0 && c >= 0x40) {
                    textByte(c);  // the second byte of a two-byte character, whatever it looks like
                } else if (isPlainAscii(c)) {
                    plainText();
                } else if (c == '\t') {
                    emitCodePoint(U'\t');
                } else if (c >= 0x80) {
                    textByte(c);
                } else if (c >= 0x20) {
                    emitCodePoint(c);
                }
                break;  // other control bytes (NUL...) are dropped
        }
    }
    flushPending();
    if (doc_.hasOpenRuns()) endParagraphWith(lastTextPara_, lastTextExtras_);
    closeTable();
}

// Printable ASCII that is neither a brace nor a backslash stands for itself.
bool Parser::isPlainAscii(unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '\\' && c != '{' && c != '}';
}

// The byte just read is plain ASCII: when it is shown as text, it goes in together with
// the plain ASCII bytes that follow it.
void Parser::plainText() {
    flushPending();
    const GroupState& s = state();
    if (s.dest != Dest::Text || s.chars.hidden) {
        emitCodePoint(static_cast<unsigned char>(in_[pos_ - 1]));
        return;
    }
    const std::size_t start = pos_ - 1;
    while (pos_ < in_.size() && isPlainAscii(static_cast<unsigned char>(in_[pos_]))) ++pos_;
    appendText(in_.substr(start, pos_ - start));
}

void Parser::openGroup() {
    fallbackLeft_ = 0;
    flushPending();
    ++depth_;
    if (stack_.size() <= kMaxStoredDepth) stack_.push_back(stack_.back());
}

void Parser::closeGroup() {
    fallbackLeft_ = 0;
    flushPending();
    const Dest closing = state().dest;
    if (closing == Dest::FontTable) commitFont();
    if (closing == Dest::ColorTable && colorStarted_) commitColor();
    // A text box ends its last paragraph: what follows the box is not part of it.
    if (depth_ == textBoxDepth_) {
        if (doc_.hasOpenRuns()) endParagraph();
        textBoxDepth_ = 0;
    }
    if (depth_ > 0) --depth_;
    if (stack_.size() > depth_ + 1) stack_.pop_back();
    if (depth_ == 0) done_ = true;  // the document group is closed: anything after it is ignored
    // The picture's group is over: it goes into the text where the group stood.
    if (picture_ && depth_ < pictureDepth_) finishPicture();
    // The numbering group is over: what it said holds for the paragraph around it.
    if (closing == Dest::Numbering && state().dest == Dest::Text)
        state().extras.numbering = pendingNumbering_;
}

// The code page in which the 8-bit bytes of the current group are to be read.
int Parser::codePage() const {
    const GroupState& s = stack_.back();
    if (s.dest == Dest::FontTable)
        return pendingFont_.codePage.value_or(pendingFont_.charset ? fontCodePage(pendingFont_)
                                                                   : documentCodePage_);
    int number = s.chars.font >= 0 ? s.chars.font : defaultFont_;
    if ((s.dest == Dest::NumberBefore || s.dest == Dest::NumberAfter) && numberFont_ >= 0)
        number = numberFont_;
    if (number >= 0) {
        if (const auto it = fonts_.find(number); it != fonts_.end()) return fontCodePage(it->second);
    }
    return documentCodePage_;
}

// What the bytes of a font mean: the Symbol font's own signs, the code page the font
// names, the one its charset stands for, or else the document's.
int Parser::fontCodePage(const FontEntry& font) const {
    if (isSymbolFont(font.name)) return codepage::kSymbol;
    if (font.codePage && *font.codePage > 0) return *font.codePage;
    if (!font.charset) return documentCodePage_;
    // In a Mac document, "ANSI" fonts are written in the Mac's own code page.
    if (*font.charset == 0 && documentCodePage_ == codepage::kMacRoman) return documentCodePage_;
    const std::optional<int> page = codepage::forCharset(*font.charset);
    if (!page) return documentCodePage_;
    // Other symbol fonts (their signs have no letters of their own) keep their bytes.
    if (*page == codepage::kSymbol) return codepage::kWindowsWestern;
    return *page;
}

bool Parser::isSymbolFont(std::string_view name) {
    constexpr std::string_view kSymbolName = "symbol";
    return name.size() == kSymbolName.size() &&
           std::equal(name.begin(), name.end(), kSymbolName.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

// An 8-bit byte of text, written as is or as \'xx: decoded by the code page in force,
// two bytes at a time for the lead bytes of a double-byte page.
void Parser::textByte(unsigned char byte) {
    const int page = codePage();
    if (leadByte_ != 0) {
        const char pair[2] = {static_cast<char>(leadByte_), static_cast<char>(byte)};
        const int leadPage = leadPage_;
        leadByte_ = 0;
        emitCodePoint(codepage::decode(leadPage, std::string_view(pair, 2)));
        return;
    }
    if (page == codepage::kWindowsWestern) {
        emitCodePoint(codec::fromCp1252(byte));
        return;
    }
    if (codepage::isLeadByte(page, byte)) {
        flushHighSurrogate();
        leadByte_ = byte;
        leadPage_ = page;
        return;
    }
    const char single = static_cast<char>(byte);
    const char32_t cp = codepage::decode(page, std::string_view(&single, 1));
    // A sign of the Symbol font is shown in the text's usual font, as the character it is.
    if (page == codepage::kSymbol && cp != codec::kReplacement) {
        symbolSign_ = true;
        emitCodePoint(cp);
        symbolSign_ = false;
        return;
    }
    emitCodePoint(cp);
}

// Ends what is waiting for more: a lone lead byte shows as U+FFFD, and so does a lone
// high surrogate.
void Parser::flushPending() {
    flushLeadByte();
    flushHighSurrogate();
}

void Parser::flushLeadByte() {
    if (leadByte_ == 0) return;
    leadByte_ = 0;
    emitCodePoint(codec::kReplacement);
}

// Returns true when the character just read is one of the fallback characters that follow
// a \u and must be dropped.
bool Parser::consumeFallback() {
    if (fallbackLeft_ == 0) return false;
    --fallbackLeft_;
    return true;
}

void Parser::controlSequence() {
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
        textByte(static_cast<unsigned char>(value));
        return;
    }
    flushPending();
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

void Parser::controlWord() {
    flushLeadByte();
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
        // Raw bytes follow, whatever the destination: step over them in one go. In a
        // picture they are the picture.
        const auto remaining = static_cast<long long>(in_.size() - pos_);
        const auto count = static_cast<std::size_t>(std::clamp(value, 0LL, remaining));
        if (picture_ && state().dest == Dest::Picture && picture_->known) {
            picture_->data.append(in_.substr(pos_, count));
            picture_->pendingNibble = -1;
        }
        pos_ += count;
    }
    if (consumeFallback() || found == table.end() || isBinary) return;
    handleWord(found->second, hasParam, value);
}

// \uN: N is a signed 16-bit UTF-16 unit; characters beyond the BMP come as a surrogate pair.
void Parser::unicodeChar(long long value) {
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

void Parser::flushHighSurrogate() {
    if (highSurrogate_ == 0) return;
    highSurrogate_ = 0;
    emitCodePoint(codec::kReplacement);
}

void Parser::emitCodePoint(char32_t cp) {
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
        case Dest::Picture:
            if (picture_) pictureHex(cp);
            return;
        case Dest::NumberBefore:
        case Dest::NumberAfter: {
            std::string& text =
                s.dest == Dest::NumberBefore ? pendingNumbering_.before : pendingNumbering_.after;
            if (cp >= 0x20 && text.size() < kMaxNumberTextBytes) codec::appendUtf8(text, cp);
            return;
        }
        case Dest::Shape:
        case Dest::Numbering: return;
        case Dest::Text: break;
    }
    if (s.chars.hidden) return;
    if (cp < 0x20 && cp != U'\t' && cp != U'\n') return;
    std::string utf8;
    codec::appendUtf8(utf8, cp);
    appendText(utf8);
}

void Parser::appendText(std::string_view utf8) {
    if (!doc_.hasOpenRuns()) startParagraphText();
    const GroupState& s = state();
    RawFormat raw = s.chars;
    if (symbolSign_) raw.font = kNoFont;
    // Most text has the format of the text before it: that is checked first.
    if (!lastValid_ || lastVersion_ != tableVersion_ || !(lastRaw_ == raw)) {
        lastIndex_ = formatIndex(raw);
        lastRaw_ = raw;
        lastVersion_ = tableVersion_;
        lastValid_ = true;
    }
    doc_.appendText(utf8, lastIndex_);
    lastTextPara_ = s.para;
    lastTextExtras_ = s.extras;
}

}  // namespace motavia::rtf::detail
