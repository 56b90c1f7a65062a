#include "ui/common/CommandLine.h"

#include "conversion/PageWriter.h"
#include "platform/FileQueries.h"
#include "ui/common/Boxes.h"
#include "ui/common/FormSteps.h"

std::optional<int> RunCommandLine(TFormSteps& form, const std::vector<std::string>& arguments) {
  TBoxes& boxes = form.Boxes();
  const std::string first = arguments.empty() ? std::string() : arguments[0];
  if (FileExists(first)) {
    form.View().SetSourceText(first);
    if (arguments.size() > 1 && arguments[1] == "auto") {
      form.View().SetDestText(SameNameDest(first));
      bool converted = false;
      // Reloading puts the stored paths back, so that the file would be saved
      // unchanged; but ending this way does not save it at all.
      const bool completed = RunReported(boxes, [&] {
        converted = form.CreateButtonClick();
        // Without a settings folder there is nothing to load again, and
        // start-up has said so once already.
        if (form.HasSettingsFile())
          form.FormCreate();
      });
      if (!completed)
        return ExitErrorRaised;
      return converted ? ExitConverted : ExitNothingConverted;
    }
  }
  if (first == "runlast") {
    if (!RunReported(boxes, [&] { form.CreateButtonClick(); }))
      return ExitErrorRaised;
    // One song or none is not worth ending for: the user may want to look.
    if (AddedCount > 1)
      return ExitConverted;
  }
  return std::nullopt;
}
