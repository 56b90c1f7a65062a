#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "DraggedFiles.h"
#include "ScriptedWinDialogs.h"
#include "Playlists.h"
#include "TestFiles.h"
#include "TestSystem.h"
#include "WinTest.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/common/Layout.h"
#include "ui/win32/M3ucode.h"
#include "ui/win32/M3uopts.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Where the layout puts a control in the window's client area: a holder's
// controls lie relative to it.
template <typename TId, std::size_t N>
RECT Expected(const TControlPlace<TId> (&table)[N], const TControlPlace<TId>& place) {
  int x = place.X, y = place.Y;
  if (place.Parent != TId::None) {
    x += PlaceOf(table, place.Parent).X;
    y += PlaceOf(table, place.Parent).Y;
  }
  return {x, y, x + place.W, y + place.H};
}

class FormTest : public ::testing::Test {
protected:
  void SetUp() override {
    Settings = {};
    WriteBytes(dir / "list.m3u", ThreeSongs);
    WriteBytes(dir / "bad.m3u", BadDuration);
  }
  void TearDown() override {
    form.reset();
    DrainMessages();
  }

  TForm1& Open() {
    form = std::make_unique<TForm1>(dialogs, dir / "tunelark.dat");
    form->Show(SW_SHOW);
    SetForegroundWindow(form->Handle());
    SetFocus(Field(TMainId::SourceEdit));
    return *form;
  }
  HWND Field(TMainId id) const { return Item(form->Handle(), id); }
  void Request(const std::string& source, const std::string& dest) {
    SetText(Field(TMainId::SourceEdit), source);
    SetText(Field(TMainId::DestEdit), dest);
  }
  void Press(TMainId button) { Click(Field(button)); }
  std::string Text(TMainId field) const { return TextOf(Field(field)); }

  TTempDir dir;
  TScriptedWinDialogs dialogs;
  std::unique_ptr<TForm1> form;
};

// Every control of both windows at its place, with its caption, in the
// window's font; controls in a holder are placed relative to it.
TEST_F(FormTest, BothWindowsFollowTheLayoutTables) {
  Open();
  const HWND dialog = form->Options().Handle();
  struct TWindowCase {
    HWND window;
    const TWindowFrame& frame;
    DWORD style;
  } const windows[] = {
      {form->Handle(), MainWindow, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX},
      {dialog, OptionsWindow, WS_CAPTION | WS_SYSMENU},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(std::string(w.frame.Name));
    EXPECT_EQ(TextOf(w.window), w.frame.Caption);
    RECT client;
    GetClientRect(w.window, &client);
    EXPECT_EQ(client.right, w.frame.ClientWidth);
    EXPECT_EQ(client.bottom, w.frame.ClientHeight);
    // A fixed frame: no sizing border, no maximize box.
    const auto style = static_cast<DWORD>(GetWindowLongA(w.window, GWL_STYLE));
    EXPECT_EQ(style & w.style, w.style);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
    // Centred on the screen's work area.
    RECT frame, work;
    GetWindowRect(w.window, &frame);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR(frame.left - work.left, work.right - frame.right, 1);
    EXPECT_NEAR(frame.top - work.top, work.bottom - frame.bottom, 1);
    // The system's button face behind the controls.
    EXPECT_EQ(GetClassLongPtrA(w.window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
  }

  struct TControlCase {
    HWND window;
    std::string name;
    HWND control;
    RECT expected;
    TControlKind kind;
    std::string_view caption;
    int fontPixels;
    bool bold;
  };
  std::vector<TControlCase> controls;
  for (const auto& place : MainControls)
    controls.push_back({form->Handle(), std::string(place.Name), Field(place.Id),
                        Expected(MainControls, place), place.Kind, place.Caption, 13, false});
  for (const auto& place : OptionsControls)
    if (place.Kind != TControlKind::Panel)
      controls.push_back({dialog, std::string(place.Name), Item(dialog, place.Id),
                          Expected(OptionsControls, place), place.Kind, place.Caption, 11, true});
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.control, nullptr);
    const RECT place = ClientPlace(c.window, c.control);
    EXPECT_EQ(place.left, c.expected.left);
    EXPECT_EQ(place.top, c.expected.top);
    EXPECT_EQ(place.bottom - place.top, c.expected.bottom - c.expected.top);
    // A label may be wider than measured, to show all of its caption.
    if (c.kind == TControlKind::Label)
      EXPECT_GE(place.right, c.expected.right);
    else
      EXPECT_EQ(place.right, c.expected.right);
    if (c.kind != TControlKind::ComboBox) {
      EXPECT_EQ(TextOf(c.control), c.caption);
    }
    if (c.kind == TControlKind::Bevel)
      continue;  // a frame without text
    LOGFONTA font{};
    ASSERT_NE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(c.control, WM_GETFONT, 0, 0)),
                         sizeof font, &font), 0);
    EXPECT_STREQ(font.lfFaceName, "Times New Roman");
    EXPECT_EQ(font.lfHeight, -c.fontPixels);
    EXPECT_EQ(font.lfWeight, c.bold ? FW_BOLD : FW_NORMAL);
  }
}

