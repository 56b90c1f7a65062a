#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Controls.h"
#include "FakeDialogs.h"
#include "TestFiles.h"
#include "conversion/PageWriter.h"
#include "conversion/Reader.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/common/CommandLine.h"
#include "ui/common/Layout.h"
#include "ui/qt/M3ucode.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Queen - Bicycle Race, Queen - Radio Ga Ga, ABBA - Waterloo.
const std::string ThreeSongs = ReadBytes(TestData("list.m3u"));
const std::string BadDuration =
    "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n#EXTINF:6x,C - D\r\nd.mp3\r\n";
const std::string ConvertedThree = "message: Conversion successful! 3 files added.";
const std::string OverwriteQuestion = "warning: The destination file already exists. Overwrite?";

// The memo shows the page's lines without their CRs.
QString AsShown(std::string page) {
  std::erase(page, '\r');
  return QString::fromStdString(page);
}

class FormTest : public ::testing::Test {
protected:
  void SetUp() override {
    Settings = {};
    AddedCount = 0;
    WriteBytes(dir / "list.m3u", ThreeSongs);
    WriteBytes(dir / "bad.m3u", BadDuration);
  }

  TForm1& Open() {
    form = std::make_unique<TForm1>(dialogs, dir / "tunelark.dat");
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return *form;
  }
  void Request(const std::string& source, const std::string& dest) {
    Type(*form, "SourceEdit", QString::fromStdString(source));
    Type(*form, "DestEdit", QString::fromStdString(dest));
  }
  QString Memo() const { return Control<QPlainTextEdit>(*form, "Memo1").toPlainText(); }
  QString Text(const char* field) const { return Control<QLineEdit>(*form, field).text(); }
  int OuterHeight() const { return form->frameGeometry().height(); }

  TTempDir dir;
  TFakeDialogs dialogs;
  std::unique_ptr<TForm1> form;
};

TEST_F(FormTest, CreateHtmlWritesThePageShowsItAndReportsTheCount) {
  Open();
  Request(dir / "list.m3u", dir / "list.html");
  Click(*form, "CreateButton");

  const std::string page = ReadBytes(dir / "list.html");
  EXPECT_THAT(page, StartsWith("<html>\r\n"));
  EXPECT_EQ(Memo(), AsShown(page));
  EXPECT_THAT(dialogs.Shown, ElementsAre(ConvertedThree));
  EXPECT_EQ(OuterHeight(), ResultHeight);
  const QRect memo = Control<QPlainTextEdit>(*form, "Memo1").geometry();
  EXPECT_TRUE(form->rect().contains(memo));

  // A second run that writes no entry replaces the shown page and still succeeds.
  Settings.ExcludeMP3 = 1;
  dialogs.WarningAnswers = {true};
  Click(*form, "CreateButton");
  EXPECT_THAT(dialogs.Shown, ElementsAre(ConvertedThree, OverwriteQuestion,
                                          "message: Conversion successful! 0 files added."));
  EXPECT_EQ(Memo(), AsShown(ReadBytes(dir / "list.html")));
  EXPECT_FALSE(Memo().contains("Waterloo"));
  EXPECT_EQ(OuterHeight(), ResultHeight);
}

