#pragma once

#include <string>

#include <QDialog>

#include "ui/common/OptionsSteps.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class TQtDialogs;

// The options dialog on Qt widgets: every option of Settings but the two
// stored paths. Created once and reused; each opening fills it from Settings
// anew. What it does is TOptionsSteps's; this class holds the controls.
class TOptionsDlg : public QDialog, private TOptionsView {
  Q_OBJECT

public:
  explicit TOptionsDlg(TQtDialogs& dialogs, QWidget* parent = nullptr);

  // Fills the dialog from Settings, shows it modally and, when it is closed
  // with OK, stores the controls into Settings. True for OK.
  bool Execute();

private:
  bool Checked(TOptionsId box) const override;
  void PutChecked(TOptionsId box, bool checked) override;
  int Index(TOptionsId list) const override;
  void PutIndex(TOptionsId list, int index) override;
  std::string Text(TOptionsId edit) const override;
  void PutText(TOptionsId edit, const std::string& text) override;
  void FillList(TOptionsId list, std::span<const std::string_view> items) override;
  void PutEnabled(TOptionsId control, bool enabled) override;
  void PutVisible(TOptionsId control, bool visible) override;
  bool ShowModal() override;

  TQtDialogs& Dialogs;
  TOptionsSteps Steps{*this};

  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QFrame* Bevel1;
  QComboBox* ArtistBox;
  QComboBox* TitleBox;
  QComboBox* LengthBox;
  QComboBox* TypeBox;
  QLineEdit* StyleEdit;
};
