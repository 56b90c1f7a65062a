#pragma once

#include <QDialog>

#include "settings/Settings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TServices;

// The options dialog: every option of Settings but the two stored paths.
// Created once and reused; each opening fills it from Settings anew.
class TOptionsDlg : public QDialog {
  Q_OBJECT

public:
  explicit TOptionsDlg(TServices& services, QWidget* parent = nullptr);

  // Fills the dialog from Settings, shows it modally and, when it is closed
  // with OK, stores the controls into Settings. True for OK.
  bool Execute();

private:
  static const auto& FlagBoxes();
  static const auto& FormatLists();
  void FillControls(const TSettings& settings);
  void StoreControls(TSettings& settings) const;

  void OptStyleClick(bool checked);
  void OptUseListClick(bool checked);
  void OptUseTableClick(bool checked);
  void OptFullpageClick(bool checked);

  TServices& Services;

  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QFrame* Bevel1;
  QCheckBox* OptSameName;
  QGroupBox* GroupBox1;
  QCheckBox* OptWMA;
  QCheckBox* OptMPG;
  QCheckBox* OptMP3;
  QCheckBox* OptWAV;
  QCheckBox* OptAllElse;
  QCheckBox* OptAVI;
  QCheckBox* OptType;
  QCheckBox* OptLength;
  QCheckBox* OptWMV;
  QCheckBox* OptFullpage;
  QGroupBox* GroupBox2;
  QComboBox* ArtistBox;
  QLabel* ArtistLabel;
  QLabel* TitleLabel;
  QLabel* LengthLabel;
  QLabel* TypeLabel;
  QComboBox* TitleBox;
  QComboBox* LengthBox;
  QComboBox* TypeBox;
  QCheckBox* OptUseList;
  QCheckBox* OptOverwrite;
  QCheckBox* OptUseTable;
  QWidget* PagePanel;
  QCheckBox* OptStyle;
  QLineEdit* StyleEdit;
  QLabel* HTMLTitleLabel;
  QLineEdit* HTMLTitleEdit;
};
