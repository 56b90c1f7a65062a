// Reads arbitrary text as a song duration and compares StrToInt with a second,
// deliberately plain reading of the duration rules.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzReport.h"
#include "conversion/Reader.h"
#include "platform/FileError.h"

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned HexValue(char c) {
  if (IsDecimalDigit(c)) return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Blanks (character 32 only), one optional sign, then either a hexadecimal
// prefix ("$", "0x", "0X", "x", "X") and at most eight significant hex digits
// taken as a signed 32-bit pattern, or decimal digits within the signed
// 32-bit range. A minus negates. Nothing may follow, and there must be digits.
std::optional<std::int32_t> ExpectedValue(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (StartsWith(text, "+") || StartsWith(text, "-")) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }

  bool hex = true;
  if (StartsWith(text, "0x") || StartsWith(text, "0X"))
    text.remove_prefix(2);
  else if (StartsWith(text, "$") || StartsWith(text, "x") || StartsWith(text, "X"))
    text.remove_prefix(1);
  else
    hex = false;

  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (hex ? !IsHexDigit(c) : !IsDecimalDigit(c)) return std::nullopt;
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);

  if (hex) {
    if (text.size() > 8) return std::nullopt;
    std::uint32_t bits = 0;
    for (char c : text) bits = bits * 16 + HexValue(c);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }
  if (text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = ExpectedValue(text);
  try {
    const std::int32_t value = StrToInt(text);
    if (!expected)
      Fail("StrToInt accepted a text the rules refuse", "text '" + Shown(text) +
                                                            "' gave " + std::to_string(value));
    if (value != *expected)
      Fail("StrToInt read a wrong value", "text '" + Shown(text) + "' gave " +
                                              std::to_string(value) + ", expected " +
                                              std::to_string(*expected));
  } catch (const TError& error) {
    if (expected)
      Fail("StrToInt refused a valid text", "text '" + Shown(text) + "' should give " +
                                                std::to_string(*expected));
    // what() is a C string: a NUL byte in the text ends the message there.
    const std::string message = "'" + std::string(text) + "' is not a valid integer value";
    if (error.what() != message.substr(0, message.find('\0')))
      Fail("StrToInt raised a wrong message", Shown(error.what()));
  }
  return 0;
}
