/*
 * Runs the main window, which turns a playlist into an HTML page or into a plain text list shown
 * in the window. Each button or edit signal enters through RunHandler, so an exception in a
 * handler is reported rather than escaping into Qt's event loop. The handlers take the two paths
 * from the edit fields, have CanCreate check them, and hand the work to the conversion functions.
 * Output is gathered in a TMemoLines of limited size and then put into Memo1, which stays out of
 * view until ShowResultArea makes the window taller. The global Settings supplies the stored paths
 * at start and decides whether the destination follows the source.
 */
#include "ui/M3ucode.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>

#include "conversion/PageWriter.h"
#include "conversion/TextList.h"
#include "platform/Paths.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/Controls.h"
#include "ui/M3uopts.h"
#include "ui/Services.h"

namespace {

constexpr std::string_view PageExt = ".HTM";
constexpr const char* NoRoomForPageMsg = "Not enough memory to display HTML.";
constexpr const char* NoRoomForListMsg = "Not enough memory to continue.";

// Lines gathered for the output area, at most MemoCapacity characters.
struct TMemoLines {
  QStringList Lines;
  // Counts bytes as they arrive, before conversion by ToQt, plus one per line for the break: three
  // lines of 9 bytes make 30.
  std::size_t Used = 0;

  bool Add(std::string_view line) {
    // The test comes before anything is stored, so a refused line leaves the lines and the count
    // unchanged. A first line of 4194303 bytes just fits in the 4194304 allowed; one byte more is
    // refused.
    if (Used + line.size() + 1 > TForm1::MemoCapacity)
      return false;
    Used += line.size() + 1;
    Lines.append(ToQt(line));
    return true;
  }
  QString Text() const { return Lines.join(QLatin1Char('\n')); }
};

// A bare file name or an empty field has no folder part, so the current folder stands in.
QString FolderOf(const std::string& path) {
  const QString folder = ToQt(ExtractFilePath(path));
  return folder.isEmpty() ? QDir::currentPath() : folder;
}

}  // namespace

// The handler is a template argument, so every instance is a member function without parameters
// that connect can take as a slot. What the handler returns is dropped, as is the checked flag of
// clicked.
template <auto Handler>
void TForm1::RunHandler() {
  RunReported(Services, [this] { (this->*Handler)(); });
}

TForm1::TForm1(TServices& services, std::string settingsPath)
    : Services(services), SettingsFile(std::move(settingsPath)) {
  setObjectName("Form1");
  setWindowTitle("Tunelark v. 0.95");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // Memo1 starts at y = 224, below this height of 216, and so is hidden until ShowResultArea runs.
  setFixedSize(401, 216);
  QFont font("Times New Roman");
  font.setPixelSize(13);
  setFont(font);

  GroupBox1     = Make<QGroupBox>     (this,      "GroupBox1",       8,   8, 385, 169);
  SourceEdit    = Make<QLineEdit>     (GroupBox1, "SourceEdit",     24,  48, 281,  23);
  DestEdit      = Make<QLineEdit>     (GroupBox1, "DestEdit",       24, 104, 281,  23);
  SourceButton  = Make<QPushButton>   (GroupBox1, "SourceButton",  312,  46,  41,  25, "...");
  DestButton    = Make<QPushButton>   (GroupBox1, "DestButton",    312, 102,  41,  25, "...");
  Label1        = Make<QLabel>        (GroupBox1, "Label1",         24,  32,  92,  15, "Source File (m3u)");
  Label2        = Make<QLabel>        (GroupBox1, "Label2",         24,  88, 146,  15, "Destination Filename (html)");
  CreateButton  = Make<QPushButton>   (this,      "CreateButton",  280, 184,  97,  25, "&Create HTML");
  OptionsButton = Make<QPushButton>   (this,      "OptionsButton", 176, 184,  97,  25, "&Options...");
  Memo1         = Make<QPlainTextEdit>(this,      "Memo1",           8, 224, 385, 185);
  TextButton    = Make<QPushButton>   (this,      "TextButton",     80, 184,  89,  25, "&Text List");
  ODlg = new QFileDialog(this);
  ODlg->setObjectName("ODlg");
  SDlg = new QFileDialog(this);
  SDlg->setObjectName("SDlg");

  connect(SourceButton, &QPushButton::clicked, this, &TForm1::RunHandler<&TForm1::SourceButtonClick>);
  connect(DestButton, &QPushButton::clicked, this, &TForm1::RunHandler<&TForm1::DestButtonClick>);
  connect(SourceEdit, &QLineEdit::textChanged, this, &TForm1::RunHandler<&TForm1::SourceEditChange>);
  connect(CreateButton, &QPushButton::clicked, this, &TForm1::RunHandler<&TForm1::CreateButtonClick>);
  connect(OptionsButton, &QPushButton::clicked, this, &TForm1::RunHandler<&TForm1::OptionsButtonClick>);
  connect(TextButton, &QPushButton::clicked, this, &TForm1::RunHandler<&TForm1::TextButtonClick>);

  QPalette red = CreateButton->palette();
  red.setColor(QPalette::ButtonText, Qt::red);
  CreateButton->setPalette(red);
  Memo1->setReadOnly(true);
  // Must follow setReadOnly, which resets these flags; keyboard selection would otherwise be lost.
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setFocusPolicy(Qt::StrongFocus);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetTabOrder({SourceEdit, SourceButton, DestEdit, DestButton, OptionsButton, CreateButton,
               Memo1, TextButton});

  ODlg->setAcceptMode(QFileDialog::AcceptOpen);
  ODlg->setFileMode(QFileDialog::ExistingFile);
  ODlg->setDefaultSuffix("m3u");
  ODlg->setNameFilter("Winamp playlist (*.m3u)");
  ODlg->selectFile("*.m3u");
  SDlg->setAcceptMode(QFileDialog::AcceptSave);
  SDlg->setFileMode(QFileDialog::AnyFile);
  SDlg->setDefaultSuffix("html");
  SDlg->setNameFilter("HTML files (*.html *.htm)");
  SDlg->selectFile("*.html");
  // Replacing a page is asked about by the checks, when it is about to happen.
  SDlg->setOption(QFileDialog::DontConfirmOverwrite);

  CenterOnScreen(this);
  // The signals are already connected, so filling the source field here also runs
  // SourceEditChange. OptionsDlg is still null at this point; only OptionsButtonClick uses it, and
  // that needs a click.
  RunHandler<&TForm1::FormCreate>();
  OptionsDlg = new TOptionsDlg(Services, this);
}

