#include "app/StartUp.h"

#include <string>

#include <QtGlobal>

#include "conversion/PageWriter.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "ui/M3ucode.h"
#include "ui/Services.h"

void ChoosePlatform() {
#if defined(Q_OS_LINUX)
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

std::optional<int> RunCommandLine(TForm1& form, TServices& services,
                                  const QStringList& arguments) {
  const std::string first = arguments.isEmpty() ? std::string() : ToStd(arguments[0]);
  if (FileExists(first)) {
    form.SetSourceText(first);
    if (arguments.size() > 1 && arguments[1] == QLatin1String("auto")) {
      form.SetDestText(ChangeFileExt(first, ".HTM"));
      bool converted = false;
      // Reloading puts the stored paths back, so that the file would be saved
      // unchanged; but ending this way does not save it at all.
      const bool completed = RunReported(services, [&] {
        converted = form.CreateButtonClick();
        form.FormCreate();
      });
      if (!completed)
        return ExitErrorRaised;
      return converted ? ExitConverted : ExitNothingConverted;
    }
  }
  if (first == "runlast") {
    if (!RunReported(services, [&] { form.CreateButtonClick(); }))
      return ExitErrorRaised;
    // One song or none is not worth ending for: the user may want to look.
    if (AddedCount > 1)
      return ExitConverted;
  }
  return std::nullopt;
}
