#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The one error type of the program. what() is the exact text the user sees;
// Utf8() says that it holds text of a UTF-8 playlist, to be shown as UTF-8.
class TError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  TError(const std::string& message, bool utf8) : std::runtime_error(message), Utf8Text(utf8) {}
  bool Utf8() const { return Utf8Text; }

private:
  bool Utf8Text = false;
};

inline constexpr std::string_view FileNotFoundMsg = "File not found";
inline constexpr std::string_view InvalidFilenameMsg = "Invalid filename";
inline constexpr std::string_view TooManyOpenFilesMsg = "Too many open files";
inline constexpr std::string_view FileAccessDeniedMsg = "File access denied";
inline constexpr std::string_view ReadBeyondEndMsg = "Read beyond end of file";
inline constexpr std::string_view DiskFullMsg = "Disk full";
inline constexpr std::string_view SameFileMsg = "The destination file is the source file.";

// "I/O error %d" with the system's error code.
std::string IOErrorMsg(int code);

// The message for an error code of the system, met while working on path.
std::string FileErrorMsg(int code, const std::string& path);

[[noreturn]] void RaiseFileError(int code, const std::string& path);

// A path with a NUL byte in it: the system would read it only up to the NUL,
// so it names no file at all.
inline bool HasNulByte(std::string_view path) {
  return path.find('\0') != std::string_view::npos;
}

// Raises "Invalid filename", for a path that names no file.
[[noreturn]] void RaiseInvalidFilename();
