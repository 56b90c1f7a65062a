#pragma once

#include <optional>
#include <string>

#include <QWidget>

#include "ui/common/FormSteps.h"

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
// What its events do is TFormSteps's; this class holds the controls.
class TForm1 : public QWidget, public TFormSteps {
  Q_OBJECT

public:
  // What the output area takes. A line of more than LineChars characters
  // would take the plain-text area seconds to lay out.
  static constexpr TMemoCapacity QtMemoCapacity{4 * 1024 * 1024, 32 * 1024};

  // Builds the window and runs FormCreate on the settings file at
  // settingsPath, which the window also saves to when it is closed.
  TForm1(TQtDialogs& dialogs, std::string settingsPath);
  ~TForm1() override;

  std::string SourceText() const override;
  std::string DestText() const override;
  void SetSourceText(const std::string& text) override;
  void SetDestText(const std::string& text) override;
  void FocusSource() override;
  void FocusDest() override;

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  // A playlist dropped anywhere on the window becomes the source.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void ShowMemo(const TMemoLines& lines) override;
  void ShowResultArea() override;
  void EnableDest(bool enabled) override;
  std::optional<std::string> ChooseSource(const std::string& folder) override;
  std::optional<std::string> ChooseDest(const std::string& folder) override;
  bool ExecuteOptions() override;

private:
  // Runs a handler, reporting what it raises in the error box.
  template <auto Handler>
  void RunHandler();

  std::optional<std::string> ChooseFile(QFileDialog*& dialog, const std::string& folder);
  // Gives a window that shows its output area the outer height of the
  // layout, with the frame as it is now known.
  void FitResultHeight();

  TQtDialogs& Dialogs;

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
