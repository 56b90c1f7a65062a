#include "platform/DateTime.h"

#include <langinfo.h>
#include <locale.h>

namespace {

// The user's LC_TIME as the environment names it, whatever the program's own
// locale is; "C" when the environment names none that is installed.
struct TTimeLocale {
  locale_t handle;
  TTimeLocale() {
    handle = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (!handle) handle = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  }
  ~TTimeLocale() {
    if (handle) freelocale(handle);
  }
};

std::string Format(const char* format, const std::tm& time, locale_t locale) {
  char text[256];
  std::size_t length = strftime_l(text, sizeof text, format, &time, locale);
  return std::string(text, length);
}

}  // namespace

std::string FormatDateTime(const std::tm& local) {
  bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0;
  TTimeLocale locale;
  std::string result = Format(nl_langinfo_l(D_FMT, locale.handle), local, locale.handle);
  if (!midnight) result += ' ' + Format(nl_langinfo_l(T_FMT, locale.handle), local, locale.handle);
  return result;
}

std::string LocalDateTimeText(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return FormatDateTime(local);
}
