// Times how long the Windows main window takes to show a result in its
// output area, from the click to the painted window: a page near the area's
// capacity, a text list of many ordinary lines, and a line at the area's
// line limit. Run under Wine with a display:
//
//   tools/wine-run.sh build-windows/bench/win32_memo_bench.exe

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "settings/Settings.h"
#include "ui/common/Layout.h"
#include "ui/win32/M3ucode.h"
#include "ui/win32/Dialogs.h"

namespace {

namespace fs = std::filesystem;

// Answers every box at once, and says nothing but errors.
class TSilentDialogs : public TWinDialogs {
public:
  void SetOwner(HWND) override {}
  bool Show(TBoxKind kind, const std::string& text, bool) override {
    if (kind == TBoxKind::ErrorBox)
      std::fprintf(stderr, "%s\n", text.c_str());
    return true;
  }
  bool RunFileDialog(OPENFILENAMEW&, bool) override { return false; }
  bool ShellOpen(const std::wstring&) override { return true; }
};

void WritePlaylist(const fs::path& path, std::size_t songs, std::size_t titleChars) {
  std::ofstream out(path, std::ios::binary);
  out << "#EXTM3U\r\n";
  const std::string title(titleChars, 't');
  for (std::size_t i = 0; i < songs; ++i)
    out << "#EXTINF:61,Artist " << i / 3 << " - " << title << "\r\nC:\\b.mp3\r\n";
}

double Milliseconds(const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / "tunelark-memo-bench";
  fs::create_directories(folder);
  TSilentDialogs dialogs;
  TForm1 form(dialogs, (folder / "bench.dat").string());
  form.Show(SW_SHOW);
  HWND memo = form.Control(TMainId::Memo1);
  HWND source = form.Control(TMainId::SourceEdit);
  HWND dest = form.Control(TMainId::DestEdit);

  struct {
    const char* name;
    std::size_t songs, titleChars;
    TMainId button;
  } const cases[] = {
      {"page of 40,000 songs (about 3.3 MB, under the capacity)", 40000, 40, TMainId::CreateButton},
      {"text list of 60,000 songs", 60000, 30, TMainId::TextButton},
      {"text list of one line of 32,000 characters", 1, 31980, TMainId::TextButton},
      {"text list of one short line", 1, 10, TMainId::TextButton},
  };
  for (const auto& c : cases) {
    const fs::path playlist = folder / "bench.m3u";
    WritePlaylist(playlist, c.songs, c.titleChars);
    SetWindowTextA(source, playlist.string().c_str());
    SetWindowTextA(dest, (folder / "bench.html").string().c_str());
    const double ms = Milliseconds([&] {
      SendMessageA(form.Control(c.button), BM_CLICK, 0, 0);
      RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
    std::printf("%-60s %8.0f ms, %zu characters shown\n", c.name, ms,
                static_cast<std::size_t>(GetWindowTextLengthA(memo)));
  }
  fs::remove_all(folder);
  return 0;
}