TEST_F(FormTest, ControlsAreOfTheirKinds) {
  Open();
  const auto style = [&](TMainId id) { return static_cast<DWORD>(GetWindowLongA(Field(id), GWL_STYLE)); };
  // The red letters are drawn by the window on a button that draws itself.
  EXPECT_EQ(style(TMainId::CreateButton) & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));
  EXPECT_EQ(style(TMainId::TextButton) & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));
  const DWORD memo = ES_MULTILINE | ES_READONLY | WS_VSCROLL;
  EXPECT_EQ(style(TMainId::Memo1) & memo, memo);
  // The output area's capacity is its edit control's own limit.
  EXPECT_EQ(SendMessageA(Field(TMainId::Memo1), EM_GETLIMITTEXT, 0, 0), TForm1::MemoLimit);
  // Memo1 lies below the window until a result is shown.
  RECT client;
  GetClientRect(form->Handle(), &client);
  EXPECT_GE(ClientPlace(form->Handle(), Field(TMainId::Memo1)).top, client.bottom);

  const HWND dialog = form->Options().Handle();
  for (const auto id : {TOptionsId::ArtistBox, TOptionsId::TitleBox, TOptionsId::LengthBox,
                        TOptionsId::TypeBox}) {
    HWND list = Item(dialog, id);
    EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    const auto items = ListItems(id);
    ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(items.size()));
    char first[32] = "";
    SendMessageA(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, "normal");
  }
  EXPECT_EQ(GetWindowLongA(Item(dialog, TOptionsId::OKBtn), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  // The options dialog belongs to the main window and waits hidden.
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), form->Handle());
  EXPECT_FALSE(IsWindowVisible(dialog));
  // The boxes belong to the main window too.
  EXPECT_EQ(dialogs.Owner, form->Handle());
  // The shell's drag and drop asks the window itself about files dragged
  // over it: its target is registered (a second one is refused).
  EXPECT_EQ(RegisterDragDrop(form->Handle(), &form->DropTarget()), DRAGDROP_E_ALREADYREGISTERED);
}

