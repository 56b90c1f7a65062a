// Takes the pictures of the Windows program for docs/: the main window after
// a conversion, the options dialog, and the output area's context menu. Run
// by tools/windows-screenshots.sh under Wine in a folder holding list.m3u;
// writes main-window.bmp, options.bmp and menu.bmp there.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ui/common/Layout.h"
#include "ui/win32/M3ucode.h"
#include "ui/win32/M3uopts.h"
#include "ui/win32/Dialogs.h"

namespace {

// The real boxes, but the success message, which would cover the window.
class TQuietDialogs : public TWinSystemDialogs {
public:
  bool Show(TBoxKind kind, const std::string& text, bool utf8) override {
    return kind == TBoxKind::Message || TWinSystemDialogs::Show(kind, text, utf8);
  }
};

void Settle() {
  for (int round = 0; round < 10; ++round) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(50);
  }
}

// What the screen shows in frame, as a 24-bit BMP file.
bool CaptureScreen(const RECT& frame, const std::string& path) {
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
  SelectObject(memory, old);

  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  const int stride = (width * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<std::size_t>(stride) * height);
  GetDIBits(memory, picture, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
            DIB_RGB_COLORS);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return static_cast<bool>(out);
}

// The window as the screen shows it, frame included.
bool Capture(HWND window, const std::string& path) {
  RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Settle();
  RECT frame;
  GetWindowRect(window, &frame);
  return CaptureScreen(frame, path);
}

HWND Shown = nullptr;
bool Captured = false;

void CALLBACK CaptureOptions(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  Captured = Capture(Shown, "options.bmp");
  PostMessageA(Shown, WM_COMMAND, IDCANCEL, 0);
}

// The main window with the output area's context menu open over it: taken
// while the menu's own loop runs, which then ends.
void CALLBACK CaptureMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  RECT frame, menu;
  GetWindowRect(Shown, &frame);
  GetWindowRect(FindWindowA("#32768", nullptr), &menu);
  UnionRect(&frame, &frame, &menu);
  Captured = CaptureScreen(frame, "menu.bmp");
  EndMenu();
}

}  // namespace

int main() {
  TQuietDialogs dialogs;
  // No settings file of the user's: the defaults.
  TForm1 form(dialogs, "screenshots.dat");
  form.Show(SW_SHOW);
  SetForegroundWindow(form.Handle());
  Settle();
  HWND source = GetDlgItem(form.Handle(), static_cast<int>(TMainId::SourceEdit));
  HWND dest = GetDlgItem(form.Handle(), static_cast<int>(TMainId::DestEdit));
  SetWindowTextA(source, "C:\\Music\\list.m3u");
  SetWindowTextA(dest, "C:\\Music\\list.html");
  SendMessageA(GetDlgItem(form.Handle(), static_cast<int>(TMainId::CreateButton)), BM_CLICK, 0, 0);
  SetFocus(GetDlgItem(form.Handle(), static_cast<int>(TMainId::CreateButton)));
  if (!Capture(form.Handle(), "main-window.bmp"))
    return 1;

  // The options dialog, shown by its own loop; a message posted before it
  // opens takes the picture and closes it.
  Shown = form.Options().Handle();
  SetTimer(nullptr, 0, 300, &CaptureOptions);
  SendMessageA(GetDlgItem(form.Handle(), static_cast<int>(TMainId::OptionsButton)), BM_CLICK, 0, 0);
  if (!Captured)
    return 1;

  // The context menu, as a right click in the output area opens it.
  Captured = false;
  Shown = form.Handle();
  HWND memo = GetDlgItem(form.Handle(), static_cast<int>(TMainId::Memo1));
  RECT area;
  GetWindowRect(memo, &area);
  SetTimer(nullptr, 0, 300, &CaptureMenu);
  SendMessageA(memo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(memo),
               MAKELPARAM(area.left + 120, area.top + 40));
  return Captured ? 0 : 1;
}
