#pragma once

#include <string>
#include <string_view>

// The path a playlist location names: a "file:" URI (in any letter case)
// percent-decoded to this system's path, a drive letter's path without the
// slash before it ("file:///C:/Music/x.mp3" gives "C:/Music/x.mp3", with "\"
// for "/" on Windows) and a server's name as a share ("file://server/x"
// gives "//server/x"); anything else as it is.
std::string LocationPath(std::string_view location);