// The cursor over the window says "no" to a drag the window would refuse,
// before anything is dropped, as it does on Linux: a drag that may only move
// the playlist (the file manager would take it away) and one with no file.
// A refused drop that is let go all the same changes nothing.
TEST_F(FormTest, TheCursorRefusesADragThatCannotBeTakenAsACopy) {
  Open();
  SetText(Field(TMainId::SourceEdit), "before.m3u");
  IDropTarget& target = form->DropTarget();
  TDraggedFiles playlist({dir / "list.m3u"}), nothing({});
  struct {
    const char* name;
    IDataObject* data;
    DWORD offered;
    DWORD shown;
  } const drags[] = {
      {"a playlist to move only", &playlist, DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {"a playlist to link only", &playlist, DROPEFFECT_LINK, DROPEFFECT_NONE},
      {"no file", &nothing, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {"a playlist to copy or move", &playlist, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
  };
  for (const auto& d : drags) {
    SCOPED_TRACE(d.name);
    DWORD effect = d.offered;
    ASSERT_EQ(target.DragEnter(d.data, MK_LBUTTON, {10, 10}, &effect), S_OK);
    EXPECT_EQ(effect, d.shown);
    effect = d.offered;
    ASSERT_EQ(target.DragOver(MK_LBUTTON, {20, 20}, &effect), S_OK);
    EXPECT_EQ(effect, d.shown);
    ASSERT_EQ(target.DragLeave(), S_OK);
    if (d.shown == DROPEFFECT_NONE) {
      effect = d.offered;
      ASSERT_EQ(target.Drop(d.data, 0, {20, 20}, &effect), S_OK);
      EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
      EXPECT_EQ(Text(TMainId::SourceEdit), "before.m3u");
    }
  }
  EXPECT_THAT(dialogs.Shown, IsEmpty());
}

TEST_F(FormTest, TabWalksTheKeyboardOrderAndAccessKeysPressTheirButtons) {
  Open();
  const TMainId order[] = {TMainId::SourceEdit, TMainId::SourceButton, TMainId::DestEdit,
                           TMainId::DestButton, TMainId::OptionsButton, TMainId::CreateButton,
                           TMainId::Memo1, TMainId::TextButton, TMainId::SourceEdit};
  EXPECT_EQ(GetFocus(), Field(order[0]));
  for (std::size_t i = 1; i < std::size(order); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(PressKey(form->Handle(), VK_TAB));
    EXPECT_EQ(GetFocus(), Field(order[i]));
  }

  // Alt+T: the Text List command, which finds no source.
  EXPECT_TRUE(PressAccessKey(form->Handle(), 't'));
  EXPECT_THAT(dialogs.Shown, ElementsAre("error: No source file specified."));
  EXPECT_EQ(GetFocus(), Field(TMainId::SourceEdit));
  // Alt+C: Create HTML.
  dialogs.Shown.clear();
  EXPECT_TRUE(PressAccessKey(form->Handle(), 'c'));
  EXPECT_THAT(dialogs.Shown, ElementsAre("error: No source file specified."));

  // Enter presses the focused button, and nothing in a field.
  dialogs.Shown.clear();
  PressKey(form->Handle(), VK_RETURN);
  EXPECT_THAT(dialogs.Shown, IsEmpty());
  SetFocus(Field(TMainId::TextButton));
  PressKey(form->Handle(), VK_RETURN);
  EXPECT_THAT(dialogs.Shown, ElementsAre("error: No source file specified."));
}

// Leaving the window and coming back finds the focus where it was.
TEST_F(FormTest, TheFocusComesBackWithTheWindow) {
  Open();
  SetFocus(Field(TMainId::DestButton));
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                               100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetActiveWindow(other);
  EXPECT_NE(GetFocus(), Field(TMainId::DestButton));
  SetActiveWindow(form->Handle());
  EXPECT_EQ(GetFocus(), Field(TMainId::DestButton));
  DestroyWindow(other);
}

// Under a code page that is not UTF-8 (1252), the output area shows a UTF-8
// playlist's text (a .m3u8, or a .m3u with the byte-order mark) through the
// wide calls: every character, Greek, CJK and emoji too, and bytes that are
// not UTF-8 as replacement characters that cut no line and hide nothing
// after them. A .m3u without the mark is read in the code page, as ever;
// the page made from a UTF-8 playlist shows as UTF-8 as well.
TEST_F(FormTest, OutputAreaShowsUtf8PlaylistsWhateverTheCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "the system's code page is " << GetACP() << ", not 1252";
  // "Μίκης - 戦場 🎵 Café", then "Café - a" with a cut character and a
  // Latin-1 byte.
  const std::string songs =
      "#EXTM3U\r\n#EXTINF:61,\xCE\x9C\xCE\xAF\xCE\xBA\xCE\xB7\xCF\x82 - \xE6\x88\xA6\xE5\xA0\xB4 "
      "\xF0\x9F\x8E\xB5 Caf\xC3\xA9\r\nC:\\a.mp3\r\n#EXTINF:62,Caf\xE9 - a\xE6\x88 b\r\nC:\\b.mp3\r\n";
  const std::wstring utf8Lines =
      L"\u039C\u03AF\u03BA\u03B7\u03C2 - \u6226\u5834 \U0001F3B5 Caf\u00E9  (1:01)\r\n"
      L"Caf\uFFFD - a\uFFFD b  (1:02)";
  // The bytes of the text list as the code page reads them.
  const std::string listed =
      "\xCE\x9C\xCE\xAF\xCE\xBA\xCE\xB7\xCF\x82 - \xE6\x88\xA6\xE5\xA0\xB4 \xF0\x9F\x8E\xB5 Caf\xC3\xA9  (1:01)\r\n"
      "Caf\xE9 - a\xE6\x88 b  (1:02)";
  std::wstring codePageLines(listed.size(), L'\0');
  codePageLines.resize(static_cast<std::size_t>(MultiByteToWideChar(
      1252, 0, listed.data(), static_cast<int>(listed.size()), codePageLines.data(), static_cast<int>(listed.size()))));
  // However many replacement characters a system gives for one cut
  // character, one stands for them.
  const auto oneReplacementEach = [](std::wstring text) {
    for (std::size_t at = text.find(L"\uFFFD\uFFFD"); at != std::wstring::npos; at = text.find(L"\uFFFD\uFFFD"))
      text.erase(at, 1);
    return text;
  };
  struct {
    const char* name;
    std::string bytes;
    bool utf8;
  } const cases[] = {
      {"songs.m3u8", songs, true},
      {"marked.m3u", "\xEF\xBB\xBF" + songs, true},
      {"songs.m3u", songs, false},
  };
  Open();
  const HWND memo = Field(TMainId::Memo1);
  EXPECT_TRUE(IsWindowUnicode(memo));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / c.name, c.bytes);
    Request(dir / c.name, "");
    Press(TMainId::TextButton);
    EXPECT_EQ(oneReplacementEach(WideTextOf(memo)), c.utf8 ? utf8Lines : codePageLines);
    if (!c.utf8) continue;
    Request(dir / c.name, dir / "page.html");
    Settings.Overwrite = 1;
    Settings.Fullpage = 1;
    Press(TMainId::CreateButton);
    const std::wstring page = WideTextOf(memo);
    EXPECT_EQ(page.find(L"<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"), 0u);
    EXPECT_NE(page.find(L"<h2>\u039C\u03AF\u03BA\u03B7\u03C2</h2>"), std::wstring::npos);
  }
}

// An XSPF is UTF-8 whatever the code page: under 1252 its Greek and CJK
// texts, written as they are or as character references, show in the
// output area in its text list and in the page made from it.
TEST_F(FormTest, OutputAreaShowsXspfPlaylistsWhateverTheCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "the system's code page is " << GetACP() << ", not 1252";
  const std::string xspf =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist xmlns=\"http://xspf.org/ns/0/\"><trackList>\n"
      "<track><creator>\xCE\x9C\xCE\xAF\xCE\xBA\xCE\xB7\xCF\x82</creator>"
      "<title>\xE6\x88\xA6\xE5\xA0\xB4 \xF0\x9F\x8E\xB5 Caf\xC3\xA9</title><duration>61999</duration>"
      "<location>file:///C:/Music/a.mp3</location></track>\n"
      "<track><creator>&#x39C;&#943;&#x3BA;&#x3B7;&#x3C2;</creator><title>&#x65E5;&#x672C;</title></track>\n"
      "</trackList></playlist>\n";
  Open();
  const HWND memo = Field(TMainId::Memo1);
  WriteBytes(dir / "songs.xspf", xspf);
  Request(dir / "songs.xspf", "");
  Press(TMainId::TextButton);
  EXPECT_EQ(WideTextOf(memo), L"\u039C\u03AF\u03BA\u03B7\u03C2 - \u6226\u5834 \U0001F3B5 Caf\u00E9  (1:01)\r\n"
                              L"\u039C\u03AF\u03BA\u03B7\u03C2 - \u65E5\u672C  (N/A)");
  Request(dir / "songs.xspf", dir / "page.html");
  Settings.Overwrite = 1;
  Settings.Fullpage = 1;
  Press(TMainId::CreateButton);
  const std::wstring page = WideTextOf(memo);
  EXPECT_EQ(page.find(L"<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"), 0u);
  EXPECT_NE(page.find(L"<h2>\u039C\u03AF\u03BA\u03B7\u03C2</h2>"), std::wstring::npos);
  EXPECT_NE(page.find(L"\u65E5\u672C"), std::wstring::npos);
}

// The output area's context menu, opened from the keyboard, has the edit's own
// entries, enabled as the read-only edit enables them, then a separator and
// "Open Page in Browser"; it comes up over the output area, and its entries
// do what the edit's do.
TEST_F(FormTest, ShiftF10OpensTheEditsEntriesWithOpenPageInBrowserLast) {
  Open();
  Request(dir / "list.m3u", dir / "list.html");
  Press(TMainId::CreateButton);
  const HWND memo = Field(TMainId::Memo1);
  SetFocus(memo);
  SendMessageA(memo, EM_SETSEL, 0, 0);

  struct TEntry {
    std::string caption;  // "-" for a separator
    bool enabled;
    bool operator==(const TEntry&) const = default;
  };
  std::vector<TEntry> entries;
  RECT menuPlace{};
  TPostedSteps steps;
  // Up from no selection selects the last entry, and once more Select All.
  const auto readAndSelectAll = [&] {
    const HWND popup = FindWindowA("#32768", nullptr);
    ASSERT_TRUE(popup && IsWindowVisible(popup));
    GetWindowRect(popup, &menuPlace);
    const auto menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
      char caption[64] = "";
      GetMenuStringA(menu, static_cast<UINT>(i), caption, sizeof caption, MF_BYPOSITION);
      entries.push_back({state & MF_SEPARATOR ? "-" : caption, !(state & MF_GRAYED)});
    }
    for (int up = 0; up < 2; ++up)
      PostMessageA(popup, WM_KEYDOWN, VK_UP, 1);
    PostMessageA(popup, WM_CHAR, '\r', 1);
  };
  steps.Post(readAndSelectAll);
  // Shift+F10, with Shift held: the system sends the menu for it.
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  SendMessageA(memo, WM_SYSKEYDOWN, VK_F10, 1);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  DrainMessages();

  EXPECT_EQ(entries, (std::vector<TEntry>{{"&Undo", false}, {"-", false}, {"Cu&t", false},
                                          {"&Copy", false}, {"&Paste", false}, {"&Delete", false},
                                          {"-", false}, {"Select &All", true}, {"-", false},
                                          {"&Open Page in Browser", true}}));
  RECT area;
  GetWindowRect(memo, &area);
  EXPECT_TRUE(PtInRect(&area, POINT{menuPlace.left, menuPlace.top}));
  DWORD start = 1, end = 0;
  SendMessageA(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthA(memo)));
  EXPECT_THAT(dialogs.ShellOpened, IsEmpty());
}

