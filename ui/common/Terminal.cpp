#include "ui/common/Terminal.h"

namespace {

void PutHex(std::string& line, unsigned char code) {
  static constexpr char Hex[] = "0123456789abcdef";
  line += "\\x";
  line += Hex[code >> 4];
  line += Hex[code & 15];
}

bool IsC0(unsigned char code) { return code < 32 || code == 127; }
bool IsC1(unsigned char code) { return code >= 0x80 && code <= 0x9F; }
bool IsContinuation(unsigned char code) { return (code & 0xC0) == 0x80; }

// The length of the UTF-8 sequence that starts text, 0 when none does.
std::size_t Utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 0;
  // Overlong forms, surrogates and code points past U+10FFFF are no characters.
  const auto second = static_cast<unsigned char>(text[1]);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

void PutEscaped(std::string& line, std::string_view text, TTerminalCode code) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (code == TTerminalCode::Utf8 && byte >= 0x80) {
      // Whole characters pass, but U+0080 to U+009F (C2 80 to C2 9F): a
      // terminal that reads UTF-8 takes them for the 8-bit controls. A byte
      // that starts no character is shown as it stands, unless it is one of
      // those controls itself.
      const std::size_t length = Utf8Length(text.substr(i));
      if (length == 2 && byte == 0xC2 && IsC1(static_cast<unsigned char>(text[i + 1]))) {
        PutHex(line, byte);
        PutHex(line, static_cast<unsigned char>(text[i + 1]));
      } else if (length > 0) {
        line.append(text, i, length);
      } else if (IsC1(byte)) {
        PutHex(line, byte);
      } else {
        line += text[i];
      }
      i += length > 0 ? length : 1;
      continue;
    }
    // An 8-bit terminal takes 0x80 to 0x9F for controls (0x9B starts a
    // command as ESC [ does).
    if (IsC0(byte) || IsC1(byte)) PutHex(line, byte);
    else line += text[i];
    ++i;
  }
}

}  // namespace

std::string TerminalLine(std::string_view caption, std::string_view text,
                         std::string_view answer, TTerminalCode code) {
  std::string line;
  line.reserve(caption.size() + text.size() + answer.size() + 3);
  PutEscaped(line, caption, code);
  line += ": ";
  PutEscaped(line, text, code);
  PutEscaped(line, answer, code);
  line += '\n';
  return line;
}

std::string TerminalText(std::string_view text, TTerminalCode code) {
  std::string escaped;
  escaped.reserve(text.size());
  PutEscaped(escaped, text, code);
  return escaped;
}

void TTerminalBoxes::Write(std::string_view caption, std::string_view text,
                           std::string_view answer) {
  const std::string line = TerminalLine(caption, text, answer, Code);
  std::fwrite(line.data(), 1, line.size(), Out);
  std::fflush(Out);
}

void TTerminalBoxes::ShowErrorDialog(const std::string& message) {
  Write("Error", message);
}

bool TTerminalBoxes::AskWarning(const std::string& question) {
  Write("Warning", question, " Cancel");
  return false;
}

void TTerminalBoxes::ShowMessage(const std::string& message) {
  Write(ApplicationTitle, message);
}

void TTerminalBoxes::ShowErrorBox(const std::string& text) {
  Write(ApplicationTitle, text);
}

bool TTerminalBoxes::RefuseDialog(std::string_view caption) {
  Write(caption, "", "Cancel");
  return false;
}
