#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "UserInput.h"
#include "ScriptedQtDialogs.h"
#include "Playlists.h"
#include "TestFiles.h"
#include "conversion/PageWriter.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/common/ProgramStart.h"
#include "ui/common/Layout.h"
#include "ui/qt/M3ucode.h"
#include "ui/qt/M3uopts.h"
#include "ui/qt/Strings.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FormTest : public ::testing::Test {
protected:
  void SetUp() override {
    Settings = {};
    AddedCount = 0;
    WriteBytes(dir / "list.m3u", ThreeSongs);
  }

  TForm1& Open() {
    form = std::make_unique<TForm1>(dialogs, dir / "tunelark.dat");
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return *form;
  }
  QString Memo() const { return Control<QPlainTextEdit>(*form, "Memo1").toPlainText(); }
  QString Text(const char* field) const { return Control<QLineEdit>(*form, field).text(); }
  int OuterHeight() const { return form->frameGeometry().height(); }

  TTempDir dir;
  TScriptedQtDialogs dialogs;
  std::unique_ptr<TForm1> form;
};

// "runlast" converts before the window is shown, when no frame is known yet;
// a window left open for one song still comes up 450 high with its frame, and
// the next command does not change its size.
TEST_F(FormTest, RunlastLeavesAWindow450HighFrameIncluded) {
  WriteBytes(dir / "one.m3u", "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n");
  ApplyDefaults();
  SaveSettings(dir / "one.m3u", dir / "one.html", dir / "tunelark.dat");
  form = std::make_unique<TForm1>(dialogs, dir / "tunelark.dat");
  EXPECT_EQ(RunCommandLine(form->Steps(), {"runlast"}), std::nullopt);
  EXPECT_THAT(dialogs.Shown, ElementsAre("message: Conversion successful! 1 files added."));

  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  // The offscreen platform frames its windows too, once they are shown.
  const int frame = OuterHeight() - form->height();
  EXPECT_GT(frame, 0);
  EXPECT_EQ(OuterHeight(), ResultHeight);

  const QRect before = form->frameGeometry();
  Click(*form, "TextButton");
  EXPECT_EQ(form->frameGeometry(), before);
  EXPECT_EQ(Memo(), "A - B  (1:01)");
}

TEST_F(FormTest, SameNameRuleRewritesTheDestinationAtEveryKeystroke) {
  Open();
  Type(*form, "DestEdit", "kept.html");
  Type(*form, "SourceEdit", "a.m3u");
  EXPECT_EQ(Text("DestEdit"), "kept.html");

  Settings.SameName = 1;
  Type(*form, "SourceEdit", "");
  std::vector<QString> dests;
  for (const QChar key : QString("d/a.m3u")) {
    QTest::keyClick(&Control<QLineEdit>(*form, "SourceEdit"), key.toLatin1());
    dests.push_back(Text("DestEdit"));
  }
  EXPECT_THAT(dests, ElementsAre("d.HTM", "d/.HTM", "d/a.HTM", "d/a.HTM", "d/a.HTM", "d/a.HTM",
                                 "d/a.HTM"));
}

// Drags onto the window, as a file manager starts them, at the middle of a
// control; whether the window took the drop. Which files a drop may bring is
// tested with the behaviour both front ends share: here, how Qt brings them.
class DropTest : public FormTest {
protected:
  bool Drop(const char* onto, QMimeData& data,
            Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) {
    return DragAndDrop(Control<QWidget>(*form, onto), data, actions);
  }
};

TEST_F(DropTest, APlaylistDroppedOnAnyControlKeepsTheBytesOfItsName) {
  std::filesystem::create_directory(dir.path / "music");
  WriteBytes(dir / "music/caf\xE9.m3u", ThreeSongs);
  Open();
  Settings.SameName = 1;
  // Onto any control: the fields and buttons leave drops to the window.
  for (const char* onto : {"SourceEdit", "DestEdit", "CreateButton", "Label1"}) {
    SCOPED_TRACE(onto);
    Type(*form, "SourceEdit", "before.m3u");
    QMimeData data;
    // A name that is not UTF-8 keeps its bytes.
    data.setUrls({FileUrl(dir / "music/caf\xE9.m3u")});
    data.setText("file://" + QString::fromStdString(dir / "music/caf%E9.m3u"));
    EXPECT_TRUE(Drop(onto, data));
    EXPECT_EQ(ToStd(Text("SourceEdit")), dir / "music/caf\xE9.m3u");
    EXPECT_EQ(ToStd(Text("DestEdit")), dir / "music/caf\xE9.HTM");
  }
  EXPECT_THAT(dialogs.Shown, IsEmpty());
  // Nothing ran: the page is only written by Create HTML.
  EXPECT_FALSE(std::filesystem::exists(dir / "music/caf\xE9.HTM"));
}

