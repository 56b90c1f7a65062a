/*
 * Builds the options dialog once from fixed pixel coordinates and moves values between its
 * controls and the global Settings. Execute drives each opening: FillControls copies Settings into
 * the controls, Services shows the dialog, and StoreControls copies back only after OK, so Cancel
 * leaves Settings as it was. Both directions walk the same two tables of member pointers, so a
 * plain option needs one row and no code of its own. The toggled handlers keep linked controls in
 * step, for the user's clicks and for FillControls alike.
 */
#include "ui/M3uopts.h"

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/Controls.h"
#include "ui/Services.h"

namespace {

// An entry's position in tags becomes its index in the list, and that index is what the settings
// hold. Reordering the tags would therefore change what an already stored number selects.
void FillList(QComboBox* list, std::span<const std::string_view> tags) {
  for (std::string_view tag : tags)
    list->addItem(ToQt(tag));
}

}  // namespace

TOptionsDlg::TOptionsDlg(TServices& services, QWidget* parent)
    : QDialog(parent), Services(services) {
  setObjectName("OptionsDlg");
  setWindowTitle("Options");
  setFixedSize(466, 403);
  QFont font("Times New Roman");
  // A size in pixels rather than points keeps the text in proportion to the fixed pixel layout
  // below, whatever the screen's resolution. The child widgets inherit this font.
  font.setPixelSize(11);
  font.setBold(true);
  setFont(font);

  OKBtn          = Make<QPushButton>(this,       "OKBtn",          280, 356,  77,  27, "OK");
  CancelBtn      = Make<QPushButton>(this,       "CancelBtn",      364, 356,  77,  27, "Cancel");
  Bevel1         = Make<QFrame>     (this,       "Bevel1",           8,   8, 449, 337);
  OptSameName    = Make<QCheckBox>  (this,       "OptSameName",     32,  88, 233,  17, "Use m3u filename for HTML filename");
  // Widgets made with a group box or PagePanel as parent are placed relative to that parent.
  // OptAVI and OptFullpage thus share the position 32, 24 without overlapping.
  GroupBox1      = Make<QGroupBox>  (this,       "GroupBox1",       32, 168, 185, 161, "Exclude these file types");
  OptWMA         = Make<QCheckBox>  (GroupBox1,  "OptWMA",          32,  56,  57,  17, ".wma");
  OptMPG         = Make<QCheckBox>  (GroupBox1,  "OptMPG",          32,  72,  49,  17, ".mpg");
  OptMP3         = Make<QCheckBox>  (GroupBox1,  "OptMP3",          32,  88,  49,  17, ".mp3");
  OptWAV         = Make<QCheckBox>  (GroupBox1,  "OptWAV",          32, 104,  49,  17, ".wav");
  OptAllElse     = Make<QCheckBox>  (GroupBox1,  "OptAllElse",      32, 128, 113,  17, "Everything else");
  OptAVI         = Make<QCheckBox>  (GroupBox1,  "OptAVI",          32,  24,  49,  17, ".avi");
  OptType        = Make<QCheckBox>  (this,       "OptType",         32,  40, 169,  17, "Include file type in HTML");
  OptLength      = Make<QCheckBox>  (this,       "OptLength",       32,  56, 185,  17, "Include song length in HTML");
  OptWMV         = Make<QCheckBox>  (GroupBox1,  "OptWMV",          32,  40,  49,  17, ".wmv");
  OptFullpage    = Make<QCheckBox>  (this,       "OptFullpage",     32,  24, 305,  17, "Create complete page (with HEAD and BODY tags)");
  GroupBox2      = Make<QGroupBox>  (this,       "GroupBox2",      232, 168, 201, 161, "HTML Formatting");
  ArtistBox      = Make<QComboBox>  (GroupBox2,  "ArtistBox",       80,  24,  89,  21);
  ArtistLabel    = Make<QLabel>     (GroupBox2,  "ArtistLabel",     36,  32,  34,  13, "Artist:");
  TitleLabel     = Make<QLabel>     (GroupBox2,  "TitleLabel",      40,  64,  28,  13, "Title:");
  LengthLabel    = Make<QLabel>     (GroupBox2,  "LengthLabel",     26,  96,  41,  13, "Length:");
  TypeLabel      = Make<QLabel>     (GroupBox2,  "TypeLabel",       37, 128,  28,  13, "Type:");
  TitleBox       = Make<QComboBox>  (GroupBox2,  "TitleBox",        80,  56,  89,  21);
  LengthBox      = Make<QComboBox>  (GroupBox2,  "LengthBox",       80,  88,  89,  21);
  TypeBox        = Make<QComboBox>  (GroupBox2,  "TypeBox",         80, 120,  89,  21);
  OptUseList     = Make<QCheckBox>  (this,       "OptUseList",      32,  72, 121,  17, "Use unordered lists");
  OptOverwrite   = Make<QCheckBox>  (this,       "OptOverwrite",    32, 104, 225,  17, "Automatically overwrite if file exists");
  OptUseTable    = Make<QCheckBox>  (this,       "OptUseTable",    160,  72,  73,  17, "Use table");
  // A container of its own lets the stylesheet and title controls be shown or hidden in one call.
  // It ends at 120 + 41 = 161, just above the group boxes at 168.
  PagePanel      = Make<QWidget>    (this,       "PagePanel",       24, 120, 417,  41);
  OptStyle       = Make<QCheckBox>  (PagePanel,  "OptStyle",         8,  16, 121,  17, "Link to stylesheet:");
  StyleEdit      = Make<QLineEdit>  (PagePanel,  "StyleEdit",      128,  12,  89,  20);
  HTMLTitleLabel = Make<QLabel>     (PagePanel,  "HTMLTitleLabel", 232,  16,  53,  13, "PageTitle:");
  HTMLTitleEdit  = Make<QLineEdit>  (PagePanel,  "HTMLTitleEdit",  296,  12, 113,  20);

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The signal is toggled, not clicked, because clicked stays silent when code calls setChecked.
  // FillControls relies on these handlers running for its own changes too.
  connect(OptStyle, &QCheckBox::toggled, this, &TOptionsDlg::OptStyleClick);
  connect(OptUseList, &QCheckBox::toggled, this, &TOptionsDlg::OptUseListClick);
  connect(OptUseTable, &QCheckBox::toggled, this, &TOptionsDlg::OptUseTableClick);
  connect(OptFullpage, &QCheckBox::toggled, this, &TOptionsDlg::OptFullpageClick);

  OKBtn->setDefault(true);
  OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  // The frame surrounds controls that are its siblings, not its children, so it goes to the bottom
  // of the stack where it cannot cover them.
  Bevel1->lower();
  for (QComboBox* list : {ArtistBox, TitleBox, LengthBox, TypeBox})
    list->setEditable(false);
  // The artist has a tag list of its own; the other three fields share one.
  FillList(ArtistBox, ArtistTags);
  for (QComboBox* list : {TitleBox, LengthBox, TypeBox})
    FillList(list, FieldTags);

  // The order has to be spelled out because the widgets are created in a different one: OptAVI,
  // for example, is made after OptAllElse but comes before it here.
  SetTabOrder({OKBtn, CancelBtn, OptFullpage, OptType, OptLength, OptUseList,
               OptUseTable, OptSameName, OptOverwrite, OptStyle, StyleEdit,
               HTMLTitleEdit, OptAVI, OptWMV, OptWMA, OptMPG, OptMP3, OptWAV,
               OptAllElse, ArtistBox, TitleBox, LengthBox, TypeBox});
  OKBtn->setFocus();
  CenterOnScreen(this);
}

