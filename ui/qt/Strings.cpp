/*
 * Carries text between byte strings and QString, hiding undecodable bytes in lone surrogates on
 * the way in and restoring them on the way out.
 */
#include "ui/qt/Strings.h"

#include <cstddef>
#include <cstdint>

#include "platform/Unicode.h"

namespace {

// ASCII always decodes, so only bytes from 0x80 up are escaped: 0xE9 becomes 0xDCE9 and comes back
// as 0xE9.
constexpr char16_t EscapeBase = 0xDC00;
constexpr char16_t EscapeFirst = 0xDC80;
constexpr char16_t EscapeLast = 0xDCFF;

}  // namespace

QString ToQt(std::string_view text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code;
    const std::size_t length = Utf8CharAt(text, i, code);
    // Only this one byte is escaped; decoding starts afresh at the next.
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
    // Pairs are tested first, or the low half of U+1F480 (D83D DC80) would pass for an escaped
    // byte 0x80.
    if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
      AppendUtf8(result, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
      ++i;
    } else if (unit >= EscapeFirst && unit <= EscapeLast) {
      result += static_cast<char>(unit - EscapeBase);
    } else if (QChar::isSurrogate(unit)) {
      AppendUtf8(result, 0xFFFD);
    } else {
      AppendUtf8(result, unit);
    }
  }
  return result;
}

QUrl FileUrl(const std::string& path) {
  // The path must be absolute, or its first part would be read as a host.
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}
