#pragma once

#include <optional>

#include <QStringList>

class TForm1;
class TServices;

inline constexpr int ExitConverted = 0;
inline constexpr int ExitErrorRaised = 1;
inline constexpr int ExitNothingConverted = 2;
// The window would have opened for the user, but there is no screen.
inline constexpr int ExitWindowUnseen = 3;

// Without a display to show windows on, the program runs on the offscreen
// platform rather than refusing to start; its boxes then go to the error
// output. To be called before the application object is made.
void ChoosePlatform();

// The command-line modes, run once the windows exist: PATH, PATH "auto" and
// "runlast". Returns the exit status when the program is to end as soon as
// its window has been shown, nothing for interactive use.
std::optional<int> RunCommandLine(TForm1& form, TServices& services,
                                  const QStringList& arguments);
