#include "platform/code_pages.h"

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/text_codec.h"

namespace motavia::codepage {

namespace {

using codec::kReplacement;

// What iconv_open and iconv give back when they fail.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
constexpr std::size_t kIconvFailed = static_cast<std::size_t>(-1);

// Code page numbers are 16-bit; anything outside is read as Windows-1252
// without asking iconv or remembering the number.
constexpr int kLastCodePage = 0xFFFF;

// --- Symbol font

// The signs of the Symbol font from 0x20 on. The letters are Greek at the
// places of the Latin letters that sound alike; digits and most punctuation
// keep their places; the upper half holds arrows, card suits, mathematical
// signs and the pieces of tall brackets. 0 marks a byte that shows nothing.
constexpr std::array<char32_t, 224> kSymbolSigns{
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,  // 0x20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,  //
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  //
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,  // 0x40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,  //
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,  // 0x50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,  //
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,  // 0x60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,  //
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,  // 0x70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,       //
    0,      0,      0,      0,      0,      0,      0,      0,       // 0x80
    0,      0,      0,      0,      0,      0,      0,      0,       //
    0,      0,      0,      0,      0,      0,      0,      0,       // 0x90
    0,      0,      0,      0,      0,      0,      0,      0,       //
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,  // 0xA0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,  //
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,  // 0xB0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,  //
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,  // 0xC0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,  //
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,  // 0xD0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,  //
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,  // 0xE0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,  //
    0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,  // 0xF0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,       //
};

// --- iconv names

// The name iconv knows a code page by. Most Windows and DOS pages are "CP"
// and the number; the Mac pages, the ISO and KOI8 pages and the EBCDIC pages
// that Windows numbers from 20000 have names of their own.
std::string iconvName(int codePage) {
    switch (codePage) {
        case 37: return "IBM037";
        case 1361: return "JOHAB";
        case kMacRoman: return "MACINTOSH";
        case 10007: return "CP10007";  // Mac Cyrillic ("MAC-CYRILLIC" is the Ukrainian set in glibc)
        case 10017: return "MACUKRAINIAN";
        case 10029: return "MAC-CENTRALEUROPE";
        case 10079: return "MAC-IS";
        case 20127: return "ASCII";
        case 20866: return "KOI8-R";
        case 21866: return "KOI8-U";
        case 28603: return "ISO-8859-13";
        case 28605: return "ISO-8859-15";
        case 20273:
        case 20277:
        case 20278:
        case 20280:
        case 20284:
        case 20285:
        case 20290:
        case 20297:
        case 20420:
        case 20423:
        case 20424:
        case 20871: return "IBM" + std::to_string(codePage - 20000);
        default: break;
    }
    if (codePage >= 28591 && codePage <= 28599) return "ISO-8859-" + std::to_string(codePage - 28590);
    return "CP" + std::to_string(codePage);
}

// Runs `count` bytes (at most 4) through the converter from its initial state
// and gives the one character they make. Nullopt when iconv rejects the bytes
// (EILSEQ), finds them cut short (EINVAL), or they make no character or more
// than one.
std::optional<char32_t> convertOne(iconv_t converter, const char* bytes, std::size_t count) {
    std::array<char, 4> in{};
    if (count == 0 || count > in.size()) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) in[i] = bytes[i];
    // Room for several characters, so that a byte iconv turns into more than
    // one is seen as such instead of stopping at E2BIG.
    std::array<char, 32> out{};
    char* inPtr = in.data();
    std::size_t inLeft = count;
    char* outPtr = out.data();
    std::size_t outLeft = out.size();

    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == kIconvFailed || inLeft != 0) {
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        return std::nullopt;
    }
    // The Hebrew and Vietnamese pages hold a letter back to see whether a
    // combining mark follows; this lets it out.
    if (iconv(converter, nullptr, nullptr, &outPtr, &outLeft) == kIconvFailed) {
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        return std::nullopt;
    }
    if (out.size() - outLeft != 4) return std::nullopt;

    // UTF-32LE: least significant byte first, whatever this machine's order.
    char32_t cp = 0;
    for (std::size_t i = 4; i-- > 0;) cp = (cp << 8) | static_cast<unsigned char>(out[i]);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return cp;
}

// --- Pages

// Everything decoding needs for one code page. Built once, never freed, so a
// reference to it stays good for the life of the program.
struct Page {
    // The character of every single byte; U+FFFD for lead bytes and for bytes
    // the page leaves undefined.
    std::array<char32_t, 256> single{};
    // Set for a double-byte page iconv can convert: bytes that start a pair,
    // and the converter the pairs go through (one at a time, from its initial
    // state, under `pairMutex`).
    std::array<bool, 256> lead{};
    iconv_t pairConverter = kNoConverter;
    std::mutex pairMutex;

    bool startsPair(unsigned char byte) const { return pairConverter != kNoConverter && lead[byte]; }

    std::optional<char32_t> pair(char leadByte, char trailByte) {
        const std::array<char, 2> bytes{leadByte, trailByte};
        const std::lock_guard lock(pairMutex);
        return convertOne(pairConverter, bytes.data(), bytes.size());
    }
};

std::unique_ptr<Page> windowsWesternPage() {
    auto page = std::make_unique<Page>();
    for (std::size_t b = 0; b < page->single.size(); ++b)
        page->single[b] = codec::fromCp1252(static_cast<unsigned char>(b));
    return page;
}

std::unique_ptr<Page> symbolPage() {
    auto page = std::make_unique<Page>();
    for (std::size_t b = 0; b < page->single.size(); ++b)
        page->single[b] = fromSymbol(static_cast<unsigned char>(b));
    return page;
}

