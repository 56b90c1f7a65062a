// How the Windows program looks and what it tells Windows about itself: the
// resources of tunelark.exe, the themed controls and the red Create HTML, the
// glyphs of OK and Cancel, the names screen readers read, and the layout at
// the display scales of today's screens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <cmath>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScriptedWinDialogs.h"
#include "TestFiles.h"
#include "WinTest.h"
#include "settings/Settings.h"
#include "ui/common/Layout.h"
#include "ui/win32/M3ucode.h"
#include "ui/win32/M3uopts.h"
#include "ui/win32/Resources.h"
#include "ui/win32/Window.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

// A resource of the module as bytes.
std::string ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(module, name, type);
  if (!found)
    return {};
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  return std::string(bytes, SizeofResource(module, found));
}

std::string VersionString(const std::vector<char>& info, const std::string& key) {
  char* value = nullptr;
  UINT length = 0;
  const std::string path = "\\StringFileInfo\\040904E4\\" + key;
  if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
      !value)
    return {};
  return value;
}

TEST(ProgramFileTest, CarriesItsManifestVersionAndIcon) {
  HMODULE exe = LoadLibraryExA(TUNELARK_EXE, nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(exe, nullptr);

  const std::string manifest =
      ResourceBytes(exe, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  for (const char* part : {
           "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
           ">PerMonitorV2, PerMonitor</dpiAwareness>", ">true/pm</dpiAware>",
           ">true</longPathAware>",
           "level=\"asInvoker\"",
           "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
           "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
           "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
       })
    EXPECT_THAT(manifest, HasSubstr(part));

  // The icon in the sizes of the caption, Alt+Tab and Explorer (0: 256).
  const std::string group = ResourceBytes(exe, MAKEINTRESOURCEA(IDI_TUNELARK), RT_GROUP_ICON);
  ASSERT_GE(group.size(), 6u);
  std::vector<int> sizes;
  const int count = static_cast<unsigned char>(group[4]);
  for (int i = 0; i < count; ++i)
    sizes.push_back(static_cast<unsigned char>(group[6 + 14 * i]));
  EXPECT_THAT(sizes, IsSupersetOf({16, 24, 32, 48, 0}));
  // Each of them one Windows can make an icon of.
  for (const int size : {16, 24, 32, 48, 256}) {
    SCOPED_TRACE(size);
    const int id = LookupIconIdFromDirectoryEx(
        reinterpret_cast<PBYTE>(const_cast<char*>(group.data())), TRUE, size, size, 0);
    std::string image = ResourceBytes(exe, MAKEINTRESOURCEA(id), RT_ICON);
    ASSERT_FALSE(image.empty());
    HICON icon = CreateIconFromResourceEx(reinterpret_cast<PBYTE>(image.data()),
                                          static_cast<DWORD>(image.size()), TRUE, 0x00030000,
                                          size, size, 0);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    GetIconInfo(icon, &info);
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  FreeLibrary(exe);

  DWORD ignored = 0;
  std::vector<char> info(GetFileVersionInfoSizeA(TUNELARK_EXE, &ignored));
  ASSERT_FALSE(info.empty());
  ASSERT_TRUE(GetFileVersionInfoA(TUNELARK_EXE, 0, static_cast<DWORD>(info.size()), info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(95, 0)));
  EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>(MAKELONG(95, 0)));
  EXPECT_EQ(VersionString(info, "FileVersion"), "0.95");
  EXPECT_EQ(VersionString(info, "ProductVersion"), "0.95");
  EXPECT_EQ(VersionString(info, "ProductName"), "Tunelark");
  EXPECT_EQ(VersionString(info, "OriginalFilename"), "tunelark.exe");
  EXPECT_THAT(VersionString(info, "FileDescription"), HasSubstr("playlist"));
  EXPECT_EQ(VersionString(info, "Comments"), TUNELARK_HOMEPAGE);
}

// Counts the pixels of a colour in a control as it paints itself.
int PixelsOf(HWND control, COLORREF colour) {
  RECT size;
  GetClientRect(control, &size);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, size.right, size.bottom);
  const HGDIOBJ old = SelectObject(memory, picture);
  SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
  int count = 0;
  for (int y = 0; y < size.bottom; ++y)
    for (int x = 0; x < size.right; ++x)
      count += GetPixel(memory, x, y) == colour;
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return count;
}

class LookTest : public ::testing::Test {
protected:
  void SetUp() override {
    Settings = {};
    form = std::make_unique<TForm1>(dialogs, dir / "tunelark.dat");
    form->Show(SW_SHOW);
    SetForegroundWindow(form->Handle());
  }
  void TearDown() override {
    form.reset();
    DrainMessages();
  }
  HWND Field(TMainId id) const { return Item(form->Handle(), id); }
  HWND Field(TOptionsId id) const { return Item(form->Options().Handle(), id); }

  TTempDir dir;
  TScriptedWinDialogs dialogs;
  std::unique_ptr<TForm1> form;
};

// The buttons are the themed common controls; Create HTML is one of them,
// its letters red, and like its neighbours it becomes the default button
// (Enter presses it) when it has the focus.
TEST_F(LookTest, CreateHtmlIsAThemedButtonWithRedLetters) {
  const HWND create = Field(TMainId::CreateButton);
  const HWND text = Field(TMainId::TextButton);
  SIZE ideal{};
  EXPECT_TRUE(SendMessageA(create, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
  EXPECT_EQ(GetWindowLongA(create, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_GT(PixelsOf(create, RGB(255, 0, 0)), 20);
  EXPECT_EQ(PixelsOf(text, RGB(255, 0, 0)), 0);
  EnableWindow(create, FALSE);
  EXPECT_EQ(PixelsOf(create, RGB(255, 0, 0)), 0);
  EnableWindow(create, TRUE);

  // Tab from Options... to Create HTML, on to the output area, then to Text
  // List, which the output area hands Tab on to.
  SetFocus(Field(TMainId::OptionsButton));
  for (const HWND button : {create, Field(TMainId::Memo1), text}) {
    EXPECT_TRUE(PressKey(form->Handle(), VK_TAB));
    ASSERT_EQ(GetFocus(), button);
    for (const HWND other : {create, text})
      EXPECT_EQ(GetWindowLongA(other, GWL_STYLE) & BS_TYPEMASK,
                other == button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  }
}

TEST_F(LookTest, OkAndCancelCarryTheirGlyphs) {
  for (const auto id : {TOptionsId::OKBtn, TOptionsId::CancelBtn}) {
    SCOPED_TRACE(static_cast<int>(id));
    const auto glyph =
        reinterpret_cast<HICON>(SendMessageA(Field(id), BM_GETIMAGE, IMAGE_ICON, 0));
    ASSERT_NE(glyph, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(glyph, &info));
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(TextOf(Field(id)), PlaceOf(id).Caption);
  }
  // The tick is green and the cross red, beside the captions.
  EXPECT_GT(PixelsOf(Field(TOptionsId::OKBtn), RGB(0x2e, 0x8b, 0x2e)), 5);
  EXPECT_GT(PixelsOf(Field(TOptionsId::CancelBtn), RGB(0xc6, 0x28, 0x28)), 5);
}

TEST_F(LookTest, TheWindowShowsTheProgramsIcon) {
  for (const auto& [which, metric] : {std::pair{ICON_SMALL, SM_CXSMICON}, std::pair{ICON_BIG, SM_CXICON}}) {
    const auto icon = reinterpret_cast<HICON>(SendMessageA(form->Handle(), WM_GETICON, which, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(metric));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

std::string AccessibleName(HWND control) {
  IAccessible* object = nullptr;
  const HRESULT found = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                                   __uuidof(IAccessible), reinterpret_cast<void**>(&object));
  if (FAILED(found))
    return "(no accessible object: " + std::to_string(found) + ")";
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string result = "(no name)";
  if (object->get_accName(self, &name) == S_OK && name) {
    char text[256] = "";
    WideCharToMultiByte(CP_ACP, 0, name, -1, text, sizeof text, nullptr, nullptr);
    result = text;
    SysFreeString(name);
  }
  object->Release();
  return result;
}

// A screen reader names a field by the label made just before it, and the
// two browse buttons by what they do; "..." stays on the buttons.
TEST_F(LookTest, ScreenReadersNameEveryFieldAndBrowseButton) {
  for (const auto& pair : MainLabels)
    EXPECT_EQ(GetWindow(Field(pair.Field), GW_HWNDPREV), Field(pair.Label))
        << PlaceOf(pair.Label).Name;
  for (const auto& pair : OptionsLabels)
    EXPECT_EQ(GetWindow(Field(pair.Field), GW_HWNDPREV), Field(pair.Label))
        << PlaceOf(pair.Label).Name;

  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  EXPECT_EQ(AccessibleName(Field(TMainId::SourceButton)), SourceButtonAccessibleName);
  EXPECT_EQ(AccessibleName(Field(TMainId::DestButton)), DestButtonAccessibleName);
  EXPECT_EQ(AccessibleName(Field(TMainId::TextButton)), "Text List");
  // Named by no label: otherwise a field takes the name of the label made
  // before it, whatever that names.
  EXPECT_EQ(AccessibleName(Field(TMainId::Memo1)), MemoAccessibleName);
  EXPECT_EQ(AccessibleName(Field(TOptionsId::StyleEdit)), StyleEditAccessibleName);
  CoUninitialize();
  EXPECT_EQ(TextOf(Field(TMainId::SourceButton)), "...");
  EXPECT_EQ(TextOf(Field(TMainId::DestButton)), "...");
}

// The stylesheet field's check box lies in front of it and reaches a pixel
// into it: the field's left border shows all the same, in the border's
// colour and not the face of the dialog beside it, along its whole height.
void ExpectStyleFieldBorderShows(HWND dialog) {
  ShowWindow(dialog, SW_SHOWNA);
  UpdateWindow(dialog);
  DrainMessages();
  const RECT field = ClientPlace(dialog, GetDlgItem(dialog, static_cast<int>(TOptionsId::StyleEdit)));
  HDC dc = GetDC(dialog);
  int covered = 0;
  for (int y = field.top + 3; y < field.bottom - 3; ++y)
    covered += GetPixel(dc, field.left, y) == GetPixel(dc, field.left - 2, y);
  ReleaseDC(dialog, dc);
  ShowWindow(dialog, SW_HIDE);
  EXPECT_EQ(covered, 0) << "rows of the field's left border covered";
}

TEST_F(LookTest, TheStylesheetFieldShowsItsWholeBorder) {
  ExpectStyleFieldBorderShows(form->Options().Handle());
}

}  // namespace

namespace {

// Both windows as the layout tables give them, scaled to dpi: the client
// area, every control at its place and size (a pixel either way for the
// rounding), in the window's font scaled alike, its caption not cut off.
// The frame is the system's, drawn for the display's real dots per inch:
// the client area is checked only at those (real).
template <typename TId, std::size_t N>
void ExpectScaledLayout(HWND window, const TWindowFrame& frame, const TControlPlace<TId> (&table)[N],
                        UINT dpi, bool real = true) {
  SCOPED_TRACE(std::string(frame.Name) + " at " + std::to_string(dpi) + " dpi");
  const double scale = dpi / 96.0;
  RECT client;
  GetClientRect(window, &client);
  if (real) {
    EXPECT_NEAR(client.right, frame.ClientWidth * scale, 1);
    EXPECT_NEAR(client.bottom, frame.ClientHeight * scale, 1);
  }
  for (const auto& c : table) {
    if (c.Kind == TControlKind::Panel)
      continue;
    SCOPED_TRACE(std::string(c.Name));
    const HWND control = GetDlgItem(window, static_cast<int>(c.Id));
    int x = c.X, y = c.Y;
    if (c.Parent != TId::None) {
      x += PlaceOf(table, c.Parent).X;
      y += PlaceOf(table, c.Parent).Y;
    }
    const RECT place = ClientPlace(window, control);
    const int width = place.right - place.left, height = place.bottom - place.top;
    EXPECT_NEAR(place.left, x * scale, 1);
    EXPECT_NEAR(place.top, y * scale, 1);
    EXPECT_NEAR(height, c.H * scale, 1);
    if (c.Kind == TControlKind::Label)
      EXPECT_GE(width, c.W * scale - 1);
    else
      EXPECT_NEAR(width, c.W * scale, 1);
    if (c.Kind == TControlKind::Bevel)
      continue;
    const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTA face{};
    ASSERT_NE(GetObjectA(font, sizeof face, &face), 0);
    EXPECT_NEAR(face.lfHeight, -frame.FontPixels * scale, 1);

    // The caption fits: beside the box of a check box, inside a label.
    if (c.Kind != TControlKind::CheckBox && c.Kind != TControlKind::Label)
      continue;
    std::string caption = TextOf(control);
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, font);
    RECT text{0, 0, 0, 0};
    DrawTextA(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    const int box = c.Kind == TControlKind::CheckBox ? GetSystemMetrics(SM_CXMENUCHECK) : 0;
    EXPECT_LE(box + text.right, width) << caption;
    EXPECT_LE(text.bottom, height + 1) << caption;
  }
}

// The display's dots per inch in the registry of the Wine folder, which Wine
// reads when a program starts; the old value comes back at the end.
class TRegistryDpi {
public:
  explicit TRegistryDpi(DWORD dpi) {
    RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                    KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &Key, nullptr);
    DWORD size = sizeof Old;
    HadOld = RegQueryValueExA(Key, "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&Old),
                              &size) == ERROR_SUCCESS;
    RegSetValueExA(Key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  }
  ~TRegistryDpi() {
    if (HadOld)
      RegSetValueExA(Key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Old), sizeof Old);
    else
      RegDeleteValueA(Key, "LogPixels");
    RegCloseKey(Key);
  }
  TRegistryDpi(const TRegistryDpi&) = delete;
  TRegistryDpi& operator=(const TRegistryDpi&) = delete;

private:
  HKEY Key = nullptr;
  DWORD Old = 0;
  bool HadOld = false;
};

// Runs the tests of filter in a new run of this program; its exit status.
DWORD RunSelf(const std::string& filter) {
  char self[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = "\"" + std::string(self) + "\" --gtest_filter=" + filter;
  STARTUPINFOA start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                      &process))
    return static_cast<DWORD>(-1);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

constexpr UINT HighDpi = 144;
constexpr char HighDpiRun[] = "TUNELARK_TEST_HIGH_DPI";
// The new run's status when the system did not take the new scale: the test
// is skipped then, not passed.
constexpr DWORD ScaleNotTaken = 77;

// At 150 % the windows are the layout's at 144 dots per inch, and the output
// area is all in view after a result. The display's scale is the system's,
// which Wine takes from its registry when a program starts: the test runs
// itself anew with 144 there and checks in that run.
TEST(HighDpiTest, BothWindowsScaleWithTheDisplay) {
  if (!GetEnvironmentVariableA(HighDpiRun, nullptr, 0)) {
    TRegistryDpi dpi(HighDpi);
    SetEnvironmentVariableA(HighDpiRun, "1");
    const DWORD status = RunSelf("HighDpiTest.*");
    SetEnvironmentVariableA(HighDpiRun, nullptr);
    if (status == ScaleNotTaken) GTEST_SKIP() << "the system keeps its dots per inch until the next logon";
    EXPECT_EQ(status, 0u);
    return;
  }
  if (SystemDpi() != HighDpi) std::exit(static_cast<int>(ScaleNotTaken));

  Settings = {};
  TTempDir dir;
  WriteBytes(dir / "list.m3u", ReadBytes(TestData("list.m3u")));
  TScriptedWinDialogs dialogs;
  TForm1 form(dialogs, dir / "tunelark.dat");
  form.Show(SW_SHOW);
  EXPECT_EQ(DpiOf(form.Handle()), HighDpi);
  ExpectScaledLayout(form.Handle(), MainWindow, MainControls, HighDpi);
  ExpectScaledLayout(form.Options().Handle(), OptionsWindow, OptionsControls, HighDpi);
  ExpectStyleFieldBorderShows(form.Options().Handle());

  SetWindowTextA(Item(form.Handle(), TMainId::SourceEdit), (dir / "list.m3u").c_str());
  SetWindowTextA(Item(form.Handle(), TMainId::DestEdit), (dir / "list.html").c_str());
  Click(Item(form.Handle(), TMainId::CreateButton));
  RECT frame, client;
  GetWindowRect(form.Handle(), &frame);
  GetClientRect(form.Handle(), &client);
  EXPECT_EQ(frame.bottom - frame.top, ResultHeight * 3 / 2);
  const RECT memo = ClientPlace(form.Handle(), Item(form.Handle(), TMainId::Memo1));
  EXPECT_LE(memo.bottom, client.bottom);
  EXPECT_LE(memo.right, client.right);
}

// Moved to a display of other dots per inch, the windows take its scale,
// and back. (Wine has one scale for all displays: the move is the message
// alone.)
TEST_F(LookTest, BothWindowsFollowTheDisplayTheyAreMovedTo) {
  const UINT dpi = DpiOf(form->Handle());
  for (const UINT to : {192u, 120u, dpi}) {
    for (const HWND window : {form->Handle(), form->Options().Handle()}) {
      RECT frame;
      GetWindowRect(window, &frame);
      SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&frame));
    }
    ExpectScaledLayout(form->Handle(), MainWindow, MainControls, to, to == dpi);
    ExpectScaledLayout(form->Options().Handle(), OptionsWindow, OptionsControls, to, to == dpi);
  }
}

}  // namespace