// The boxes in the order an opening sets them. The list layout comes before
// the table, so that settings with both on open with only the table checked.
const auto& TOptionsDlg::FlagBoxes() {
  // Pointers to members let one static table serve the dialog and whichever TSettings is passed
  // in. The size must match the rows: a spare element would hold null member pointers, which the
  // loops would then follow. OptStyle has no row because its state is derived from the stylesheet
  // text. The deduced return type also requires this definition to stand above the functions that
  // use it.
  static constexpr std::array<std::pair<QCheckBox* TOptionsDlg::*, TFlag TSettings::*>, 14>
      boxes{{
          {&TOptionsDlg::OptAVI, &TSettings::ExcludeAVI},
          {&TOptionsDlg::OptMPG, &TSettings::ExcludeMPG},
          {&TOptionsDlg::OptMP3, &TSettings::ExcludeMP3},
          {&TOptionsDlg::OptWMV, &TSettings::ExcludeWMV},
          {&TOptionsDlg::OptWMA, &TSettings::ExcludeWMA},
          {&TOptionsDlg::OptWAV, &TSettings::ExcludeWAV},
          {&TOptionsDlg::OptAllElse, &TSettings::ExcludeAllElse},
          {&TOptionsDlg::OptType, &TSettings::IncludeType},
          {&TOptionsDlg::OptLength, &TSettings::IncludeLength},
          {&TOptionsDlg::OptSameName, &TSettings::SameName},
          {&TOptionsDlg::OptFullpage, &TSettings::Fullpage},
          {&TOptionsDlg::OptUseList, &TSettings::UseList},
          {&TOptionsDlg::OptUseTable, &TSettings::UseTable},
          {&TOptionsDlg::OptOverwrite, &TSettings::Overwrite},
      }};
  return boxes;
}

