#include "ui/qt/Strings.h"

#include <cstddef>
#include <cstdint>

#include "ui/common/Utf8.h"

namespace {

constexpr char16_t EscapeBase = 0xDC00;
constexpr char16_t EscapeFirst = 0xDC80;
constexpr char16_t EscapeLast = 0xDCFF;

void PutUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

QString ToQt(std::string_view text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code;
    const std::size_t length = Utf8CharAt(text, i, code);
    if (length == 0) {
      result += QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(text[i])));
      ++i;
      continue;
    }
    if (code < 0x10000) {
      result += QChar(static_cast<char16_t>(code));
    } else {
      result += QChar(QChar::highSurrogate(code));
      result += QChar(QChar::lowSurrogate(code));
    }
    i += length;
  }
  return result;
}

std::string ToStd(const QString& text) {
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = text[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
      PutUtf8(result, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
      ++i;
    } else if (unit >= EscapeFirst && unit <= EscapeLast) {
      result += static_cast<char>(unit - EscapeBase);
    } else if (QChar::isSurrogate(unit)) {
      PutUtf8(result, 0xFFFD);
    } else {
      PutUtf8(result, unit);
    }
  }
  return result;
}

QUrl FileUrl(const std::string& path) {
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}
