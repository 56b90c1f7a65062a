#pragma once

#include <optional>
#include <span>
#include <string_view>

// Where every control of the two windows lies, written once for every front
// end. Positions are left, top in client pixels of the parent (the window, or
// the group box or panel that holds the control); sizes are width, height.

enum class TControlKind {
  GroupBox,  // a frame with an optional caption that holds other controls
  Panel,     // a frameless holder, shown and hidden with its controls
  Bevel,     // a sunken frame drawn behind other controls
  Edit,      // single-line edit
  Memo,      // multi-line edit, read-only, vertical scroll bar
  Button,
  OkButton,      // closes the dialog with OK; the default button
  CancelButton,  // closes the dialog with Cancel
  CheckBox,
  ComboBox,  // drop-down list, choice only
  Label,
};

// The main window's controls. The values are fit for Windows child ids.
enum class TMainId {
  None = 0,
  GroupBox1 = 100,
  SourceEdit,
  DestEdit,
  SourceButton,
  DestButton,
  Label1,
  Label2,
  CreateButton,
  OptionsButton,
  Memo1,
  TextButton,
};

// The options dialog's controls; OK and Cancel carry the ids Windows gives
// the two answers of a dialog.
enum class TOptionsId {
  None = 0,
  OKBtn = 1,
  CancelBtn = 2,
  Bevel1 = 200,
  OptSameName,
  GroupBox1,
  OptWMA,
  OptMPG,
  OptMP3,
  OptWAV,
  OptAllElse,
  OptAVI,
  OptType,
  OptLength,
  OptWMV,
  OptFullpage,
  GroupBox2,
  ArtistBox,
  ArtistLabel,
  TitleLabel,
  LengthLabel,
  TypeLabel,
  TitleBox,
  LengthBox,
  TypeBox,
  OptUseList,
  OptOverwrite,
  OptUseTable,
  PagePanel,
  OptStyle,
  StyleEdit,
  HTMLTitleLabel,
  HTMLTitleEdit,
};

// A colour by its red, green and blue, 0 to 255 each.
struct TColour {
  int Red, Green, Blue;
};

// What the frame lets the user do to a window. Neither frame can be resized.
enum class TFrameKind {
  MinimiseOnly,  // a main window: a caption with a minimise and a close box
  Dialog,        // a modal dialog: a caption with a close box, no taskbar button
};

// A control's place in its window: what it is, where it lies, what it says
// and where the keyboard reaches it.
template <typename TId>
struct TControlPlace {
  TId Id;
  std::string_view Name;  // the control's fixed name
  TControlKind Kind;
  TId Parent;             // None: the window itself
  int X, Y, W, H;
  std::string_view Caption;  // "&" marks the access key
  int TabOrder;              // 1 first; 0 takes no focus by the keyboard
  std::optional<TColour> CaptionColour = std::nullopt;  // nothing: the system's
};

// A window's frame: its fixed name, caption, client size, font and kind.
struct TWindowFrame {
  std::string_view Name;
  std::string_view Caption;
  int ClientWidth, ClientHeight;
  std::string_view FontName;
  int FontPixels;
  bool FontBold;
  TFrameKind Kind;
};

inline constexpr TWindowFrame MainWindow{"Form1", "Tunelark v. 0.95", 401, 216,
                                        "Times New Roman", 13, false, TFrameKind::MinimiseOnly};
// Outer height of the main window, frame included, once a result is shown.
inline constexpr int ResultHeight = 450;

// What a screen reader calls the two browse buttons, whose captions say nothing.
inline constexpr std::string_view SourceButtonAccessibleName = "Browse for the playlist";
inline constexpr std::string_view DestButtonAccessibleName = "Browse for the page";
// ... and the fields no label names: the output area, and the stylesheet
// field after the check box before it, which says what the field holds.
inline constexpr std::string_view MemoAccessibleName = "Output";
inline constexpr std::string_view StyleEditAccessibleName = "Link to stylesheet";

// The last entry of the output area's context menu; "&" marks the access key.
inline constexpr std::string_view OpenPageCaption = "&Open Page in Browser";

inline constexpr TWindowFrame OptionsWindow{"OptionsDlg", "Options", 466, 403,
                                           "Times New Roman", 11, true, TFrameKind::Dialog};

