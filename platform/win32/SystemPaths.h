#pragma once

#include <string>

// Paths as the system's wide calls take them. The program's paths are texts
// of the system's code page, as ever; the wide calls read them as the "A"
// calls would, without the "A" calls' limit of MAX_PATH characters.

// path in UTF-16. A path whose whole form is too long for the plain form
// (MAX_PATH less the twelve characters a folder keeps for a file's short
// name) is given whole with the prefix "\\?\" ("\\?\UNC\" on a network),
// which takes paths up to the system's own limit of 32767 characters; a
// path with a prefix already stays as it is. A path longer than the limit
// is given as the empty path, which names no file.
std::wstring SystemPath(const std::string& path);

// A text of the system's code page in UTF-16.
std::wstring WideText(const std::string& text);

// A text of the system in the system's code page.
std::string CodePageText(const std::wstring& text);
