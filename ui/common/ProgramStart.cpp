#include "ui/common/ProgramStart.h"

#include <exception>

#include "conversion/PageWriter.h"
#include "platform/FileQueries.h"
#include "ui/common/Boxes.h"
#include "ui/common/FormSteps.h"
#include "ui/common/Messages.h"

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
        if (form.HasSettingsPlace())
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

namespace {

constexpr std::string_view CannotAnswerMsg = "The answer cannot be written to standard output.";

// The answer to "--help" or "--version" as the first argument; nothing for
// any other command line, and for a file of either name.
std::optional<std::string> CommandLineAnswer(const std::vector<std::string>& arguments,
                                             const std::string& settingsPath, TTerminalCode code) {
  if (arguments.empty() || FileExists(arguments[0]))
    return std::nullopt;
  if (arguments[0] == "--help")
    return HelpText(settingsPath, code);
  if (arguments[0] == "--version")
    return "Tunelark " TUNELARK_VERSION "\n";
  return std::nullopt;
}

}  // namespace

std::string HelpText(const std::string& settingsPath, TTerminalCode code) {
  return "Usage: tunelark [PLAYLIST]\n"
         "       tunelark PLAYLIST auto\n"
         "       tunelark runlast\n"
         "\n"
         "  tunelark PLAYLIST        open the window with PLAYLIST as the source\n"
         "  tunelark PLAYLIST auto   write PLAYLIST's page beside it, with the extension .HTM,\n"
         "                           and end\n"
         "  tunelark runlast         repeat the last conversion; end when it wrote more than\n"
         "                           one song\n"
         "\n"
         "Exit status: " + std::to_string(ExitConverted) +
         " after a conversion that ends the program, " + std::to_string(ExitErrorRaised) +
         " when an error stopped\n"
         "it, " + std::to_string(ExitNothingConverted) +
         " when the request was refused (nothing converted), " +
         std::to_string(ExitWindowUnseen) + " when the window would\n"
         "have opened but there is no screen to show it on.\n"
         "\n"
         "Options and the last paths are kept in " +
         (settingsPath.empty() ? std::string("no file: the settings folder cannot be found")
                               : TerminalText(settingsPath, code)) +
         "\n";
}

int StartProgram(TProgramStart& program, const std::string& settingsPath) {
  if (const auto answer = CommandLineAnswer(program.Arguments(), settingsPath, program.TerminalCode())) {
    if (program.WriteOutput(*answer))
      return ExitConverted;
    program.WriteError(TerminalLine(ApplicationTitle, CannotAnswerMsg));
    return ExitErrorRaised;
  }
  TFormSteps* form = nullptr;
  try {
    form = &program.MakeWindow(settingsPath);
  } catch (const std::exception& error) {
    // No desktop to make a window on: nobody could use the program, and no
    // window is there to show a box in.
    program.WriteError(TerminalLine(ApplicationTitle, error.what(), {}, program.TerminalCode()));
    return ExitWindowUnseen;
  }
  std::optional<int> ending = RunCommandLine(*form, program.Arguments());
  // Without a screen nobody could use the window: end rather than wait forever.
  if (!ending && !program.WindowSeen()) {
    form->Boxes().ShowMessage(std::string(NoScreenMsg));
    ending = ExitWindowUnseen;
  }
  program.Show();
  if (ending)
    program.EndLoopAtStart(*ending);
  return program.RunLoop();
}
