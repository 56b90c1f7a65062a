#include "platform/TextEncoding.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>

bool SystemIsUtf8() {
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (!locale) return false;
  const char* codeset = nl_langinfo_l(CODESET, locale);
  bool utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  freelocale(locale);
  return utf8;
}

// Paths, like every text, are the bytes the system gives and takes; the
// desktop's texts are UTF-8 (Qt's strings cross as UTF-8), so they pass as
// they are.
bool PathsAreUtf8() { return false; }

bool WindowTextIsUtf8() { return true; }

std::string SystemTextToUtf8(std::string_view text) { return std::string(text); }

std::optional<std::string> Utf8InCodePage(std::string_view text) { return std::string(text); }

std::string Utf8ToCodePage(std::string_view text, std::string (*)(char32_t)) {
  return std::string(text);
}
