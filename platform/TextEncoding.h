#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the program's 8-bit texts are encoded, and the crossings between the
// system's code page and UTF-8.

// True where 8-bit texts are UTF-8: the character set of the user's locale,
// as the environment names it, whatever the program's own locale is.
bool SystemIsUtf8();

// True where the windows show the program's 8-bit texts as UTF-8 (Linux,
// where every text crosses into the desktop's strings as UTF-8); false where
// they show them in the code page, a character a byte (Windows).
bool WindowTextIsUtf8();

// True where the program keeps paths in UTF-8 whatever the code page (on
// Windows, so that every name the system can hold can be used: see
// Unicode.h); elsewhere paths are the system's own bytes, as every other
// text is.
bool PathsAreUtf8();

// A text of the system's code page (an option the user typed, the locale's
// date) in UTF-8. Where the system's texts are its bytes (Linux) they pass
// unchanged.
std::string SystemTextToUtf8(std::string_view text);

// A UTF-8 text in the system's code page, exactly; nothing when a character
// has no place there (the system would put "?" or a look-alike in its place).
std::optional<std::string> Utf8InCodePage(std::string_view text);

// A UTF-8 text in the system's code page, each character the code page
// cannot hold written as standIn gives it.
std::string Utf8ToCodePage(std::string_view text, std::string (*standIn)(char32_t));
