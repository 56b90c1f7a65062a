#pragma once

#include <string>
#include <string_view>

// Paths as the system's wide calls take them. The program's paths are UTF-8
// (Unicode.h), whatever the code page, so that every name the system can
// hold can be used; the system takes them in UTF-16.

// path in UTF-16. A path whose whole form is too long for the plain form
// (MAX_PATH less the twelve characters a folder keeps for a file's short
// name) is given whole with the prefix "\\?\" ("\\?\UNC\" on a network),
// which takes paths up to the system's own limit of 32767 characters; a
// path with a prefix already stays as it is. A path longer than the limit
// is given as the empty path, which names no file.
std::wstring SystemPath(const std::string& path);

// A path in UTF-16, as it stands.
std::wstring WidePath(const std::string& path);

// A path the system gives in UTF-16, as the program keeps it.
std::string PathFromWide(std::wstring_view path);