// The controls and dialogs are children of the window, so Qt deletes them with it.
TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  if (!LoadSettings(SettingsFile))
    return;
  // The source first: the destination it may derive gives way to the stored one.
  SetSourceText(Settings.LastSource.Str());
  SetDestText(Settings.LastDest.Str());
}

void TForm1::FormClose() {
  SaveSettings(SourceText(), DestText(), SettingsFile);
}

// The event is accepted after RunHandler has dealt with any exception, so a failed save does not
// keep the window open.
void TForm1::closeEvent(QCloseEvent* event) {
  RunHandler<&TForm1::FormClose>();
  event->accept();
}

void TForm1::SourceButtonClick() {
  ODlg->setDirectory(FolderOf(DestText()));
  if (const auto path = Services.ExecFileDialog(*ODlg))
    SourceEdit->setText(*path);
}

void TForm1::DestButtonClick() {
  SDlg->setDirectory(FolderOf(SourceText()));
  if (const auto path = Services.ExecFileDialog(*SDlg))
    DestEdit->setText(*path);
}

// Runs on typing and on setText alike, so under the same-name rule a path chosen in the dialog or
// loaded from the settings also replaces the destination.
void TForm1::SourceEditChange() {
  if (Settings.SameName)
    SetDestText(ChangeFileExt(SourceText(), PageExt));
}

bool TForm1::CreateButtonClick() {
  if (!CanCreate(true, true))
    return false;
  // The path is read once, so the page shown comes from the same file that was written.
  const std::string dest = DestText();
  WritePage(SourceText(), dest);
  TMemoLines page;
  // The page is read back from disk for display. If it does not fit, only the message is shown,
  // but the file is complete and the command still reports success.
  const bool fits = ReadTextLines(dest, [&page](std::string_view line) { return page.Add(line); });
  Memo1->setPlainText(fits ? page.Text() : QString(NoRoomForPageMsg));
  ShowResultArea();
  Services.ShowMessage("Conversion successful! " + std::to_string(AddedCount) +
                       " files added.");
  return true;
}

void TForm1::OptionsButtonClick() {
  if (!OptionsDlg->Execute())
    return;
  // With the same-name rule the destination follows the source alone.
  const bool sameName = Settings.SameName != 0;
  if (sameName)
    SetDestText(ChangeFileExt(SourceText(), PageExt));
  DestEdit->setEnabled(!sameName);
  DestButton->setEnabled(!sameName);
}

void TForm1::TextButtonClick() {
  if (!CanCreate(true, false))
    return;
  Memo1->clear();
  // Declared before the guard below, so it is destroyed after it and is still alive when the guard
  // reads it.
  TMemoLines list;
  // The lines listed before a failure stay in view.
  const auto show = qScopeGuard([&] { Memo1->setPlainText(list.Text()); });
  if (!ListPlaylist(SourceText(), [&list](const std::string& line) { return list.Add(line); })) {
    // The last line gathered gives way to the message. Used is not lowered, which does no harm
    // because Add is not called again.
    if (!list.Lines.isEmpty())
      list.Lines.removeLast();
    list.Lines.append(NoRoomForListMsg);
  }
  ShowResultArea();
}

// The outer height, frame included, where the window manager tells it.
void TForm1::ShowResultArea() {
  // With a frame of 30 pixels the inside becomes 450 - 30 = 420 high, enough for Memo1, which ends
  // at 224 + 185 = 409.
  const int frame = frameGeometry().height() - geometry().height();
  setFixedHeight(ResultHeight - frame);
}

bool TForm1::CanCreate(bool ShowMessages, bool NeedDest) {
  // The :: is needed: inside the class the plain name finds this two-argument member instead of
  // the free function. The window passes itself as the host that supplies the paths, focus and
  // message boxes.
  return ::CanCreate(*this, ShowMessages, NeedDest);
}

void TForm1::SetSourceText(const std::string& text) {
  SourceEdit->setText(ToQt(text));
}

void TForm1::SetDestText(const std::string& text) {
  DestEdit->setText(ToQt(text));
}

std::string TForm1::SourceText() const {
  return ToStd(SourceEdit->text());
}

std::string TForm1::DestText() const {
  return ToStd(DestEdit->text());
}

void TForm1::FocusSource() {
  SourceEdit->setFocus();
}

// A destination disabled by the same-name rule cannot take the focus; it
// then stays where it was.
void TForm1::FocusDest() {
  DestEdit->setFocus();
}

void TForm1::ShowError(const std::string& message) {
  Services.ShowErrorDialog(message);
}

bool TForm1::AskWarning(const std::string& question) {
  return Services.AskWarning(question);
}
