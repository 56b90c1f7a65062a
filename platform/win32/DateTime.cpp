#include "platform/DateTime.h"

#include <windows.h>

namespace {

// Both calls answer the length the text needs, ending zero included, when
// given no room; 0 when they fail.
template <class TFormatter>
std::string Format(TFormatter formatter) {
  int length = formatter(nullptr, 0);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  length = formatter(text.data(), length);
  text.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
  return text;
}

}  // namespace

std::string FormatDateTime(const std::tm& local) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(local.tm_year + 1900);
  time.wMonth = static_cast<WORD>(local.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time.wDay = static_cast<WORD>(local.tm_mday);
  time.wHour = static_cast<WORD>(local.tm_hour);
  time.wMinute = static_cast<WORD>(local.tm_min);
  time.wSecond = static_cast<WORD>(local.tm_sec);
  bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0;

  std::string result = Format([&](char* text, int room) {
    return GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, room);
  });
  // Without flags the time comes in the locale's (long) time format.
  if (!midnight)
    result += ' ' + Format([&](char* text, int room) {
      return GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, text, room);
    });
  return result;
}

std::string LocalDateTimeText(std::time_t moment) {
  std::tm local{};
  localtime_s(&local, &moment);
  return FormatDateTime(local);
}