// The page as iconv reads it; nullptr when iconv does not know it.
std::unique_ptr<Page> iconvPage(int codePage) {
    const iconv_t converter = iconv_open("UTF-32LE", iconvName(codePage).c_str());
    if (converter == kNoConverter) return nullptr;

    auto page = std::make_unique<Page>();
    const bool doubleByte = isDoubleByte(codePage);
    for (std::size_t b = 0; b < page->single.size(); ++b) {
        const auto byte = static_cast<unsigned char>(b);
        page->lead[b] = doubleByte && isLeadByte(codePage, byte);
        if (page->lead[b]) {
            page->single[b] = kReplacement;
            continue;
        }
        const char c = static_cast<char>(byte);
        page->single[b] = convertOne(converter, &c, 1).value_or(kReplacement);
    }
    // Pages built on ASCII keep the ASCII bytes as they are, even where iconv
    // reads one otherwise (the Korean Johab page makes the backslash a won
    // sign). EBCDIC pages, where 'A' is not 0x41, are left as iconv reads them.
    if (page->single[0x41] == U'A')
        for (std::size_t b = 0; b < 0x80; ++b) page->single[b] = static_cast<char32_t>(b);

    if (doubleByte)
        page->pairConverter = converter;
    else
        iconv_close(converter);
    return page;
}

// Every page built so far, by number. Pages iconv does not know all point to
// the one Windows-1252 page.
class Pages {
public:
    Page& find(int codePage) {
        const std::lock_guard lock(mutex_);
        if (const auto it = byNumber_.find(codePage); it != byNumber_.end()) return *it->second;
        Page& page = build(codePage);
        byNumber_.emplace(codePage, &page);
        return page;
    }

    Page& windowsWestern() {
        const std::lock_guard lock(mutex_);
        return western();
    }

private:
    Page& western() {
        if (!western_) western_ = keep(windowsWesternPage());
        return *western_;
    }

    Page& build(int codePage) {
        if (codePage == kWindowsWestern) return western();
        if (codePage == kSymbol) return *keep(symbolPage());
        if (auto page = iconvPage(codePage)) return *keep(std::move(page));
        return western();
    }

    Page* keep(std::unique_ptr<Page> page) {
        owned_.push_back(std::move(page));
        return owned_.back().get();
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<Page>> owned_;
    std::unordered_map<int, Page*> byNumber_;
    Page* western_ = nullptr;
};

// Never destroyed: a decode from another static object's destructor, or a
// page a thread still holds, must not find the pages gone.
Pages& pages() {
    static Pages* const all = new Pages;
    return *all;
}

// The page of a number. Text is decoded a byte at a time, nearly always in one
// page, so each thread keeps the last page it used and skips the lock.
Page& pageFor(int codePage) {
    thread_local int lastNumber = 0;
    thread_local Page* lastPage = nullptr;
    if (lastPage != nullptr && lastNumber == codePage) return *lastPage;

    Page& page =
        (codePage < 1 || codePage > kLastCodePage) ? pages().windowsWestern() : pages().find(codePage);
    lastNumber = codePage;
    lastPage = &page;
    return page;
}

}  // namespace

std::optional<int> forCharset(int charset) {
    switch (charset) {
        case 0: return kWindowsWestern;
        case 2: return kSymbol;
        case 77: return kMacRoman;
        case 78: return 10001;  // Mac Japanese
        case 128: return 932;
        case 129: return 949;
        case 130: return 1361;
        case 134: return 936;
        case 136: return 950;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        case 254: return kDosUs;
        case 255: return kDosMultilingual;
        default: return std::nullopt;
    }
}

bool isDoubleByte(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

bool isLeadByte(int codePage, unsigned char byte) {
    switch (codePage) {
        case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        case 936:
        case 949:
        case 950: return byte >= 0x81 && byte <= 0xFE;
        case 1361:
            return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xDE) ||
                   (byte >= 0xE0 && byte <= 0xF9);
        default: return false;
    }
}

// Reads the character that starts at the first byte; bytes after it are not
// looked at.
char32_t decode(int codePage, std::string_view bytes) {
    if (bytes.empty()) return kReplacement;
    Page& page = pageFor(codePage);
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (!page.startsPair(first)) return page.single[first];
    if (bytes.size() < 2) return kReplacement;
    return page.pair(bytes[0], bytes[1]).value_or(kReplacement);
}

char32_t fromSymbol(unsigned char byte) {
    if (byte < 0x20) return kReplacement;
    const char32_t sign = kSymbolSigns[static_cast<std::size_t>(byte - 0x20)];
    return sign == 0 ? kReplacement : sign;
}

std::string toUtf8(int codePage, std::string_view bytes) {
    Page& page = pageFor(codePage);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!page.startsPair(byte)) {
            codec::appendUtf8(out, page.single[byte]);
            ++i;
        } else if (i + 1 == bytes.size()) {
            codec::appendUtf8(out, kReplacement);  // lead byte cut off by the end
            ++i;
        } else if (const auto cp = page.pair(bytes[i], bytes[i + 1])) {
            codec::appendUtf8(out, *cp);
            i += 2;
        } else {
            // A pair no character has. An ASCII byte after the lead byte is
            // read again on its own, so a bad lead byte does not swallow the
            // letter, space or line end that follows it.
            codec::appendUtf8(out, kReplacement);
            i += static_cast<unsigned char>(bytes[i + 1]) < 0x80 ? std::size_t{1} : std::size_t{2};
        }
    }
    return out;
}

}  // namespace motavia::codepage