// In the order of the window class's fields.
inline constexpr TControlPlace<TMainId> MainControls[] = {
  // id                     name             kind                    parent             x    y    w    h  caption                         tab
  {TMainId::GroupBox1,     "GroupBox1",     TControlKind::GroupBox, TMainId::None,      8,   8, 385, 169, "",                            0},
  {TMainId::SourceEdit,    "SourceEdit",    TControlKind::Edit,     TMainId::GroupBox1, 24,  48, 281,  23, "",                            1},
  {TMainId::DestEdit,      "DestEdit",      TControlKind::Edit,     TMainId::GroupBox1, 24, 104, 281,  23, "",                            3},
  {TMainId::SourceButton,  "SourceButton",  TControlKind::Button,   TMainId::GroupBox1, 312, 46,  41,  25, "...",                         2},
  {TMainId::DestButton,    "DestButton",    TControlKind::Button,   TMainId::GroupBox1, 312, 102, 41,  25, "...",                         4},
  {TMainId::Label1,        "Label1",        TControlKind::Label,    TMainId::GroupBox1, 24,  32,  92,  15, "Source File (m3u)",           0},
  {TMainId::Label2,        "Label2",        TControlKind::Label,    TMainId::GroupBox1, 24,  88, 146,  15, "Destination Filename (html)", 0},
  {TMainId::CreateButton,  "CreateButton",  TControlKind::Button,   TMainId::None,    280, 184,  97,  25, "&Create HTML",                6, TColour{255, 0, 0}},
  {TMainId::OptionsButton, "OptionsButton", TControlKind::Button,   TMainId::None,    176, 184,  97,  25, "&Options...",                 5},
  {TMainId::Memo1,         "Memo1",         TControlKind::Memo,     TMainId::None,      8, 224, 385, 185, "",                            7},
  {TMainId::TextButton,    "TextButton",    TControlKind::Button,   TMainId::None,     80, 184,  89,  25, "&Text List",                  8},
};

inline constexpr TControlPlace<TOptionsId> OptionsControls[] = {
  // id                          name              kind                        parent                x    y    w    h  caption                                            tab
  {TOptionsId::OKBtn,          "OKBtn",          TControlKind::OkButton,     TOptionsId::None,      280, 356,  77,  27, "OK",                                             1},
  {TOptionsId::CancelBtn,      "CancelBtn",      TControlKind::CancelButton, TOptionsId::None,      364, 356,  77,  27, "Cancel",                                         2},
  {TOptionsId::Bevel1,         "Bevel1",         TControlKind::Bevel,        TOptionsId::None,        8,   8, 449, 337, "",                                               0},
  {TOptionsId::OptSameName,    "OptSameName",    TControlKind::CheckBox,     TOptionsId::None,       32,  88, 233,  17, "Use m3u filename for HTML filename",             8},
  {TOptionsId::GroupBox1,      "GroupBox1",      TControlKind::GroupBox,     TOptionsId::None,       32, 168, 185, 161, "Exclude these file types",                       0},
  {TOptionsId::OptWMA,         "OptWMA",         TControlKind::CheckBox,     TOptionsId::GroupBox1,  32,  56,  57,  17, ".wma",                                          15},
  {TOptionsId::OptMPG,         "OptMPG",         TControlKind::CheckBox,     TOptionsId::GroupBox1,  32,  72,  49,  17, ".mpg",                                          16},
  {TOptionsId::OptMP3,         "OptMP3",         TControlKind::CheckBox,     TOptionsId::GroupBox1,  32,  88,  49,  17, ".mp3",                                          17},
  {TOptionsId::OptWAV,         "OptWAV",         TControlKind::CheckBox,     TOptionsId::GroupBox1,  32, 104,  49,  17, ".wav",                                          18},
  {TOptionsId::OptAllElse,     "OptAllElse",     TControlKind::CheckBox,     TOptionsId::GroupBox1,  32, 128, 113,  17, "Everything else",                               19},
  {TOptionsId::OptAVI,         "OptAVI",         TControlKind::CheckBox,     TOptionsId::GroupBox1,  32,  24,  49,  17, ".avi",                                          13},
  {TOptionsId::OptType,        "OptType",        TControlKind::CheckBox,     TOptionsId::None,       32,  40, 169,  17, "Include file type in HTML",                      4},
  {TOptionsId::OptLength,      "OptLength",      TControlKind::CheckBox,     TOptionsId::None,       32,  56, 185,  17, "Include song length in HTML",                    5},
  {TOptionsId::OptWMV,         "OptWMV",         TControlKind::CheckBox,     TOptionsId::GroupBox1,  32,  40,  49,  17, ".wmv",                                          14},
  {TOptionsId::OptFullpage,    "OptFullpage",    TControlKind::CheckBox,     TOptionsId::None,       32,  24, 305,  17, "Create complete page (with HEAD and BODY tags)", 3},
  {TOptionsId::GroupBox2,      "GroupBox2",      TControlKind::GroupBox,     TOptionsId::None,      232, 168, 201, 161, "HTML Formatting",                                0},
  {TOptionsId::ArtistBox,      "ArtistBox",      TControlKind::ComboBox,     TOptionsId::GroupBox2,  80,  24,  89,  21, "",                                              20},
  {TOptionsId::ArtistLabel,    "ArtistLabel",    TControlKind::Label,        TOptionsId::GroupBox2,  36,  32,  34,  13, "Artist:",                                        0},
  {TOptionsId::TitleLabel,     "TitleLabel",     TControlKind::Label,        TOptionsId::GroupBox2,  40,  64,  28,  13, "Title:",                                         0},
  {TOptionsId::LengthLabel,    "LengthLabel",    TControlKind::Label,        TOptionsId::GroupBox2,  26,  96,  41,  13, "Length:",                                        0},
  {TOptionsId::TypeLabel,      "TypeLabel",      TControlKind::Label,        TOptionsId::GroupBox2,  37, 128,  28,  13, "Type:",                                          0},
  {TOptionsId::TitleBox,       "TitleBox",       TControlKind::ComboBox,     TOptionsId::GroupBox2,  80,  56,  89,  21, "",                                              21},
  {TOptionsId::LengthBox,      "LengthBox",      TControlKind::ComboBox,     TOptionsId::GroupBox2,  80,  88,  89,  21, "",                                              22},
  {TOptionsId::TypeBox,        "TypeBox",        TControlKind::ComboBox,     TOptionsId::GroupBox2,  80, 120,  89,  21, "",                                              23},
  {TOptionsId::OptUseList,     "OptUseList",     TControlKind::CheckBox,     TOptionsId::None,       32,  72, 121,  17, "Use unordered lists",                            6},
  {TOptionsId::OptOverwrite,   "OptOverwrite",   TControlKind::CheckBox,     TOptionsId::None,       32, 104, 225,  17, "Automatically overwrite if file exists",         9},
  {TOptionsId::OptUseTable,    "OptUseTable",    TControlKind::CheckBox,     TOptionsId::None,      160,  72,  73,  17, "Use table",                                      7},
  {TOptionsId::PagePanel,      "PagePanel",      TControlKind::Panel,        TOptionsId::None,       24, 120, 417,  41, "",                                               0},
  {TOptionsId::OptStyle,       "OptStyle",       TControlKind::CheckBox,     TOptionsId::PagePanel,   8,  16, 121,  17, "Link to stylesheet:",                           10},
  {TOptionsId::StyleEdit,      "StyleEdit",      TControlKind::Edit,         TOptionsId::PagePanel, 128,  12,  89,  20, "",                                              11},
  {TOptionsId::HTMLTitleLabel, "HTMLTitleLabel", TControlKind::Label,        TOptionsId::PagePanel, 232,  16,  53,  13, "PageTitle:",                                     0},
  {TOptionsId::HTMLTitleEdit,  "HTMLTitleEdit",  TControlKind::Edit,         TOptionsId::PagePanel, 296,  12, 113,  20, "",                                              12},
};

