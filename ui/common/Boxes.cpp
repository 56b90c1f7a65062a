#include "ui/common/Boxes.h"

std::string ConversionSuccessMsg(long long addedCount) {
  return "Conversion successful! " + std::to_string(addedCount) + " files added.";
}

std::string ErrorBoxText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
    message += '.';
  return message;
}

namespace {

void PutEscaped(std::string& line, std::string_view text) {
  static constexpr char Hex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) {
      line += "\\x";
      line += Hex[code >> 4];
      line += Hex[code & 15];
    } else {
      line += c;
    }
  }
}

}  // namespace

std::string TerminalLine(std::string_view caption, std::string_view text,
                         std::string_view answer) {
  std::string line;
  line.reserve(caption.size() + text.size() + answer.size() + 3);
  PutEscaped(line, caption);
  line += ": ";
  PutEscaped(line, text);
  PutEscaped(line, answer);
  line += '\n';
  return line;
}
