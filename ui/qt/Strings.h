#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QUrl>

// The program's texts are 8-bit strings in the system's encoding (UTF-8 on
// Linux); these two carry them into Qt's strings and back. The other
// crossings carry no text of the user's: Latin1 (LayoutWidgets.h) the
// program's own ASCII captions and names, the drop's file URLs their
// percent-encoded bytes (M3ucode.cpp), and the display platform Qt's notes
// to the error output (DisplayPlatform.cpp).
// A byte that is not part of valid UTF-8 becomes a lone surrogate U+DC80 to
// U+DCFF and turns back into the same byte, so every byte sequence that names
// a file survives a trip through the fields: ToStd(ToQt(s)) == s.
QString ToQt(std::string_view text);
std::string ToStd(const QString& text);

// The file at path as a URL, every byte of its name kept, whatever its
// encoding (as a drop brings names in).
QUrl FileUrl(const std::string& path);
