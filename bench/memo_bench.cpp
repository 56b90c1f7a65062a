// Times how long the main window takes to show a result in its output area,
// from the click to the first painted window, on the offscreen platform:
// pages and text lists with one very long line, and a list of many ordinary
// lines. With "raw", it also times the plain-text area alone on one long
// line, wrapped and unwrapped, which is what the area's line limit rests on.
//
//   QT_QPA_PLATFORM=offscreen memo_bench [raw]

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "settings/Settings.h"
#include "ui/qt/M3ucode.h"
#include "ui/qt/Dialogs.h"

namespace {

namespace fs = std::filesystem;

// Answers every box at once, and says nothing.
class TSilentDialogs : public TQtDialogs {
public:
  bool Show(TBoxKind kind, const std::string& text, bool) override {
    if (kind == TBoxKind::ErrorBox)
      std::fprintf(stderr, "%s\n", text.c_str());
    return true;
  }
  bool ExecDialog(QDialog&) override { return false; }
  std::optional<QString> ExecFileDialog(QFileDialog&) override { return std::nullopt; }
  bool OpenUrl(const QUrl&) override { return true; }
};

// Songs whose titles are titleLength characters, each the text character.
void WritePlaylist(const fs::path& path, long songs, std::size_t titleLength, const std::string& character) {
  std::ofstream out(path, std::ios::binary);
  out << "#EXTM3U\r\n";
  std::string title;
  for (std::size_t i = 0; i < titleLength; ++i)
    title += character;
  for (long i = 0; i < songs; ++i) {
    out << "#EXTINF:61,Artist " << i / 10 << " - ";
    if (titleLength)
      out << title;
    else
      out << 'S' << i;
    out << "\r\nC:\\Music\\a.mp3\r\n";
  }
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The click, then everything the window does until it has painted itself.
double TimeClick(TForm1& form, const char* button) {
  return Seconds([&] {
    form.findChild<QPushButton*>(button)->click();
    (void)form.grab();
    QApplication::processEvents();
  });
}

void RawArea(std::size_t length, bool wrap) {
  QPlainTextEdit area;
  area.setGeometry(0, 0, 385, 185);
  area.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  area.show();
  const QString text(static_cast<qsizetype>(length), QLatin1Char('t'));
  const double s = Seconds([&] {
    area.setPlainText(text);
    (void)area.grab();
    QApplication::processEvents();
  });
  std::printf("plain-text area, one line of %7zu characters, %-9s %8.3f s\n", length,
              wrap ? "wrapped:" : "unwrapped:", s);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "raw") == 0) {
    for (std::size_t kib : {8, 16, 32, 64, 128, 256})
      for (bool wrap : {true, false})
        RawArea(kib * 1024, wrap);
    return 0;
  }
  const fs::path dir = fs::temp_directory_path() / "tunelark-memo-bench";
  fs::create_directories(dir);
  TSilentDialogs dialogs;
  TForm1 form(dialogs, (dir / "none.dat").string());
  form.show();
  ApplyDefaults();
  Settings.Overwrite = 1;
  struct {
    const char* name;
    long songs;
    std::size_t titleLength;
    const char* playlist = "list.m3u";
    const char* character = "t";
  } const cases[] = {
      {"one line of 256 KiB", 1, 256 * 1024},
      {"one line of 1 MiB", 1, 1024 * 1024},
      {"one line of 4 MiB", 1, 4 * 1024 * 1024},
      {"100,000 ordinary lines", 100000, 0},
      {"120 lines of 32 KiB", 120, 32 * 1024 - 100},
      // Twice as many bytes as characters: each line is counted in full.
      {"60 UTF-8 lines of 64 KiB", 60, 32 * 1024 - 100, "list.m3u8", "\xC3\xB6"},
  };
  for (const auto& c : cases) {
    WritePlaylist(dir / c.playlist, c.songs, c.titleLength, c.character);
    form.Steps().View().SetSourceText((dir / c.playlist).string());
    form.Steps().View().SetDestText((dir / "list.html").string());
    const double page = TimeClick(form, "CreateButton");
    const auto shown = form.findChild<QPlainTextEdit*>("Memo1")->blockCount();
    const double list = TimeClick(form, "TextButton");
    const auto listed = form.findChild<QPlainTextEdit*>("Memo1")->blockCount();
    std::printf("%-24s Create HTML %6.3f s (%6lld lines shown), Text List %6.3f s (%6lld lines shown)\n",
                c.name, page, static_cast<long long>(shown), list, static_cast<long long>(listed));
  }
  fs::remove_all(dir);
  return 0;
}
