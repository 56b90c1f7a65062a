#pragma once

#include <string>
#include <string_view>

// Names the program in its message boxes and error boxes.
inline constexpr std::string_view ApplicationTitle = "Tunelark";

// The program's own lines.
inline constexpr std::string_view NoRoomForPageMsg = "Not enough memory to display HTML.";
inline constexpr std::string_view NoRoomForListMsg = "Not enough memory to continue.";
// A command that runs out of memory ends with the same words.
inline constexpr std::string_view NoMemoryMsg = NoRoomForListMsg;
inline constexpr std::string_view NoScreenMsg = "No screen to show the window on.";
// Open Page in Browser found nothing to hand the page to.
inline constexpr std::string_view NoBrowserMsg = "No program is set to open web pages.";
std::string ConversionSuccessMsg(long long addedCount);
