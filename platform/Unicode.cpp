/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, and replaces what is not valid
 * UTF-8. Utf8CharAt is the strict decoder; PathCharAt falls back from it to a lone surrogate and
 * then to U+FFFD, so it moves forward by at least one byte. Utf8ToUtf16 and ValidUtf8 loop over
 * PathCharAt, while Utf16ToUtf8 and ValidUtf8 encode through AppendUtf8. The decoders need i below
 * text.size(), which the loops ensure.
 */
#include "platform/Unicode.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The lone surrogate whose three bytes start at text[i], or 0.
char32_t SurrogateAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  if (text.size() - i < 3 || byte(0) != 0xED || byte(1) < 0xA0 || byte(1) > 0xBF ||
      (byte(2) & 0xC0) != 0x80)
    return 0;
  // ED A0 80 gives 0xD000 | 0x800 | 0 = 0xD800, and ED BF BF gives 0xDFFF.
  return 0xD000 | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

}  // namespace

// When the result is 0, code may be untouched or half built, so a caller must not use it.
std::size_t Utf8CharAt(std::string_view text, std::size_t i, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  char32_t least;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - i < length)
    return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80)
      return 0;
    code = (code << 6) | (byte(k) & 0x3F);
  }
  // E0 80 80 has the right shape but decodes to 0, below the 0x800 where three bytes begin, so it
  // is refused as overlong.
  if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
    return 0;
  return length;
}

void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      AppendUtf8(result, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(result, unit);
    }
  }
  return result;
}

std::size_t PathCharAt(std::string_view text, std::size_t i, char32_t& code) {
  if (const std::size_t length = Utf8CharAt(text, i, code)) return length;
  code = SurrogateAt(text, i);
  if (code) return 3;
  code = Replacement;
  return 1;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string result;
  // Enough for the whole result: one to three bytes give one unit, and four bytes give two.
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t code;
    i += PathCharAt(text, i, code);
    if (code >= 0x10000) {
      result += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      result += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      result += static_cast<char16_t>(code);
    }
  }
  return result;
}

std::string ValidUtf8(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t code;
    i += PathCharAt(text, i, code);
    // The three bytes of a lone surrogate become one U+FFFD; other bad bytes get one each.
    AppendUtf8(result, code >= 0xD800 && code <= 0xDFFF ? Replacement : code);
  }
  return result;
}
