// The 8-bit code pages that rich-text files are written in: Windows code
// pages (Western 1252, Central European 1250, Cyrillic 1251, Greek 1253...),
// Mac Roman, the old DOS pages, and the double-byte Asian pages (Japanese 932,
// Simplified Chinese 936, Korean 949, Traditional Chinese 950).
//
// Windows-1252 is decoded by the program's own table (text_codec.h); every
// other page goes through the system's iconv. A code page the system does not
// know is read as Windows-1252, so text always comes out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace motavia::codepage {

// Code page numbers with a meaning of their own besides the Windows ones.
inline constexpr int kWindowsWestern = 1252;
inline constexpr int kMacRoman = 10000;
inline constexpr int kDosUs = 437;
inline constexpr int kDosMultilingual = 850;
// Not a code page: the Symbol font's own set of signs (a font charset of 2).
inline constexpr int kSymbol = 42;

// The code page of an RTF font charset (\fcharsetN). Charset 0 (ANSI) gives
// 1252, 77 Mac Roman, 2 the Symbol set; 1 (default) and charsets that name no
// code page give nullopt: the document's code page then applies.
std::optional<int> forCharset(int charset);

// True for the double-byte pages (932, 936, 949, 950, 1361), where some bytes
// start a two-byte character.
bool isDoubleByte(int codePage);

// True when `byte` starts a two-byte character in a double-byte page; false
// for every byte of a single-byte page.
bool isLeadByte(int codePage, unsigned char byte);

// Decodes one character of a code page: one byte, or for a double-byte page a
// lead byte and its trail byte (`bytes` holds one or two bytes). Gives the
// character, or U+FFFD when the bytes name none in that page (a lone lead
// byte, a byte the page leaves undefined). Never fails: a page the system
// cannot convert is read as Windows-1252.
char32_t decode(int codePage, std::string_view bytes);

// The Unicode character that a byte of the Symbol font shows ("\'b7" in Symbol
// is the bullet U+2022, Greek letters are Greek letters); U+FFFD for bytes
// that show nothing.
char32_t fromSymbol(unsigned char byte);

// Decodes a whole string of one code page to UTF-8 (for tests and tools).
std::string toUtf8(int codePage, std::string_view bytes);

}  // namespace motavia::codepage
