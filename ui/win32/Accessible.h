#pragma once

#include <windows.h>

#include <string_view>

// Names control for screen readers, where its caption says nothing of what
// it does (a button "..."); the caption stays. The name lasts as long as the
// control.
void SetAccessibleName(HWND control, std::string_view name);
