#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WinTest.h"
#include "ui/common/Boxes.h"
#include "ui/win32/Dialogs.h"

namespace {

// The system's message box keeps its text in a static of this id and its
// symbol in one of this id.
constexpr int BoxTextId = 0xFFFF;
constexpr int BoxIconId = 0x0440;

// What a box showed, read when it became active, before the hook answered it.
struct TSeenBox {
  std::string Caption, Text;
  std::wstring WideText;
  HICON Icon;
  bool HasOk, HasCancel;
  HWND Owner;
};

std::vector<TSeenBox> Seen;
int Answer = IDOK;

// Reads each box as it is activated and answers it by posting its button.
LRESULT CALLBACK ReadAndAnswer(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const auto box = reinterpret_cast<HWND>(wParam);
    char className[32] = "";
    GetClassNameA(box, className, sizeof className);
    if (std::string(className) == "#32770") {
      HWND icon = GetDlgItem(box, BoxIconId);
      Seen.push_back({TextOf(box), TextOf(GetDlgItem(box, BoxTextId)), WideTextOf(GetDlgItem(box, BoxTextId)),
                      icon && (GetWindowLongA(icon, GWL_STYLE) & WS_VISIBLE)
                          ? reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0))
                          : nullptr,
                      GetDlgItem(box, IDOK) != nullptr, GetDlgItem(box, IDCANCEL) != nullptr,
                      GetWindow(box, GW_OWNER)});
      PostMessageA(box, WM_COMMAND, Answer, 0);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

HICON SystemIcon(LPCSTR name) { return LoadIconA(nullptr, name); }

// One pass through the system's own boxes: captions, symbols, buttons, the
// owner, and the answers they give.
TEST(WinSystemDialogs, ShowTheSystemsMessageBoxesOwnedByTheMainWindow) {
  HWND owner = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                               100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  HHOOK hook = SetWindowsHookExA(WH_CBT, &ReadAndAnswer, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  TWinSystemDialogs dialogs;
  dialogs.SetOwner(owner);
  Seen.clear();

  dialogs.ShowErrorDialog("No source file specified.");
  Answer = IDOK;
  EXPECT_TRUE(dialogs.AskWarning("The destination file already exists. Overwrite?"));
  Answer = IDCANCEL;
  EXPECT_FALSE(dialogs.AskWarning("Again?"));
  Answer = IDOK;
  dialogs.ShowMessage(ConversionSuccessMsg(3));
  dialogs.ShowErrorBox(ErrorBoxText("File not found"));
  // A UTF-8 playlist's text, whatever the code page: "'6é'" and a byte
  // that is not UTF-8.
  dialogs.ShowUtf8ErrorBox(ErrorBoxText("'6\xC3\xA9\xFF' is not a valid integer value"));
  UnhookWindowsHookEx(hook);
  DestroyWindow(owner);

  ASSERT_EQ(Seen.size(), 6u);
  EXPECT_EQ(Seen[5].WideText, L"'6\u00E9\uFFFD' is not a valid integer value.");
  struct {
    const char* caption;
    const char* text;
    HICON icon;
    bool cancel;
  } const expected[] = {
      {"Error", "No source file specified.", SystemIcon(IDI_HAND), false},
      {"Warning", "The destination file already exists. Overwrite?", SystemIcon(IDI_EXCLAMATION), true},
      {"Warning", "Again?", SystemIcon(IDI_EXCLAMATION), true},
      {"Tunelark", "Conversion successful! 3 files added.", nullptr, false},
      {"Tunelark", "File not found.", SystemIcon(IDI_HAND), false},
      {"Tunelark", nullptr, SystemIcon(IDI_HAND), false},
  };
  for (std::size_t i = 0; i < Seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Seen[i].Caption, expected[i].caption);
    if (expected[i].text) {
      EXPECT_EQ(Seen[i].Text, expected[i].text);
    }
    EXPECT_EQ(Seen[i].Icon, expected[i].icon);
    EXPECT_TRUE(Seen[i].HasOk);
    EXPECT_EQ(Seen[i].HasCancel, expected[i].cancel);
    EXPECT_EQ(Seen[i].Owner, owner);
  }
}

}  // namespace
