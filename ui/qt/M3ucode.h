#pragma once

#include <optional>
#include <string>

#include <QWidget>

#include "ui/common/FormSteps.h"
#include "ui/common/FormView.h"

class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMoveEvent;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class TOptionsDlg;
class TQtDialogs;

// The main window on Qt widgets: the two paths of a request, the commands,
// and the output area below them that comes into view with the first result.
// What its events do is its TFormSteps's; this class holds the controls and
// shows them to the steps as their view.
class TForm1 : public QWidget, private TFormView {
  Q_OBJECT

public:
  // Builds the window and runs its creation on the settings file at
  // settingsPath, which the window also saves to when it is closed.
  TForm1(TQtDialogs& dialogs, std::string settingsPath);
  ~TForm1() override;

  TFormSteps& Steps() { return FormSteps; }
  TOptionsDlg& Options() const { return *OptionsDlg; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  // A playlist dropped anywhere on the window becomes the source.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  std::string SourceText() const override;
  std::string DestText() const override;
  void PutText(TMainId field, const std::string& text) override;
  void PutFocus(TMainId control) override;
  void PutEnabled(TMainId control, bool enabled) override;
  void ShowMemo(const TMemoLines& lines) override;
  void ShowResultArea() override;
  std::optional<std::string> ChooseFile(const TBrowseDialog& dialog,
                                        const std::string& folder) override;
  bool ExecuteOptions() override;
  bool OpenInBrowser(const std::string& path) override;

  // Gives a window that shows its output area the outer height of the
  // layout, with the frame as it is now known.
  void FitResultHeight();

  TQtDialogs& Dialogs;
  TFormSteps FormSteps;

  QGroupBox* GroupBox1;
  QLineEdit* SourceEdit;
  QLineEdit* DestEdit;
  QPushButton* SourceButton;
  QPushButton* DestButton;
  // Made when the user first browses: a file dialog keeps the folders it
  // visited in Qt's own settings, which only a dialog the user opened may touch.
  QFileDialog* ODlg = nullptr;
  QFileDialog* SDlg = nullptr;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* CreateButton;
  QPushButton* OptionsButton;
  QPlainTextEdit* Memo1;
  QPushButton* TextButton;
  TOptionsDlg* OptionsDlg = nullptr;
  // The output area has been brought into view.
  bool ResultShown = false;
};