TEST_F(DropTest, AnythingButAFileOfThisMachineToCopyIsRefused) {
  struct {
    const char* name;
    QList<QUrl> urls;
    QString text;
    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  } const cases[] = {
      {"a file on another machine", {QUrl("file://otherhost" + QString::fromStdString(dir / "list.m3u"))}, {}},
      {"a web address", {QUrl("https://example.org/list.m3u")}, {}},
      {"bare text naming a playlist", {}, QString::fromStdString(dir / "list.m3u")},
      {"a drag that can only move the file", {FileUrl(dir / "list.m3u")}, {}, Qt::MoveAction},
  };
  Open();
  Type(*form, "SourceEdit", "before.m3u");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QMimeData data;
    if (!c.urls.isEmpty())
      data.setUrls(c.urls);
    if (!c.text.isEmpty())
      data.setText(c.text);
    EXPECT_FALSE(Drop("SourceEdit", data, c.actions));
    EXPECT_FALSE(Drop("GroupBox1", data, c.actions));
    EXPECT_EQ(Text("SourceEdit"), "before.m3u");
  }
  EXPECT_THAT(dialogs.Shown, IsEmpty());
}

// The output area's context menu, opened from the keyboard, is the edit's own
// menu with a separator and "Open Page in Browser" added at its end; the
// entry opens the page as a file URL.
TEST_F(FormTest, TheKeyboardsMenuIsTheEditsOwnWithOpenPageInBrowserLast) {
  Open();
  auto& memo = Control<QPlainTextEdit>(*form, "Memo1");
  const auto texts = [](const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
      texts << (action->isSeparator() ? "-" : action->text());
    return texts;
  };
  const std::unique_ptr<QMenu> usual(memo.createStandardContextMenu());
  ASSERT_FALSE(usual->actions().isEmpty());

  Type(*form, "SourceEdit", ToQt(dir / "list.m3u"));
  Type(*form, "DestEdit", ToQt(dir / "list.html"));
  Click(*form, "CreateButton");
  // The menu key, as the platform hands it on: a keyboard context menu
  // event for the focused widget, at the middle of the window.
  memo.setFocus();
  const QPoint middle = memo.rect().center();
  QContextMenuEvent key(QContextMenuEvent::Keyboard, middle, memo.mapToGlobal(middle));
  QApplication::sendEvent(&memo, &key);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(texts(*menu), texts(*usual) + QStringList({"-", "&Open Page in Browser"}));
  QAction* openPage = menu->actions().back();
  EXPECT_TRUE(openPage->isEnabled());
  openPage->trigger();
  menu->close();
  ASSERT_EQ(dialogs.OpenedUrls.size(), 1u);
  EXPECT_EQ(dialogs.OpenedUrls[0], QUrl::fromLocalFile(QString::fromStdString(dir / "list.html")));
}

// The page goes to the desktop as a file URL of its real path: a link and
// ".." in the typed path are resolved before the desktop sees it.
TEST_F(FormTest, OpenPageInBrowserHandsTheDesktopTheRealFile) {
  Open();
  namespace fs = std::filesystem;
  fs::create_directories(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "link");
  const std::string real = fs::canonical(dir.path).string() + "/real/list.html";
  Settings.Overwrite = 1;
  Type(*form, "SourceEdit", ToQt(dir / "list.m3u"));
  Type(*form, "DestEdit", ToQt((dir / "link") + "/../real/./list.html"));
  Click(*form, "CreateButton");
  dialogs.Shown.clear();
  form->Steps().OpenPageItemClick();
  ASSERT_EQ(dialogs.OpenedUrls.size(), 1u);
  EXPECT_EQ(dialogs.OpenedUrls[0], QUrl::fromLocalFile(QString::fromStdString(real)));
  EXPECT_THAT(dialogs.Shown, IsEmpty());
}

TEST_F(FormTest, EnterOnAFocusedButtonPressesIt) {
  Open();
  auto& browse = Control<QPushButton>(*form, "SourceButton");
  struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::size_t dialogs;
  } const keys[] = {
      {"Space", Qt::Key_Space, Qt::NoModifier, 1},
      {"Enter", Qt::Key_Return, Qt::NoModifier, 1},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
      {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, 0},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    dialogs.FileDialogFolders.clear();
    browse.setFocus();
    QTest::keyClick(&browse, k.key, k.modifiers);
    EXPECT_EQ(dialogs.FileDialogFolders.size(), k.dialogs);
  }

  // The commands too; Enter in a field presses nothing.
  Type(*form, "SourceEdit", QString::fromStdString(dir / "list.m3u"));
  QTest::keyClick(&Control<QLineEdit>(*form, "SourceEdit"), Qt::Key_Return);
  EXPECT_TRUE(Memo().isEmpty());
  auto& textList = Control<QPushButton>(*form, "TextButton");
  textList.setFocus();
  QTest::keyClick(&textList, Qt::Key_Return);
  EXPECT_TRUE(Memo().startsWith("Queen - Bicycle Race"));
  EXPECT_THAT(dialogs.Shown, IsEmpty());
}

