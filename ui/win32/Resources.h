#pragma once

// The resources every program with the windows carries (Resources.rc): read
// by the resource compiler and by C++.
#define IDI_TUNELARK 1  // the program's icon; the lowest id, which Explorer shows
#define IDI_OK 2        // the tick on the Options dialog's OK button
#define IDI_CANCEL 3    // the cross on its Cancel button
