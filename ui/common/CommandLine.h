#pragma once

#include <optional>
#include <string>
#include <vector>

class TFormSteps;

// The program's exit statuses.
inline constexpr int ExitConverted = 0;
inline constexpr int ExitErrorRaised = 1;
inline constexpr int ExitNothingConverted = 2;
// The window would have opened for the user, but there is no screen.
inline constexpr int ExitWindowUnseen = 3;

// The command-line modes, run once the windows exist: PATH, PATH "auto" and
// "runlast". arguments are the program's arguments after its own name, as
// the system passed them. Returns the exit status when the program is to end
// as soon as its window has been shown, nothing for interactive use.
std::optional<int> RunCommandLine(TFormSteps& form, const std::vector<std::string>& arguments);
