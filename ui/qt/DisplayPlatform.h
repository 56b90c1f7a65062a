#pragma once

#include "ui/common/Terminal.h"

// Without a display to show windows on, or with none that can be opened (a
// DISPLAY with no server behind it, a WAYLAND_DISPLAY without Qt's Wayland
// plugin), the program runs on the offscreen platform rather than refusing to
// start; its boxes then go to the error output, and Qt's own notes about what
// such a run lacks (a display, a runtime folder, fonts, the platform's
// features) are not passed on to the user. To be called before the
// application object is made.
void ChoosePlatform();
// To be called once the application object is made: Qt's notes held while
// it looked for a screen are dropped without one, passed on with one.
void PlatformStarted();

// No screen a user could see (the "offscreen" and "minimal" platforms):
// nobody could answer a modal box or use a window there.
bool NobodyToAsk();

// The code of the user's terminal, for the lines written to it.
TTerminalCode UserTerminalCode();