// "runlast" converts before the window is shown, when no frame is known yet;
// a window left open for one song still comes up 450 high with its frame, and
// the next command does not change its size.
TEST_F(FormTest, RunlastLeavesAWindow450HighFrameIncluded) {
  WriteBytes(dir / "one.m3u", "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n");
  ApplyDefaults();
  SaveSettings(dir / "one.m3u", dir / "one.html", dir / "tunelark.dat");
  form = std::make_unique<TForm1>(dialogs, dir / "tunelark.dat");
  EXPECT_EQ(RunCommandLine(*form, dialogs, {"runlast"}), std::nullopt);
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

TEST_F(FormTest, RefusedRequestsConvertNothingAndFocusTheFieldToCorrect) {
  WriteBytes(dir / "old.html", "old page");
  struct {
    const char* name;
    std::string source, dest;
    std::vector<std::string> shown;
    const char* focus;
  } const cases[] = {
      {"no source", "", dir / "list.html", {"error: No source file specified."}, "SourceEdit"},
      {"wrong destination type", dir / "list.m3u", dir / "list.txt",
       {"error: Destination filename must be in *.htm or *.html format."}, "DestEdit"},
      {"replacing a page answered with Cancel", dir / "list.m3u", dir / "old.html",
       {OverwriteQuestion}, "DestEdit"},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.Shown.clear();
    Request(c.source, c.dest);
    Control<QPushButton>(*form, "CreateButton").setFocus();
    Click(*form, "CreateButton");
    EXPECT_EQ(dialogs.Shown, c.shown);
    EXPECT_EQ(form->focusWidget(), &Control<QLineEdit>(*form, c.focus));
  }
  EXPECT_EQ(ReadBytes(dir / "old.html"), "old page");
  EXPECT_FALSE(std::filesystem::exists(dir / "list.html"));
  EXPECT_TRUE(Memo().isEmpty());
  EXPECT_EQ(form->height(), 216);
}

TEST_F(FormTest, ARaisedErrorEndsTheCommandAndTheWindowGoesOn) {
  Open();
  // Every file is closed by the time the box shows.
  dialogs.OnShow = [] {
    EXPECT_FALSE(PlaylistIn.IsOpen());
    EXPECT_FALSE(PageOut.IsOpen());
  };
  const std::string boxText = "error box: '6x' is not a valid integer value.";

  Request(dir / "bad.m3u", "");
  Click(*form, "TextButton");
  EXPECT_THAT(dialogs.Shown, ElementsAre(boxText));
  EXPECT_EQ(Memo(), "A - B  (1:01)");
  EXPECT_EQ(form->height(), 216);

  Request(dir / "bad.m3u", dir / "bad.html");
  Click(*form, "CreateButton");
  EXPECT_THAT(dialogs.Shown, ElementsAre(boxText, boxText));
  EXPECT_EQ(Memo(), "A - B  (1:01)");
  EXPECT_EQ(form->height(), 216);

  Request(dir / "list.m3u", dir / "list.html");
  Click(*form, "CreateButton");
  EXPECT_THAT(dialogs.Shown, ElementsAre(boxText, boxText, ConvertedThree));
}

TEST_F(FormTest, TextListNeedsNoDestinationAndListsEverySong) {
  Open();
  Settings.ExcludeMP3 = 1;
  Request(dir / "list.m3u", "page.txt");
  Click(*form, "TextButton");
  EXPECT_EQ(Memo(),
            "Queen - Bicycle Race  (4:05)\nQueen - Radio Ga Ga  (3:20)\nABBA - Waterloo  (3:10)");
  EXPECT_THAT(dialogs.Shown, IsEmpty());
  EXPECT_EQ(OuterHeight(), ResultHeight);
  EXPECT_FALSE(std::filesystem::exists(dir / "page.txt"));
}

TEST_F(FormTest, OutputBeyondTheCapacityShowsTheNoRoomLine) {
  // Long titles, so that a few thousand songs fill the output area.
  const std::string title(200, 't');
  const std::size_t listLine = ("A - " + title + "  (0:01)").size() + 1;
  const std::size_t songs = TForm1::QtMemoCapacity.Chars / listLine + 10;
  std::string playlist = "#EXTM3U\r\n";
  for (std::size_t i = 0; i < songs; ++i)
    playlist += "#EXTINF:1,A - " + title + "\r\nC:\\a.mp3\r\n";
  WriteBytes(dir / "long.m3u", playlist);
  Open();
  Request(dir / "long.m3u", dir / "long.html");

  Click(*form, "TextButton");
  const QStringList lines = Memo().split('\n');
  EXPECT_EQ(static_cast<std::size_t>(lines.size()), TForm1::QtMemoCapacity.Chars / listLine);
  EXPECT_EQ(lines.last(), "Not enough memory to continue.");
  EXPECT_EQ(lines[lines.size() - 2].toStdString(), "A - " + title + "  (0:01)");
  EXPECT_THAT(dialogs.Shown, IsEmpty());

  Click(*form, "CreateButton");
  EXPECT_EQ(Memo(), "Not enough memory to display HTML.");
  EXPECT_THAT(dialogs.Shown,
              ElementsAre("message: Conversion successful! " + std::to_string(songs) +
                          " files added."));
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

TEST_F(FormTest, OptionsDecideWhetherTheDestinationCanBeEdited) {
  struct {
    const char* name;
    bool sameName;
    bool ok;
    const char* dest;
    bool editable;
  } const steps[] = {
      {"same name on with OK", true, true, "music/list.HTM", false},
      {"same name off with OK", false, true, "music/list.HTM", true},
      {"same name on with Cancel", true, false, "music/list.HTM", true},
  };
  Open();
  Request("music/list.m3u", "page.html");
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    dialogs.DialogScript = [&](QDialog& dialog) {
      Control<QCheckBox>(dialog, "OptSameName").setChecked(s.sameName);
      Click(dialog, s.ok ? "OKBtn" : "CancelBtn");
    };
    Click(*form, "OptionsButton");
    EXPECT_EQ(Text("DestEdit"), s.dest);
    EXPECT_EQ(Control<QLineEdit>(*form, "DestEdit").isEnabled(), s.editable);
    EXPECT_EQ(Control<QPushButton>(*form, "DestButton").isEnabled(), s.editable);
  }
}

TEST_F(FormTest, BrowseDialogsOpenInTheOtherFieldsFolder) {
  std::filesystem::create_directory(dir.path / "pages");
  const QString folder = QString::fromStdString(dir.path.string());
  struct {
    const char* button;
    const char* otherField;
    QString otherText;
    QString opensIn;
    const char* field;
  } const cases[] = {
      {"SourceButton", "DestEdit", folder + "/pages/x.html", folder + "/pages", "SourceEdit"},
      {"DestButton", "SourceEdit", folder + "/list.m3u", folder, "DestEdit"},
  };
  Open();
  // A file dialog keeps history in Qt's settings: none exists before the user browses.
  EXPECT_EQ(form->findChild<QFileDialog*>(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    dialogs.FileDialogFolders.clear();
    Type(*form, c.otherField, c.otherText);
    Type(*form, c.field, "before");
    dialogs.FileChoice = std::nullopt;
    Click(*form, c.button);
    EXPECT_EQ(Text(c.field), "before");
    dialogs.FileChoice = "/chosen/file";
    Click(*form, c.button);
    EXPECT_EQ(Text(c.field), "/chosen/file");
    EXPECT_THAT(dialogs.FileDialogFolders, ElementsAre(c.opensIn, c.opensIn));
  }
}

// Drags onto the window, as a file manager starts them, at the middle of a
// control; whether the window took the drop.
class DropTest : public FormTest {
protected:
  bool Drop(const char* onto, QMimeData& data,
            Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) {
    QWidget& target = Control<QWidget>(*form, onto);
    const QPointF at = QRectF(target.rect()).center();
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
      return false;
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    // A move would have the file manager take the playlist away.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    return drop.isAccepted();
  }
  static QUrl FileUrl(const std::string& encodedPath) {
    return QUrl("file://" + QString::fromStdString(encodedPath));
  }
};

TEST_F(DropTest, ADroppedPlaylistBecomesTheSourceAndTheSameNameRuleFollows) {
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
    data.setUrls({FileUrl(dir / "music/caf%E9.m3u")});
    data.setText("file://" + QString::fromStdString(dir / "music/caf%E9.m3u"));
    EXPECT_TRUE(Drop(onto, data));
    EXPECT_EQ(form->SourceText(), dir / "music/caf\xE9.m3u");
    EXPECT_EQ(form->DestText(), dir / "music/caf\xE9.HTM");
  }
  EXPECT_THAT(dialogs.Shown, IsEmpty());
  // Nothing ran: the page is only written by Create HTML.
  EXPECT_FALSE(std::filesystem::exists(dir / "music/caf\xE9.HTM"));
}

TEST_F(DropTest, AnythingButOnePlaylistFileIsRefused) {
  std::filesystem::create_directory(dir.path / "folder.m3u");
  struct {
    const char* name;
    QList<QUrl> urls;
    QString text;
    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  } const cases[] = {
      {"two playlists", {FileUrl(dir / "list.m3u"), FileUrl(dir / "bad.m3u")}, {}},
      {"a folder", {FileUrl(dir / "folder.m3u")}, {}},
      {"a file that is not there", {FileUrl(dir / "gone.m3u")}, {}},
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
  };
  Open();
  for (const auto& [control, name] : names) {
    SCOPED_TRACE(control);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&Control<QWidget>(*form, control));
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

TEST_F(FormTest, StoredPathsComeBackAndClosingSavesThem) {
  ApplyDefaults();
  Settings.SameName = 1;
  SaveSettings("music/list.m3u", "elsewhere.html", dir / "tunelark.dat");
  Settings = {};
  Open();
  // The stored destination wins over the one the same-name rule derived.
  EXPECT_EQ(Text("SourceEdit"), "music/list.m3u");
  EXPECT_EQ(Text("DestEdit"), "elsewhere.html");
  EXPECT_TRUE(Control<QLineEdit>(*form, "DestEdit").isEnabled());

  Type(*form, "SourceEdit", "new.m3u");
  Type(*form, "DestEdit", "new.html");
  form->close();
  Settings = {};
  ASSERT_TRUE(LoadSettings(dir / "tunelark.dat"));
  EXPECT_EQ(Settings.LastSource.Str(), "new.m3u");
  EXPECT_EQ(Settings.LastDest.Str(), "new.html");
  EXPECT_EQ(Settings.SameName, 1);
  EXPECT_THAT(dialogs.Shown, IsEmpty());
}

// Stored paths whose bytes are not UTF-8 go through the fields unchanged.
TEST_F(FormTest, StoredPathsKeepTheirBytes) {
  ApplyDefaults();
  SaveSettings("caf\xE9/list.m3u", "caf\xE9.html", dir / "tunelark.dat");
  const std::string stored = ReadBytes(dir / "tunelark.dat");
  Open();
  EXPECT_EQ(form->SourceText(), "caf\xE9/list.m3u");
  form->close();
  EXPECT_EQ(ReadBytes(dir / "tunelark.dat"), stored);
}

TEST_F(FormTest, SettingsFileErrorsAreReportedAndTheWindowGoesOn) {
  WriteBytes(dir / "tunelark.dat", "too short");
  Open();
  EXPECT_THAT(dialogs.Shown, ElementsAre("error box: Read beyond end of file."));
  EXPECT_TRUE(form->isVisible());

  std::filesystem::remove(dir / "tunelark.dat");
  std::filesystem::create_directory(dir / "tunelark.dat");
  form->close();
  EXPECT_THAT(dialogs.Shown, ElementsAre("error box: Read beyond end of file.",
                                          "error box: File access denied."));
  EXPECT_FALSE(form->isVisible());
}

}  // namespace