// Paths deeper than MAX_PATH, typed into the fields, convert and list.
TEST_F(FormTest, PathsLongerThanMaxPathConvert) {
  const std::string deep = MakeLongPathFolder(dir.path.string());
  ASSERT_FALSE(deep.empty()) << "a folder over 300 characters deep could not be made";
  WriteLongPath(deep + "\\list.m3u", ThreeSongs);
  Open();
  Request(deep + "\\list.m3u", deep + "\\page.htm");
  Press(TMainId::CreateButton);
  EXPECT_THAT(dialogs.Shown, ElementsAre("message: Conversion successful! 3 files added."));
  EXPECT_THAT(ReadLongPath(deep + "\\page.htm"), ::testing::HasSubstr("<title>Playlist converted from list.m3u</title>"));
  dialogs.Shown.clear();
  Press(TMainId::TextButton);
  EXPECT_THAT(dialogs.Shown, IsEmpty());
  EXPECT_THAT(Text(TMainId::Memo1), ::testing::HasSubstr(" - "));
}

// What the system's file dialogs are asked for: the open dialog a playlist
// that exists, the save dialog a page in a folder that exists, each owned by
// the window and kept from being resized by the hook. Which folder each opens
// in is tested with the behaviour both front ends share.
TEST_F(FormTest, BrowseDialogsAskForAPlaylistAndAPage) {
  Open();
  Press(TMainId::SourceButton);
  Press(TMainId::DestButton);
  ASSERT_EQ(dialogs.FileDialogs.size(), 2u);
  const TFileDialogCall& open = dialogs.FileDialogs[0];
  EXPECT_FALSE(open.Save);
  EXPECT_EQ(open.Filter, "Winamp playlist|*.m3u;*.m3u8|PLS playlist|*.pls|XSPF playlist|*.xspf|"
                         "All playlists|*.m3u;*.m3u8;*.pls;*.xspf|");
  EXPECT_EQ(open.DefaultExt, "m3u");
  EXPECT_EQ(open.StartName, "*.m3u");
  // Path and file must exist; the read-only box is shown.
  EXPECT_EQ(open.Flags, static_cast<DWORD>(OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                                           OFN_ENABLEHOOK));
  EXPECT_TRUE(open.Hooked);
  EXPECT_EQ(open.Owner, form->Handle());
  const TFileDialogCall& save = dialogs.FileDialogs[1];
  EXPECT_TRUE(save.Save);
  EXPECT_EQ(save.Filter, "HTML files|*.html;*.htm|");
  EXPECT_EQ(save.DefaultExt, "html");
  EXPECT_EQ(save.StartName, "*.html");
  // No replace question: the checks ask when a page is about to be replaced.
  EXPECT_EQ(save.Flags, static_cast<DWORD>(OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK));
  EXPECT_TRUE(save.Hooked);
  EXPECT_EQ(save.Owner, form->Handle());
  // A field without a folder opens the dialog in the current one.
  EXPECT_EQ(save.Folder, "");
}

}  // namespace
