#include "ui/common/FormSteps.h"

#include <utility>

#include "conversion/Checks.h"
#include "conversion/PageWriter.h"
#include "platform/FileQueries.h"
#include "platform/Paths.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/common/Boxes.h"

namespace {

// Runs a step when the scope is left, however it is left.
template <typename TStep>
class TOnExit {
public:
  explicit TOnExit(TStep step) : Step(std::move(step)) {}
  TOnExit(const TOnExit&) = delete;
  TOnExit& operator=(const TOnExit&) = delete;
  ~TOnExit() { Step(); }

private:
  TStep Step;
};

}  // namespace

std::string SameNameDest(const std::string& source) {
  return ChangeFileExt(source, SameNamePageExt);
}

std::optional<std::string> DroppedPlaylist(std::span<const std::string> paths) {
  if (paths.size() != 1 || paths.front().empty() || !FileExists(paths.front()))
    return std::nullopt;
  return paths.front();
}

bool DragTaken(std::span<const std::string> paths, bool offersCopy) {
  return offersCopy && DroppedPlaylist(paths).has_value();
}

TFormSteps::TFormSteps(TFormView& view, TBoxes& boxes, std::string settingsPath)
    : WindowView(view), WindowBoxes(boxes), SettingsFile(std::move(settingsPath)) {}

void TFormSteps::Created() {
  RunReported(WindowBoxes, [this] { FormCreate(); });
}

void TFormSteps::Closing() {
  RunReported(WindowBoxes, [this] { FormClose(); });
}

void TFormSteps::SourceChanged() {
  RunReported(WindowBoxes, [this] { SourceEditChange(); });
}

void TFormSteps::Clicked(TMainId button) {
  RunReported(WindowBoxes, [this, button] {
    switch (button) {
      case TMainId::SourceButton: return SourceButtonClick();
      case TMainId::DestButton: return DestButtonClick();
      case TMainId::CreateButton: CreateButtonClick(); return;
      case TMainId::OptionsButton: return OptionsButtonClick();
      case TMainId::TextButton: return TextButtonClick();
      default: return;
    }
  });
}

// Setting the source fires the same-name rule as typing it would.
void TFormSteps::Dropped(std::span<const std::string> paths) {
  RunReported(WindowBoxes, [&] {
    if (const auto playlist = DroppedPlaylist(paths))
      WindowView.SetSourceText(*playlist);
  });
}

void TFormSteps::OpenPageChosen() {
  RunReported(WindowBoxes, [this] { OpenPageItemClick(); });
}

std::optional<std::string> TFormSteps::PageToOpen() const {
  if (WrittenPage.empty() || !FileExists(WrittenPage))
    return std::nullopt;
  return WrittenPage;
}

void TFormSteps::FormCreate() {
  if (!LoadSettings(SettingsFile))
    return;
  // The source first: the destination it may derive gives way to the stored one.
  WindowView.SetSourceText(PathFromStore(Settings.LastSource.View()));
  WindowView.SetDestText(PathFromStore(Settings.LastDest.View()));
}

void TFormSteps::FormClose() {
  SaveSettings(WindowView.SourceText(), WindowView.DestText(), SettingsFile);
}

void TFormSteps::SourceEditChange() {
  if (Settings.SameName)
    WindowView.SetDestText(SameNameDest(WindowView.SourceText()));
}

void TFormSteps::SourceButtonClick() {
  const std::string folder(ExtractFilePath(WindowView.DestText()));
  if (const auto path = WindowView.ChooseFile(PlaylistDialog, folder))
    WindowView.SetSourceText(*path);
}

void TFormSteps::DestButtonClick() {
  const std::string folder(ExtractFilePath(WindowView.SourceText()));
  if (const auto path = WindowView.ChooseFile(PageDialog, folder))
    WindowView.SetDestText(*path);
}

bool TFormSteps::CreateButtonClick() {
  if (!CanCreate(WindowView, WindowBoxes, true, true))
    return false;
  const std::string dest = WindowView.DestText();
  WritePage(WindowView.SourceText(), dest);
  // By its full path: a file dialog may change the current folder.
  WrittenPage = FullPath(dest);
  WindowView.ShowMemo(PageForMemo(dest, WindowView.MemoCapacity(), PlaylistInIsUtf8()));
  WindowView.ShowResultArea();
  WindowBoxes.ShowMessage(ConversionSuccessMsg(AddedCount));
  return true;
}

void TFormSteps::OptionsButtonClick() {
  if (!WindowView.ExecuteOptions())
    return;
  // With the same-name rule the destination follows the source alone.
  const bool sameName = Settings.SameName != 0;
  if (sameName)
    WindowView.SetDestText(SameNameDest(WindowView.SourceText()));
  WindowView.EnableDest(!sameName);
}

void TFormSteps::TextButtonClick() {
  if (!CanCreate(WindowView, WindowBoxes, true, false))
    return;
  TMemoLines list(WindowView.MemoCapacity());
  {
    // The lines listed before a failure stay in view.
    const TOnExit show([&] { WindowView.ShowMemo(list); });
    ListForMemo(WindowView.SourceText(), list);
  }
  WindowView.ShowResultArea();
}

// The file may have gone since the menu opened: then nothing opens. The
// browser gets the real path: one that tidies "link/../page.htm" as text
// would look beside the link, not where the link leads.
void TFormSteps::OpenPageItemClick() {
  if (const auto page = PageToOpen())
    if (!WindowView.OpenInBrowser(RealPath(*page)))
      WindowBoxes.ShowErrorDialog(std::string(NoBrowserMsg));
}
