#pragma once

#include <cstddef>
#include <string_view>

// The length of the UTF-8 character that starts at text[i], and its code
// point in code; 0 when no character starts there: a byte that leads none,
// a sequence cut short, an overlong form, a surrogate or a code point past
// U+10FFFF.
std::size_t Utf8CharAt(std::string_view text, std::size_t i, char32_t& code);
