// Character encodings the program meets: UTF-8, which every string in memory
// uses, and Windows-1252, the one byte per character encoding of the files on
// disk and of the bytes written in RTF documents.
//
// Malformed UTF-8 has one meaning everywhere: a byte that does not start a
// complete, shortest-form sequence of a Unicode scalar value is one malformed
// character on its own, and the next character starts at the byte after it.
// Bad lead bytes, missing or wrong continuation bytes, overlong forms,
// surrogates and values past U+10FFFF are all malformed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace motavia::codec {

// U+FFFD, the character that stands for one that cannot be shown or written.
inline constexpr char32_t kReplacement = 0xFFFD;

// --- Windows-1252

// The character of a Windows-1252 byte. Every byte has one: the five bytes the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the control
// character of the same value, as Windows itself does, so any byte string
// survives a round trip.
char32_t fromCp1252(unsigned char byte);

// The Windows-1252 byte of a character; nullopt when it has none.
std::optional<unsigned char> toCp1252(char32_t cp);

// Windows-1252 bytes to UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252; nullopt when a character has no Windows-1252 byte or
// the UTF-8 is malformed.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);

// --- UTF-8

// Decodes the character that starts at `pos` and moves `pos` past it. A
// malformed character gives nullopt and moves `pos` one byte on, so a loop
// over a text always ends and picks up again at the next byte. At or past the
// end, gives nullopt and leaves `pos` alone.
std::optional<char32_t> nextCodePoint(std::string_view utf8, std::size_t& pos);

// Appends one character as UTF-8. A value that is no Unicode scalar value (a
// surrogate, or past U+10FFFF) is written as U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

// The number of characters, each malformed byte counting as one.
std::size_t charCount(std::string_view utf8);

// Where the character that ends just before `end` starts, for stepping
// backwards through a text: when `end` is where a character starts (or the end
// of the text), the answer is where reading forwards from the start finds the
// character before it, malformed text included. 0 when `end` is 0.
std::size_t previousCharStart(std::string_view utf8, std::size_t end);

}  // namespace motavia::codec
