#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 and UTF-16, written once for every system: the terminal's escaping,
// Qt's strings, and on Windows the program's paths, which are UTF-8 inside
// the program and UTF-16 at the system.

// The length of the UTF-8 character that starts at text[i], and its code
// point in code; 0 when no character starts there: a byte that leads none,
// a sequence cut short, an overlong form, a surrogate or a code point past
// U+10FFFF.
std::size_t Utf8CharAt(std::string_view text, std::size_t i, char32_t& code);

// The character at text[i] as a path holds it: a UTF-8 character, a lone
// surrogate in its three bytes (below), or U+FFFD for a byte that starts
// neither. Its length, at least 1, and its code point in code.
std::size_t PathCharAt(std::string_view text, std::size_t i, char32_t& code);

// Appends code point code in UTF-8; a lone surrogate gets the three bytes
// its value would have (the form in which a path keeps one, below).
void AppendUtf8(std::string& text, char32_t code);

// UTF-16 text in UTF-8. Windows file names may hold a surrogate without its
// partner: it is kept in its three bytes, so that the name comes back whole
// from Utf8ToUtf16 (the form known as WTF-8).
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-8 text, as Utf16ToUtf8 makes it, in UTF-16. A byte that starts no
// character stands for U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// The text with every byte that starts no UTF-8 character, lone surrogates
// included, replaced by U+FFFD: text that any reader of UTF-8 takes.
std::string ValidUtf8(std::string_view text);