// Pairs each tag list with the setting that holds its selected index. Like FlagBoxes, it must be
// defined before its first use for the return type to be known.
const auto& TOptionsDlg::FormatLists() {
  static constexpr std::array<std::pair<QComboBox* TOptionsDlg::*, std::int32_t TSettings::*>, 4>
      lists{{
          {&TOptionsDlg::ArtistBox, &TSettings::ArtistFormat},
          {&TOptionsDlg::TitleBox, &TSettings::TitleFormat},
          {&TOptionsDlg::LengthBox, &TSettings::LengthFormat},
          {&TOptionsDlg::TypeBox, &TSettings::TypeFormat},
      }};
  return lists;
}

// Every step may fire the click handlers, which is what keeps the linked
// boxes consistent.
void TOptionsDlg::FillControls(const TSettings& settings) {
  // The dialog is reused, so every box is set, also to unchecked; otherwise a state from a
  // cancelled opening would remain.
  for (const auto& [box, flag] : FlagBoxes())
    (this->*box)->setChecked(settings.*flag != 0);
  // An index beyond the list leaves nothing selected.
  for (const auto& [list, format] : FormatLists()) {
    // In a list of four entries, 3 selects the last one and 4 becomes -1. A stored -1 passes the
    // test unchanged and also selects nothing.
    const std::int32_t index = settings.*format;
    (this->*list)->setCurrentIndex(index < (this->*list)->count() ? index : -1);
  }
  StyleEdit->setText(ToQt(settings.StyleSheet.View()));
  HTMLTitleEdit->setText(ToQt(settings.PageTitle.View()));
  // There is no stored flag for the link: a stylesheet name that isn't empty means it is on.
  // Checking the box while the name is left blank therefore reopens as unchecked.
  OptStyle->setChecked(!settings.StyleSheet.Empty());
  // Set directly because toggled fires only on a change. On a first opening with Fullpage off the
  // box is already unchecked, so OptFullpageClick would not run and the panel would stay visible.
  PagePanel->setVisible(settings.Fullpage != 0);
}

// Reads the flags back as 1 or 0 and the lists as indexes, where -1 stands for no selection. The
// stylesheet and title are stored even while PagePanel is hidden, so turning the complete page off
// does not lose them.
void TOptionsDlg::StoreControls(TSettings& settings) const {
  for (const auto& [box, flag] : FlagBoxes())
    settings.*flag = (this->*box)->isChecked() ? 1 : 0;
  settings.StyleSheet.Assign(ToStd(StyleEdit->text()));
  settings.PageTitle.Assign(ToStd(HTMLTitleEdit->text()));
  for (const auto& [list, format] : FormatLists())
    settings.*format = (this->*list)->currentIndex();
  // A stylesheet typed while the link is off is not wanted.
  if (!OptStyle->isChecked())
    settings.StyleSheet.Assign("");
}

bool TOptionsDlg::Execute() {
  FillControls(Settings);
  // False also comes back at once when there is no screen to show the dialog on; Settings then
  // stays untouched, as after Cancel.
  if (!Services.ExecDialog(*this))
    return false;
  StoreControls(Settings);
  return true;
}

// Only disables the field and leaves its text, so checking the box again before OK brings the
// typed name back. The text is dropped in StoreControls, not here.
void TOptionsDlg::OptStyleClick(bool checked) {
  StyleEdit->setEnabled(checked);
}

// List and table exclude each other, but both may be off. Unchecking the table box calls
// OptUseListClick's counterpart with false, which does nothing, so the two handlers cannot call
// each other endlessly.
void TOptionsDlg::OptUseListClick(bool checked) {
  if (checked)
    OptUseTable->setChecked(false);
}

void TOptionsDlg::OptUseTableClick(bool checked) {
  if (checked)
    OptUseList->setChecked(false);
}

// Only a complete page has a stylesheet and a title.
void TOptionsDlg::OptFullpageClick(bool checked) {
  PagePanel->setVisible(checked);
}
