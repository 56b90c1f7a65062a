#include "ui/qt/M3ucode.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/Files.h"
#include "ui/common/Layout.h"
#include "ui/qt/Controls.h"
#include "ui/qt/M3uopts.h"
#include "ui/qt/Dialogs.h"

namespace {

// The playlist a drag brings: one file on this machine, taken as the command
// line takes a path. Several files, folders, files elsewhere and bare text
// bring none. The name keeps its bytes, whatever their encoding.
std::optional<std::string> DroppedPlaylist(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1)
    return std::nullopt;
  const QUrl url = data->urls().constFirst();
  if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == "localhost"))
    return std::nullopt;
  const std::string path =
      QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
  if (!FileExists(path))
    return std::nullopt;
  return path;
}

// Takes a drag that brings a playlist, as a copy: a file manager that
// offered to move the file must leave it where it is.
bool AcceptPlaylist(QDropEvent* event) {
  if (!DroppedPlaylist(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    return false;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return true;
}

// Enter on a focused push button presses it, as Space does: what users of
// other desktops expect of a window that has no default button.
class TEnterPresses : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    if (!key->isAutoRepeat())
      static_cast<QPushButton*>(watched)->click();
    return true;
  }
};

// The save dialog takes a name only in a folder that exists, as the open
// dialog takes only a file that exists; Qt's own dialog would return a name
// in any folder typed. A platform's native dialog keeps to existing folders
// by itself and is left alone.
class TSaveDialog : public QFileDialog {
public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList files = selectedFiles();
    if (!testAttribute(Qt::WA_DontShowOnScreen) && !files.isEmpty()) {
      const QFileInfo chosen(files.constFirst());
      if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
        // In the words of Qt's own dialog, in the user's language where Qt has it.
        const QString text = QCoreApplication::translate(
            "QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.");
        MakeBox(QMessageBox::Warning, windowTitle(),
                ToStd(text.arg(QDir::toNativeSeparators(chosen.absolutePath()))), QMessageBox::Ok)
            ->exec();
        return;
      }
    }
    QFileDialog::accept();
  }
};

}  // namespace

template <auto Handler>
void TForm1::RunHandler() {
  RunReported(Dialogs, [this] { (this->*Handler)(); });
}

TForm1::TForm1(TQtDialogs& dialogs, std::string settingsPath)
    : TFormSteps(dialogs, std::move(settingsPath), QtMemoCapacity), Dialogs(dialogs) {
  ApplyWindowFrame(this, MainWindow);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  GroupBox1     = Make<QGroupBox>     (this, TMainId::GroupBox1);
  SourceEdit    = Make<QLineEdit>     (this, TMainId::SourceEdit);
  DestEdit      = Make<QLineEdit>     (this, TMainId::DestEdit);
  SourceButton  = Make<QPushButton>   (this, TMainId::SourceButton);
  DestButton    = Make<QPushButton>   (this, TMainId::DestButton);
  Label1        = Make<QLabel>        (this, TMainId::Label1);
  Label2        = Make<QLabel>        (this, TMainId::Label2);
  CreateButton  = Make<QPushButton>   (this, TMainId::CreateButton);
  OptionsButton = Make<QPushButton>   (this, TMainId::OptionsButton);
  Memo1         = Make<QPlainTextEdit>(this, TMainId::Memo1);
  TextButton    = Make<QPushButton>   (this, TMainId::TextButton);
  SetTabOrder(this, MainControls);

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
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setFocusPolicy(Qt::StrongFocus);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* enterPresses = new TEnterPresses(this);
  for (QPushButton* button : {SourceButton, DestButton, CreateButton, OptionsButton, TextButton})
    button->installEventFilter(enterPresses);
  // For screen readers: the labels name their fields, and the browse buttons
  // say what they browse for.
  Label1->setBuddy(SourceEdit);
  Label2->setBuddy(DestEdit);
  SourceButton->setAccessibleName(Latin1(SourceButtonAccessibleName));
  DestButton->setAccessibleName(Latin1(DestButtonAccessibleName));

  // Drops anywhere on the window, the fields included, go to the window.
  setAcceptDrops(true);
  SourceEdit->setAcceptDrops(false);
  DestEdit->setAcceptDrops(false);
  Memo1->setAcceptDrops(false);
  Memo1->viewport()->setAcceptDrops(false);

  CenterOnScreen(this);
  RunHandler<&TForm1::FormCreate>();
  OptionsDlg = new TOptionsDlg(Dialogs, this);
}

