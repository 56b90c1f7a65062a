#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <deque>
#include <vector>

#include "platform/win32/SystemPaths.h"
#include "ui/common/Layout.h"

// Drives the standard controls with their own messages, as the Wine tests of
// user32 do: no real input, no timing.

inline HWND Item(HWND window, TMainId id) { return GetDlgItem(window, static_cast<int>(id)); }
inline HWND Item(HWND window, TOptionsId id) { return GetDlgItem(window, static_cast<int>(id)); }

// Asked of the control itself, which answers for another process's window too.
inline std::string TextOf(HWND control) {
  char text[4096] = "";
  SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

// The same in UTF-16, as a control made by the wide call keeps it.
inline std::wstring WideTextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// A single-line edit reports the change as typing would.
// A main window field's text: a path, in UTF-8 as the program keeps it.
// Asked of the control itself, which answers for another process's window too.
inline std::string PathText(HWND field) {
  std::wstring text(static_cast<std::size_t>(SendMessageW(field, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(field, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return PathFromWide(text);
}

inline void SetText(HWND control, const std::string& text) {
  SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

inline void Click(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }

inline bool IsChecked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// A key as the event loop hands it to the dialog manager: false when the
// dialog manager left it to the window.
inline bool PressKey(HWND window, WPARAM key) {
  MSG down{GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
  const bool handled = IsDialogMessageA(window, &down);
  MSG up{GetFocus(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001), 0, {}};
  IsDialogMessageA(window, &up);
  return handled;
}

// Alt and a letter: the access key of a caption.
inline bool PressAccessKey(HWND window, char letter) {
  MSG syschar{GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), 0x20000001, 0, {}};
  return IsDialogMessageA(window, &syschar);
}

// Steps run by whatever event loop runs next, such as a modal dialog's: each
// is posted as a message to a window of its own.
class TPostedSteps {
public:
  TPostedSteps() {
    WNDCLASSA type{};
    type.lpfnWndProc = &Procedure;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "TPostedSteps";
    RegisterClassA(&type);
    Window = CreateWindowExA(0, "TPostedSteps", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~TPostedSteps() { DestroyWindow(Window); }
  TPostedSteps(const TPostedSteps&) = delete;
  TPostedSteps& operator=(const TPostedSteps&) = delete;

  void Post(std::function<void()> step) {
    Steps.push_back(std::move(step));
    PostMessageA(Window, WM_APP, Steps.size() - 1, 0);
  }

private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TPostedSteps*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_APP && self) {
      self->Steps[wParam]();
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  HWND Window;
  std::deque<std::function<void()>> Steps;  // stays in place as steps are added
};

// A control's rectangle in the client coordinates of window.
inline RECT ClientPlace(HWND window, HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// Removes every message left for this thread, so that one test's leftovers
// do not reach the next.
inline void DrainMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    if (message.message != WM_QUIT)
      DispatchMessageA(&message);
}
