#pragma once

#include <ctime>
#include <string>

// The date in the user's short date format, a blank and the time in the long
// time format, both from the locale (LC_TIME). At exactly midnight the blank
// and the time are left out.
std::string FormatDateTime(const std::tm& local);

// FormatDateTime of the given moment in local time.
std::string LocalDateTimeText(std::time_t moment);