TForm1::~TForm1() = default;

void TForm1::closeEvent(QCloseEvent* event) {
  RunHandler<&TForm1::FormClose>();
  event->accept();
}

std::string TForm1::SourceText() const {
  return ToStd(SourceEdit->text());
}

std::string TForm1::DestText() const {
  return ToStd(DestEdit->text());
}

void TForm1::SetSourceText(const std::string& text) {
  SourceEdit->setText(ToQt(text));
}

void TForm1::SetDestText(const std::string& text) {
  DestEdit->setText(ToQt(text));
}

void TForm1::FocusSource() {
  SourceEdit->setFocus();
}

// A destination disabled by the same-name rule cannot take the focus; it
// then stays where it was.
void TForm1::FocusDest() {
  DestEdit->setFocus();
}

void TForm1::ShowMemo(const TMemoLines& lines) {
  Memo1->setPlainText(ToQt(lines.Text()));
}

void TForm1::ShowResultArea() {
  ResultShown = true;
  FitResultHeight();
}

// The height is the outer one, frame included. A window manager frames the
// window only once it is shown ("runlast" converts before that), and Qt learns
// the frame when the window manager moves the window into it; the height is
// set again then, so that the window neither comes up too tall nor jumps at
// the next command.
void TForm1::FitResultHeight() {
  if (!ResultShown)
    return;
  const int client = ResultHeight - (frameGeometry().height() - geometry().height());
  if (height() != client)
    setFixedHeight(client);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitResultHeight();
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitResultHeight();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  AcceptPlaylist(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  AcceptPlaylist(event);
}

// Setting the source fires the same-name rule as typing it would.
void TForm1::dropEvent(QDropEvent* event) {
  if (AcceptPlaylist(event))
    SetSourceText(*DroppedPlaylist(event->mimeData()));
}

void TForm1::EnableDest(bool enabled) {
  DestEdit->setEnabled(enabled);
  DestButton->setEnabled(enabled);
}

std::optional<std::string> TForm1::ChooseFile(QFileDialog*& dialog, const std::string& folder) {
  const bool open = &dialog == &ODlg;
  if (!dialog) {
    dialog = open ? new QFileDialog(this) : new TSaveDialog(this);
    dialog->setObjectName(open ? "ODlg" : "SDlg");
    if (open) {
      dialog->setAcceptMode(QFileDialog::AcceptOpen);
      dialog->setFileMode(QFileDialog::ExistingFile);
      dialog->setDefaultSuffix("m3u");
      dialog->setNameFilter("Winamp playlist (*.m3u)");
      dialog->selectFile("*.m3u");
    } else {
      dialog->setAcceptMode(QFileDialog::AcceptSave);
      dialog->setFileMode(QFileDialog::AnyFile);
      dialog->setDefaultSuffix("html");
      dialog->setNameFilter("HTML files (*.html *.htm)");
      dialog->selectFile("*.html");
      // Replacing a page is asked about by the checks, when it is about to happen.
      dialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
  }
  dialog->setDirectory(folder.empty() ? QDir::currentPath() : ToQt(folder));
  if (const auto path = Dialogs.ExecFileDialog(*dialog))
    return ToStd(*path);
  return std::nullopt;
}

std::optional<std::string> TForm1::ChooseSource(const std::string& folder) {
  return ChooseFile(ODlg, folder);
}

std::optional<std::string> TForm1::ChooseDest(const std::string& folder) {
  return ChooseFile(SDlg, folder);
}

bool TForm1::ExecuteOptions() {
  return OptionsDlg->Execute();
}
