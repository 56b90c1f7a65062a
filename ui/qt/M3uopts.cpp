/*
 * Builds the controls of the options dialog and lets the steps work on them. Execute hands control
 * to Steps, which reaches the dialog through the private view overrides; these find a control by
 * its id and read or change it. ShowModal is where the user takes over, with Dialogs running the
 * dialog. The controls must exist before the steps use the view, so the constructor makes them
 * first.
 */
#include "ui/qt/M3uopts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/common/Layout.h"
#include "ui/qt/LayoutWidgets.h"
#include "ui/qt/Dialogs.h"

TOptionsDlg::TOptionsDlg(TQtDialogs& dialogs, QWidget* parent)
    : QDialog(parent), Dialogs(dialogs) {
  ApplyWindowFrame(this, OptionsWindow);

  // Every control of the layout, in its order. The dialog keeps hold of
  // those it works with itself; the steps reach each control by its id.
  OKBtn = Make<QPushButton>(this, TOptionsId::OKBtn);
  CancelBtn = Make<QPushButton>(this, TOptionsId::CancelBtn);
  Bevel1 = Make<QFrame>(this, TOptionsId::Bevel1);
  Make<QCheckBox>(this, TOptionsId::OptSameName);
  Make<QGroupBox>(this, TOptionsId::GroupBox1);
  Make<QCheckBox>(this, TOptionsId::OptWMA);
  Make<QCheckBox>(this, TOptionsId::OptMPG);
  Make<QCheckBox>(this, TOptionsId::OptMP3);
  Make<QCheckBox>(this, TOptionsId::OptWAV);
  Make<QCheckBox>(this, TOptionsId::OptAllElse);
  Make<QCheckBox>(this, TOptionsId::OptAVI);
  Make<QCheckBox>(this, TOptionsId::OptType);
  Make<QCheckBox>(this, TOptionsId::OptLength);
  Make<QCheckBox>(this, TOptionsId::OptWMV);
  Make<QCheckBox>(this, TOptionsId::OptFullpage);
  Make<QGroupBox>(this, TOptionsId::GroupBox2);
  ArtistBox = Make<QComboBox>(this, TOptionsId::ArtistBox);
  Make<QLabel>(this, TOptionsId::ArtistLabel);
  Make<QLabel>(this, TOptionsId::TitleLabel);
  Make<QLabel>(this, TOptionsId::LengthLabel);
  Make<QLabel>(this, TOptionsId::TypeLabel);
  TitleBox = Make<QComboBox>(this, TOptionsId::TitleBox);
  LengthBox = Make<QComboBox>(this, TOptionsId::LengthBox);
  TypeBox = Make<QComboBox>(this, TOptionsId::TypeBox);
  Make<QCheckBox>(this, TOptionsId::OptUseList);
  Make<QCheckBox>(this, TOptionsId::OptOverwrite);
  Make<QCheckBox>(this, TOptionsId::OptUseTable);
  Make<QWidget>(this, TOptionsId::PagePanel);
  Make<QCheckBox>(this, TOptionsId::OptStyle);
  StyleEdit = Make<QLineEdit>(this, TOptionsId::StyleEdit);
  Make<QLabel>(this, TOptionsId::HTMLTitleLabel);
  Make<QLineEdit>(this, TOptionsId::HTMLTitleEdit);
  SetTabOrder(this, OptionsControls);

  // Both slots only hide the dialog and set its result, so the same controls serve the next
  // opening.
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // clicked, not toggled: only the user's toggles; the program's own go
  // through Steps.SetChecked, which runs the same handlers.
  for (const auto& place : OptionsControls)
    if (place.Kind == TControlKind::CheckBox)
      connect(ControlOf<QCheckBox>(this, place.Id), &QCheckBox::clicked, this,
              [this, id = place.Id] { Steps.CheckBoxClick(id); });

  OKBtn->setDefault(true);
  OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  // Siblings stack in the order they are made, so the two buttons made before the frame would lie
  // above nothing and under it; lowered, it cannot cover a control or take its clicks where they
  // overlap.
  Bevel1->lower();
  StyleEdit->setAccessibleName(Latin1(StyleEditAccessibleName));
  for (QComboBox* list : {ArtistBox, TitleBox, LengthBox, TypeBox})
    list->setEditable(false);
  PressOnEnter(this, OptionsControls);
  // Has to follow the creation of the controls, which the view methods look up by id.
  Steps.Created();

  // Leaves a focus widget for ShowModal to find at the first opening.
  OKBtn->setFocus();
  CenterOnScreen(this);
}

bool TOptionsDlg::Execute() {
  return Steps.Execute();
}

bool TOptionsDlg::Checked(TOptionsId box) const {
  return ControlOf<QCheckBox>(this, box)->isChecked();
}

// setChecked does not emit clicked, so the handler connected in the constructor does not run from
// here.
void TOptionsDlg::PutChecked(TOptionsId box, bool checked) {
  ControlOf<QCheckBox>(this, box)->setChecked(checked);
}

int TOptionsDlg::Index(TOptionsId list) const {
  return ControlOf<QComboBox>(this, list)->currentIndex();
}

void TOptionsDlg::PutIndex(TOptionsId list, int index) {
  ControlOf<QComboBox>(this, list)->setCurrentIndex(index);
}

std::string TOptionsDlg::Text(TOptionsId edit) const {
  return ToStd(ControlOf<QLineEdit>(this, edit)->text());
}

void TOptionsDlg::PutText(TOptionsId edit, const std::string& text) {
  ControlOf<QLineEdit>(this, edit)->setText(ToQt(text));
}

// Appends without clearing, so a second call would list the items twice. The first item added to
// an empty list becomes the current one: the index goes from -1 to 0.
void TOptionsDlg::FillList(TOptionsId list, std::span<const std::string_view> items) {
  for (std::string_view item : items)
    ControlOf<QComboBox>(this, list)->addItem(ToQt(item));
}

void TOptionsDlg::PutEnabled(TOptionsId control, bool enabled) {
  ControlOf<QWidget>(this, control)->setEnabled(enabled);
}

// While the dialog is closed this only sets the control's own hidden state, which ShowModal later
// reads through isVisibleTo.
void TOptionsDlg::PutVisible(TOptionsId control, bool visible) {
  ControlOf<QWidget>(this, control)->setVisible(visible);
}

// Qt gives the focus back to the control that had it when the dialog last
// closed; one the user can no longer reach (hidden or disabled since) would
// hand it on down the keyboard order, where the dialog's rule is OK.
bool TOptionsDlg::ShowModal() {
  const QWidget* last = focusWidget();
  // isVisible would be false for every control here, as the dialog itself is not shown yet;
  // isVisibleTo asks whether the control will appear once the dialog does.
  if (!last || !last->isVisibleTo(this) || !last->isEnabled())
    OKBtn->setFocus();
  return Dialogs.ExecDialog(*this);
}
