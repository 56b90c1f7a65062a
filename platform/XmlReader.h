#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/FileError.h"

// What TXmlReader::Next meets next in the document.
enum class TXmlEvent {
  Start,  // a start tag (an empty element gives Start, then End)
  End,    // an end tag
  Text,   // a piece of character data (CDATA sections, references decoded)
  Done    // the end of a well-formed document
};

// Reads an XML file as it goes, one event at a time, over the system's own
// streaming parser; the document is never held whole, so a file of any size
// is read in the same memory. Document type declarations are refused, and
// with them every entity the document could declare or fetch: only the five
// predefined entities and character references are decoded. Texts are UTF-8
// whatever the document's encoding.
class TXmlReader {
public:
  TXmlReader();
  TXmlReader(const TXmlReader&) = delete;
  TXmlReader& operator=(const TXmlReader&) = delete;
  ~TXmlReader();

  // Raises the file error of a file that cannot be opened.
  void Open(const std::string& path);
  void Close() noexcept;
  // The next event. Raises XmlMalformedMsg or XmlDoctypeMsg (naming the
  // line) where the document stops being well-formed or declares a type,
  // after every event before that point; a file error when reading fails.
  TXmlEvent Next();
  // Of a Start: the element's namespace (empty for none) and its local
  // name. Of a Text: the text. Valid until the next call.
  std::string_view Namespace() const { return ns; }
  std::string_view Name() const { return name; }
  std::string_view Text() const { return text; }

  struct TState;

private:
  std::unique_ptr<TState> state;
  std::string_view ns, name, text;
};

// The error raised for a document type declaration.
class TXmlDoctypeError : public TError {
public:
  using TError::TError;
};

// The errors of a document, naming the line where it went wrong.
std::string XmlMalformedMsg(unsigned long line);
std::string XmlDoctypeMsg(unsigned long line);