// What a screen reader says for each control that takes the focus.
TEST_F(FormTest, ScreenReadersHearANameForEveryField) {
  const std::pair<const char*, QString> names[] = {
      {"SourceEdit", "Source File (m3u)"},
      {"SourceButton", "Browse for the playlist"},
      {"DestEdit", "Destination Filename (html)"},
      {"DestButton", "Browse for the page"},
      {"OptionsButton", "Options..."},
      {"CreateButton", "Create HTML"},
      {"TextButton", "Text List"},
      {"Memo1", "Output"},
      {"StyleEdit", "Link to stylesheet"},
  };
  Open();
  for (const auto& [control, name] : names) {
    SCOPED_TRACE(control);
    const bool options = std::string_view(control) == "StyleEdit";
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(
        &Control<QWidget>(options ? static_cast<QWidget&>(form->Options()) : *form, control));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), name);
  }
  // The labels stay as they are, and say which field they name.
  for (const auto& [label, field] : {std::pair{"Label1", "SourceEdit"}, {"Label2", "DestEdit"}}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(Control<QLabel>(*form, label).buddy(), &Control<QWidget>(*form, field));
  }
  EXPECT_EQ(Control<QLabel>(*form, "Label1").text(), "Source File (m3u)");
  EXPECT_EQ(Control<QLabel>(*form, "Label2").text(), "Destination Filename (html)");
}

// The stylesheet field's check box reaches a pixel into it; the field lies
// in front of it, so that its left border shows.
TEST_F(FormTest, TheStylesheetFieldShowsItsWholeBorder) {
  Open();
  QWidget& field = Control<QWidget>(form->Options(), "StyleEdit");
  const QWidget& box = Control<QWidget>(form->Options(), "OptStyle");
  ASSERT_EQ(box.parentWidget(), field.parentWidget());
  ASSERT_TRUE(box.geometry().intersects(field.geometry()));
  const QPoint edge(field.geometry().left(), field.geometry().center().y());
  EXPECT_EQ(field.parentWidget()->childAt(edge), &field);
}

// The open dialog takes only a file that exists, the save dialog only a name
// in a folder that exists, and each stays open: the open dialog's button
// refuses to press, the save dialog says why in a box.
TEST_F(FormTest, BrowseDialogsRefuseWhatIsNotThere) {
  struct {
    const char* button;
    std::string refused;
    std::vector<std::string> boxes;
    std::string accepted;
    const char* field;
  } const cases[] = {
      {"SourceButton", dir / "gone.m3u", {}, dir / "list.m3u", "SourceEdit"},
      {"DestButton", dir / "missing/x.html",
       {dir / "missing" + "\nDirectory not found.\nPlease verify the correct directory name was given."},
       dir / "new.html", "DestEdit"},
  };
  Open();
  // A file dialog keeps history in Qt's settings: none exists before the user browses.
  EXPECT_EQ(form->findChild<QFileDialog*>(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    std::vector<std::string> boxes;
    std::vector<bool> enabled;
    dialogs.FileDialogScript = [&](QFileDialog& dialog) {
      auto& name = Control<QLineEdit>(dialog, "fileNameEdit");
      QAbstractButton* accept = Control<QDialogButtonBox>(dialog, "buttonBox").buttons().constFirst();
      for (const auto& typed : {c.refused, c.accepted}) {
        name.setText(QString::fromStdString(typed));
        enabled.push_back(accept->isEnabled());
        // A box is modal: answer it from inside its own event loop.
        QTimer::singleShot(0, [&] {
          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.push_back(box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
          }
        });
        QTest::mouseClick(accept, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Refused, the dialog stays open for another name.
        EXPECT_EQ(dialog.isVisible(), typed == c.refused);
      }
    };
    Click(*form, c.button);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_THAT(enabled, ElementsAre(c.boxes.size() == 1, true));
    EXPECT_EQ(Text(c.field).toStdString(), c.accepted);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_THAT(dialogs.Shown, IsEmpty());
}

// The playlist dialog offers each kind of playlist the program reads, the
// M3U filter first and chosen at first.
TEST_F(FormTest, PlaylistDialogOffersEveryPlaylistKind) {
  Open();
  QStringList filters;
  QString chosen;
  dialogs.FileDialogScript = [&](QFileDialog& dialog) {
    filters = dialog.nameFilters();
    chosen = dialog.selectedNameFilter();
    dialog.reject();
  };
  Click(*form, "SourceButton");
  EXPECT_EQ(filters, QStringList({"Winamp playlist (*.m3u *.m3u8)", "PLS playlist (*.pls)",
                                  "XSPF playlist (*.xspf)", "All playlists (*.m3u *.m3u8 *.pls *.xspf)"}));
  EXPECT_EQ(chosen, "Winamp playlist (*.m3u *.m3u8)");
}

// Stored paths whose bytes are not UTF-8 go through the fields unchanged.
TEST_F(FormTest, StoredPathsKeepTheirBytes) {
  ApplyDefaults();
  SaveSettings("caf\xE9/list.m3u", "caf\xE9.html", dir / "tunelark.dat");
  const std::string stored = ReadBytes(dir / "tunelark.dat");
  Open();
  EXPECT_EQ(ToStd(Text("SourceEdit")), "caf\xE9/list.m3u");
  form->close();
  EXPECT_EQ(ReadBytes(dir / "tunelark.dat"), stored);
}

}  // namespace
