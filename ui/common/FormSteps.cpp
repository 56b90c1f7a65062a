#include "ui/common/FormSteps.h"

#include <utility>

#include "conversion/PageWriter.h"
#include "platform/Paths.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/common/Boxes.h"

namespace {

constexpr std::string_view PageExt = ".HTM";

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

TFormSteps::TFormSteps(TBoxes& boxes, std::string settingsPath, TMemoCapacity memoCapacity)
    : Boxes(boxes), SettingsFile(std::move(settingsPath)), MemoCapacity(memoCapacity) {}

void TFormSteps::FormCreate() {
  if (!LoadSettings(SettingsFile))
    return;
  // The source first: the destination it may derive gives way to the stored one.
  SetSourceText(Settings.LastSource.Str());
  SetDestText(Settings.LastDest.Str());
}

void TFormSteps::FormClose() {
  SaveSettings(SourceText(), DestText(), SettingsFile);
}

void TFormSteps::SourceEditChange() {
  if (Settings.SameName)
    SetDestText(ChangeFileExt(SourceText(), PageExt));
}

void TFormSteps::SourceButtonClick() {
  if (const auto path = ChooseSource(std::string(ExtractFilePath(DestText()))))
    SetSourceText(*path);
}

void TFormSteps::DestButtonClick() {
  if (const auto path = ChooseDest(std::string(ExtractFilePath(SourceText()))))
    SetDestText(*path);
}

bool TFormSteps::CreateButtonClick() {
  if (!CanCreate(true, true))
    return false;
  const std::string dest = DestText();
  WritePage(SourceText(), dest);
  ShowMemo(PageForMemo(dest, MemoCapacity));
  ShowResultArea();
  Boxes.ShowMessage(ConversionSuccessMsg(AddedCount));
  return true;
}

void TFormSteps::OptionsButtonClick() {
  if (!ExecuteOptions())
    return;
  // With the same-name rule the destination follows the source alone.
  const bool sameName = Settings.SameName != 0;
  if (sameName)
    SetDestText(ChangeFileExt(SourceText(), PageExt));
  EnableDest(!sameName);
}

void TFormSteps::TextButtonClick() {
  if (!CanCreate(true, false))
    return;
  TMemoLines list(MemoCapacity);
  {
    // The lines listed before a failure stay in view.
    const TOnExit show([&] { ShowMemo(list); });
    ListForMemo(SourceText(), list);
  }
  ShowResultArea();
}

bool TFormSteps::CanCreate(bool ShowMessages, bool NeedDest) {
  return ::CanCreate(*this, ShowMessages, NeedDest);
}

void TFormSteps::ShowError(const std::string& message) {
  Boxes.ShowErrorDialog(message);
}

bool TFormSteps::AskWarning(const std::string& question) {
  return Boxes.AskWarning(question);
}
