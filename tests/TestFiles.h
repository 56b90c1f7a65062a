#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

// Paths in tests are the program's own texts: UTF-8 on Windows, where the
// program keeps them so, the system's bytes elsewhere (which the UTF-8 forms
// of std::filesystem pass unchanged there).
inline std::filesystem::path FsPath(std::string_view path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
inline std::string PathString(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A fresh folder under base (the system's temporary folder unless given),
// removed with its contents when it goes out of scope.
class TTempDir {
public:
  explicit TTempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    // A name nobody holds yet: making the folder fails when it exists.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::path candidate = base / ("tunelark-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) {
        path = candidate;
        return;
      }
    }
    throw std::runtime_error("cannot make a folder under " + base.string());
  }
  ~TTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return PathString(path / FsPath(name)); }
  std::filesystem::path path;
};

// A fixture that could not be written would make the test prove nothing.
inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#ifdef TUNELARK_HOMEPAGE
// The page with its credit line's date and the home page put back to the
// marks of the pages in tests/data.
inline std::string Masked(std::string page) {
  const std::size_t created = page.find("Created ");
  const std::size_t using_ = page.find(" using ", created);
  if (created != std::string::npos && using_ != std::string::npos)
    page.replace(created + 8, using_ - created - 8, "DATE");
  const std::string home = TUNELARK_HOMEPAGE;
  for (std::size_t at = page.find(home); at != std::string::npos; at = page.find(home, at))
    page.replace(at, home.size(), "HOME");
  return page;
}
#endif

#ifdef TUNELARK_TEST_DATA
inline std::string TestData(const std::string& name) {
  return std::string(TUNELARK_TEST_DATA) + "/" + name;
}
#endif
