// Takes the pictures of the Windows program for docs/: the main window after
// a conversion, the options dialog, and the output area's context menu. Run
// by tools/windows-screenshots.sh under Wine in a folder holding list.m3u;
// writes main-window.bmp, options.bmp and menu.bmp there. With "setup
// SETUP.EXE", the pages of the setup program and of its uninstaller instead.
#include <windows.h>

#include <commctrl.h>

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

// A top-level window shown on the screen whose caption begins with the
// given text and holds the other (the uninstaller's ends with a blank), or
// nothing.
struct TWizardSearch {
  std::string Begins, Holds;
  HWND Found = nullptr;
};

BOOL CALLBACK FindWizard(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<TWizardSearch*>(data);
  char caption[256] = "";
  GetWindowTextA(window, caption, sizeof caption);
  const std::string text = caption;
  if (IsWindowVisible(window) && text.rfind(search.Begins, 0) == 0 &&
      text.find(search.Holds) != std::string::npos) {
    search.Found = window;
    return FALSE;
  }
  return TRUE;
}

HWND WaitForWizard(const std::string& holds) {
  for (int round = 0; round < 600; ++round) {
    TWizardSearch search{"Tunelark ", holds};
    EnumWindows(&FindWizard, reinterpret_cast<LPARAM>(&search));
    if (search.Found) return search.Found;
    Sleep(50);
  }
  return nullptr;
}

// A control of the page shown in the wizard (a dialog within it) of the
// class given, with the text given (any when empty), or nothing.
struct TControlSearch {
  std::string ClassName, Text;
  HWND Found = nullptr;
};

BOOL CALLBACK FindControl(HWND control, LPARAM data) {
  auto& search = *reinterpret_cast<TControlSearch*>(data);
  char className[64] = "", text[256] = "";
  GetClassNameA(control, className, sizeof className);
  GetWindowTextA(control, text, sizeof text);
  if (IsWindowVisible(control) && search.ClassName == className &&
      (search.Text.empty() || search.Text == text)) {
    search.Found = control;
    return FALSE;
  }
  return TRUE;
}

HWND ControlOf(HWND wizard, const std::string& className, const std::string& text = "") {
  TControlSearch search{className, text};
  EnumChildWindows(wizard, &FindControl, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

HWND WaitForControl(HWND wizard, const std::string& className, const std::string& text = "") {
  for (int round = 0; round < 600; ++round) {
    if (const HWND found = ControlOf(wizard, className, text)) return found;
    Sleep(10);
  }
  return nullptr;
}

// The wizard's Next, Install, Uninstall or Finish button.
void PressNext(HWND wizard) {
  PostMessageA(wizard, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(wizard, IDOK)));
}

// The wizard of another process as the screen shows it, once it has drawn
// itself.
bool CaptureWizard(HWND wizard, const std::string& path) {
  RedrawWindow(wizard, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(700);
  RECT frame;
  GetWindowRect(wizard, &frame);
  return CaptureScreen(frame, path);
}

// The pages of the setup program, run as a user runs it, and of the
// uninstaller it puts in place: setup-welcome.bmp, setup-folder.bmp,
// setup-progress.bmp, setup-finish.bmp, uninstall-confirm.bmp and
// uninstall-finish.bmp. The progress page is taken while the files are
// written; Tunelark is not started from the finish page.
int TakeSetupPictures(std::string setup) {
  STARTUPINFOA start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, setup.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                      &process))
    return 1;
  CloseHandle(process.hThread);
  const HWND wizard = WaitForWizard(" Setup");
  bool taken = wizard && WaitForControl(wizard, "Button", "&Next >") &&
               CaptureWizard(wizard, "setup-welcome.bmp");
  PressNext(wizard);
  taken = taken && WaitForControl(wizard, "Button", "&Install") &&
          CaptureWizard(wizard, "setup-folder.bmp");
  PressNext(wizard);
  // Taken once the bar has moved, without waiting for the page to draw
  // itself again: the files take a moment only.
  const HWND bar = WaitForControl(wizard, "msctls_progress32");
  for (int round = 0; bar && round < 1000 && SendMessageA(bar, PBM_GETPOS, 0, 0) == 0; ++round)
    Sleep(1);
  taken = taken && bar;
  if (taken) {
    RECT frame;
    GetWindowRect(wizard, &frame);
    taken = CaptureScreen(frame, "setup-progress.bmp");
  }
  const HWND startBox = WaitForControl(wizard, "Button", "&Start Tunelark");
  taken = taken && startBox && CaptureWizard(wizard, "setup-finish.bmp");
  SendMessageA(startBox, BM_SETCHECK, BST_UNCHECKED, 0);
  PressNext(wizard);
  WaitForSingleObject(process.hProcess, 60000);
  CloseHandle(process.hProcess);

  // The uninstaller goes on from a copy of itself.
  char programFiles[MAX_PATH] = "";
  GetEnvironmentVariableA("ProgramFiles", programFiles, sizeof programFiles);
  std::string uninstaller = std::string("\"") + programFiles + "\\Tunelark\\uninstall.exe\"";
  if (!CreateProcessA(nullptr, uninstaller.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &start, &process))
    return 1;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const HWND unwizard = WaitForWizard(" Uninstall");

  taken = taken && unwizard && WaitForControl(unwizard, "Button", "&Uninstall") &&
          CaptureWizard(unwizard, "uninstall-confirm.bmp");
  PressNext(unwizard);
  taken = taken && WaitForControl(unwizard, "Button", "&Finish") &&
          CaptureWizard(unwizard, "uninstall-finish.bmp");
  PressNext(unwizard);
  for (int round = 0; round < 600 && IsWindow(unwizard); ++round)
    Sleep(50);
  return taken ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "setup")
    return TakeSetupPictures(std::string("\"") + argv[2] + "\"");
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
