#include "ui/common/Terminal.h"

#include "platform/Unicode.h"

namespace {

void PutHex(std::string& line, unsigned char code) {
  static constexpr char Hex[] = "0123456789abcdef";
  line += "\\x";
  line += Hex[code >> 4];
  line += Hex[code & 15];
}

bool IsC0(unsigned char code) { return code < 32 || code == 127; }
bool IsC1(char32_t code) { return code >= 0x80 && code <= 0x9F; }

void PutEscaped(std::string& line, std::string_view text, TTerminalCode code) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (code == TTerminalCode::Utf8 && byte >= 0x80) {
      // Whole characters pass, but U+0080 to U+009F (C2 80 to C2 9F): a
      // terminal that reads UTF-8 takes them for the 8-bit controls. A byte
      // that starts no character is shown as it stands, unless it is one of
      // those controls itself.
      char32_t character;
      const std::size_t length = Utf8CharAt(text, i, character);
      if (length > 0 && IsC1(character)) {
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

// The text as it stands: a terminal shows the bytes of either encoding.
bool TTerminalBoxes::Show(TBoxKind kind, const std::string& text, bool) {
  const TBoxLook look = BoxLook(kind);
  Write(look.Caption, text, look.HasCancel ? " Cancel" : "");
  return !look.HasCancel;
}

bool TTerminalBoxes::RefuseDialog(std::string_view caption) {
  Write(caption, "", "Cancel");
  return false;
}
