#include "ui/qt/M3ucode.h"

#include <functional>
#include <utility>
#include <vector>

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>

#include "ui/common/Layout.h"
#include "ui/qt/LayoutWidgets.h"
#include "ui/qt/M3uopts.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/Strings.h"

namespace {

// The files a drag brings, by their paths on this machine; a file elsewhere,
// a web address or bare text brings none. A name keeps its bytes, whatever
// their encoding.
std::vector<std::string> DraggedPaths(const QMimeData* data) {
  if (!data || !data->hasUrls())
    return {};
  std::vector<std::string> paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == "localhost"))
      return {};
    paths.push_back(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
  }
  return paths;
}

// Takes a drag that brings a playlist, as a copy: a file manager that
// offered to move the file must leave it where it is.
bool AcceptPlaylist(QDropEvent* event) {
  if (!DragTaken(DraggedPaths(event->mimeData()), event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    return false;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return true;
}

// The output area: its context menu, from the right mouse button or the
// menu key, is the control's own with the window's entries added at its end.
class TMemo : public QPlainTextEdit {
public:
  using QPlainTextEdit::QPlainTextEdit;

  std::function<void(QMenu&)> AddToMenu;

protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (AddToMenu)
      AddToMenu(*menu);
    menu->popup(event->globalPos());
  }
};

// The save dialog takes a name only in a folder that exists (TBrowseDialog),
// as the Windows dialog does with OFN_PATHMUSTEXIST; Qt's own dialog would
// return a name in any folder typed. This is system glue: Qt's dialog is
// taught what the other systems' dialogs do by themselves, in their words.
class TSaveDialog : public QFileDialog {
public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList files = selectedFiles();
    // While a platform's native dialog stands in for this one (a desktop's
    // own, through Qt's platform theme), Qt keeps the widget off the screen
    // with WA_DontShowOnScreen: that is how QDialog shows a native helper.
    // The native dialog keeps to existing folders by itself and has already
    // said so; only Qt's own dialog is checked here.
    if (!testAttribute(Qt::WA_DontShowOnScreen) && !files.isEmpty()) {
      const QFileInfo chosen(files.constFirst());
      if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
        // Qt's own message for a folder that is not there, looked up by its
        // source text in Qt's translations, so that the user reads it in the
        // language the rest of the dialog speaks; the program adds no words.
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

TForm1::TForm1(TQtDialogs& dialogs, std::string settingsPath)
    : Dialogs(dialogs), FormSteps(*this, dialogs, std::move(settingsPath)) {
  ApplyWindowFrame(this, MainWindow);

  GroupBox1     = Make<QGroupBox>     (this, TMainId::GroupBox1);
  SourceEdit    = Make<QLineEdit>     (this, TMainId::SourceEdit);
  DestEdit      = Make<QLineEdit>     (this, TMainId::DestEdit);
  SourceButton  = Make<QPushButton>   (this, TMainId::SourceButton);
  DestButton    = Make<QPushButton>   (this, TMainId::DestButton);
  Label1        = Make<QLabel>        (this, TMainId::Label1);
  Label2        = Make<QLabel>        (this, TMainId::Label2);
  CreateButton  = Make<QPushButton>   (this, TMainId::CreateButton);
  OptionsButton = Make<QPushButton>   (this, TMainId::OptionsButton);
  auto* memo    = Make<TMemo>         (this, TMainId::Memo1);
  TextButton    = Make<QPushButton>   (this, TMainId::TextButton);
  SetTabOrder(this, MainControls);
  Memo1 = memo;

  connect(SourceEdit, &QLineEdit::textChanged, this, [this] { FormSteps.SourceChanged(); });
  for (const auto& [id, button] : {std::pair{TMainId::SourceButton, SourceButton},
                                   {TMainId::DestButton, DestButton},
                                   {TMainId::CreateButton, CreateButton},
                                   {TMainId::OptionsButton, OptionsButton},
                                   {TMainId::TextButton, TextButton}})
    connect(button, &QPushButton::clicked, this, [this, id = id] { FormSteps.Clicked(id); });

  memo->AddToMenu = [this](QMenu& menu) {
    menu.addSeparator();
    QAction* openPage = menu.addAction(Latin1(OpenPageCaption));
    openPage->setObjectName("OpenPageItem");
    openPage->setEnabled(FormSteps.PageToOpen().has_value());
    connect(openPage, &QAction::triggered, this, [this] { FormSteps.OpenPageChosen(); });
  };

  Memo1->setReadOnly(true);
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setFocusPolicy(Qt::StrongFocus);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  PressOnEnter(this, MainControls);
  // For screen readers: the labels name their fields, and the browse buttons
  // say what they browse for.
  Label1->setBuddy(SourceEdit);
  Label2->setBuddy(DestEdit);
  SourceButton->setAccessibleName(Latin1(SourceButtonAccessibleName));
  DestButton->setAccessibleName(Latin1(DestButtonAccessibleName));
  Memo1->setAccessibleName(Latin1(MemoAccessibleName));

  // Drops anywhere on the window, the fields included, go to the window.
  setAcceptDrops(true);
  SourceEdit->setAcceptDrops(false);
  DestEdit->setAcceptDrops(false);
  Memo1->setAcceptDrops(false);
  Memo1->viewport()->setAcceptDrops(false);

  CenterOnScreen(this);
  FormSteps.Created();
  OptionsDlg = new TOptionsDlg(Dialogs, this);
}

TForm1::~TForm1() = default;

void TForm1::closeEvent(QCloseEvent* event) {
  FormSteps.Closing();
  event->accept();
}

std::string TForm1::SourceText() const {
  return ToStd(SourceEdit->text());
}

std::string TForm1::DestText() const {
  return ToStd(DestEdit->text());
}

// QLineEdit::setText reports a change only when the text differs; the view
// gives a field no text it holds already.
void TForm1::PutText(TMainId field, const std::string& text) {
  ControlOf<QLineEdit>(this, field)->setText(ToQt(text));
}

void TForm1::PutFocus(TMainId control) {
  ControlOf<QWidget>(this, control)->setFocus();
}

void TForm1::PutEnabled(TMainId control, bool enabled) {
  ControlOf<QWidget>(this, control)->setEnabled(enabled);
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

void TForm1::dropEvent(QDropEvent* event) {
  if (AcceptPlaylist(event))
    FormSteps.Dropped(DraggedPaths(event->mimeData()));
}

namespace {

// A dialog's filters as Qt writes them: "name (*.a *.b)" each.
QStringList FiltersOf(const TBrowseDialog& definition) {
  QStringList filters;
  for (const TFileFilter& filter : definition.Filters) {
    QString patterns;
    for (std::string_view pattern : filter.Patterns)
      patterns += (patterns.isEmpty() ? "" : " ") + Latin1(pattern);
    filters << Latin1(filter.Name) + " (" + patterns + ")";
  }
  return filters;
}

}  // namespace

std::optional<std::string> TForm1::ChooseFile(const TBrowseDialog& definition,
                                              const std::string& folder) {
  QFileDialog*& dialog = definition.Save ? SDlg : ODlg;
  if (!dialog) {
    dialog = definition.Save ? new TSaveDialog(this) : new QFileDialog(this);
    dialog->setObjectName(Latin1(definition.Name));
    dialog->setAcceptMode(definition.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(definition.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setDefaultSuffix(Latin1(definition.DefaultExt));
    dialog->setNameFilters(FiltersOf(definition));
    dialog->selectFile(Latin1(definition.StartName));
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
  }
  dialog->setDirectory(folder.empty() ? QDir::currentPath() : ToQt(folder));
  if (const auto path = Dialogs.ExecFileDialog(*dialog))
    return ToStd(*path);
  return std::nullopt;
}

bool TForm1::ExecuteOptions() {
  return OptionsDlg->Execute();
}

bool TForm1::OpenInBrowser(const std::string& path) {
  return Dialogs.OpenUrl(FileUrl(path));
}
