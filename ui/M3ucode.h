#pragma once

#include <cstddef>
#include <string>

#include <QWidget>

#include "conversion/Checks.h"

class QCloseEvent;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TOptionsDlg;
class TServices;

// The main window: the two paths of a request, the commands, and the output
// area below them that comes into view with the first result.
class TForm1 : public QWidget, public TCheckHost {
  Q_OBJECT

public:
  // Most characters the output area holds; keeps the window responsive.
  static constexpr std::size_t MemoCapacity = 4 * 1024 * 1024;
  // Outer height of the window once a result is shown.
  static constexpr int ResultHeight = 450;

  // Builds the window and runs FormCreate on the settings file at
  // settingsPath, which the window also saves to when it is closed.
  TForm1(TServices& services, std::string settingsPath);
  ~TForm1() override;

  // Loads the settings file into Settings and, when there is one, its two
  // paths into the fields.
  void FormCreate();
  // The Create HTML command; true when the page was written.
  bool CreateButtonClick();
  bool CanCreate(bool ShowMessages, bool NeedDest);

  void SetSourceText(const std::string& text);
  void SetDestText(const std::string& text);

  std::string SourceText() const override;
  std::string DestText() const override;
  void FocusSource() override;
  void FocusDest() override;
  void ShowError(const std::string& message) override;
  bool AskWarning(const std::string& question) override;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  // Runs a handler, reporting what it raises in the error box.
  template <auto Handler>
  void RunHandler();

  void FormClose();
  void SourceButtonClick();
  void DestButtonClick();
  void SourceEditChange();
  void OptionsButtonClick();
  void TextButtonClick();

  void ShowResultArea();

  TServices& Services;
  std::string SettingsFile;

  QGroupBox* GroupBox1;
  QLineEdit* SourceEdit;
  QLineEdit* DestEdit;
  QPushButton* SourceButton;
  QPushButton* DestButton;
  QFileDialog* ODlg;
  QFileDialog* SDlg;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* CreateButton;
  QPushButton* OptionsButton;
  QPlainTextEdit* Memo1;
  QPushButton* TextButton;
  TOptionsDlg* OptionsDlg = nullptr;
};