// Which field a label names, for screen readers and access keys.
template <typename TId>
struct TLabelFor {
  TId Label, Field;
};

inline constexpr TLabelFor<TMainId> MainLabels[] = {
  {TMainId::Label1, TMainId::SourceEdit},
  {TMainId::Label2, TMainId::DestEdit},
};

inline constexpr TLabelFor<TOptionsId> OptionsLabels[] = {
  {TOptionsId::ArtistLabel, TOptionsId::ArtistBox},
  {TOptionsId::TitleLabel, TOptionsId::TitleBox},
  {TOptionsId::LengthLabel, TOptionsId::LengthBox},
  {TOptionsId::TypeLabel, TOptionsId::TypeBox},
  {TOptionsId::HTMLTitleLabel, TOptionsId::HTMLTitleEdit},
};

// The place of a control; every id of the enums has one.
template <typename TId, std::size_t N>
constexpr const TControlPlace<TId>& PlaceOf(const TControlPlace<TId> (&table)[N], TId id) {
  for (const auto& place : table)
    if (place.Id == id)
      return place;
  throw "no such control";  // unreachable for the enums' ids; fails a constant evaluation
}

inline constexpr const TControlPlace<TMainId>& PlaceOf(TMainId id) {
  return PlaceOf(MainControls, id);
}
inline constexpr const TControlPlace<TOptionsId>& PlaceOf(TOptionsId id) {
  return PlaceOf(OptionsControls, id);
}

// The button Enter presses while control has the focus, None for none. The
// main window has no default button: Enter presses a focused push button,
// as Space does, and nothing else.
inline constexpr TMainId EnterPresses(TMainId control) {
  for (const auto& place : MainControls)
    if (place.Id == control && place.Kind == TControlKind::Button)
      return control;
  return TMainId::None;
}
// In the options dialog Enter means OK, unless Cancel has the focus.
inline constexpr TOptionsId EnterPresses(TOptionsId control) {
  return control == TOptionsId::CancelBtn ? TOptionsId::CancelBtn : TOptionsId::OKBtn;
}
