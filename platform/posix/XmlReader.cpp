// The XML reader over libexpat. Expat pushes what it finds to callbacks; they
// queue it as events, and Next hands them out one by one, feeding the parser
// the next block of the file when the queue is empty.
#include "platform/XmlReader.h"

#include <expat.h>

#include <vector>

#include "platform/FileError.h"
#include "platform/FileHandles.h"

namespace {

constexpr std::size_t BlockSize = 1 << 16;
// Expat names an element of a namespace "namespace<sep>local name".
constexpr char NamespaceSeparator = '\x01';

}  // namespace

struct TXmlReader::TState {
  XML_Parser parser = nullptr;
  TFileHandle handle = NoFile;
  std::string path;
  std::vector<char> block = std::vector<char>(BlockSize);
  // The events of the last block, their texts in storage.
  struct TQueued {
    TXmlEvent kind;
    std::size_t nsAt, nsSize, at, size;
  };
  std::vector<TQueued> queue;
  std::string storage;
  std::size_t next = 0;
  bool finished = false;  // nothing more comes from the parser
  std::string error;      // raised once the queue is empty
  bool doctype = false;   // the error is a refused document type

  ~TState() { Release(); }
  void Release() noexcept {
    if (parser) XML_ParserFree(parser);
    parser = nullptr;
    if (handle != NoFile) SysClose(handle);
    handle = NoFile;
  }
  void Push(TXmlEvent kind, std::string_view ns, std::string_view text) {
    const std::size_t nsAt = storage.size();
    storage.append(ns);
    const std::size_t at = storage.size();
    storage.append(text);
    queue.push_back({kind, nsAt, ns.size(), at, text.size()});
  }
  // Stops the parser for good with message, raised after the events before.
  void Refuse(std::string message) {
    if (error.empty()) {
      error = std::move(message);
      doctype = true;
    }
    XML_StopParser(parser, XML_FALSE);
  }
};

namespace {

using TState = TXmlReader::TState;

void XMLCALL OnStart(void* data, const XML_Char* fullName, const XML_Char**) {
  auto* state = static_cast<TState*>(data);
  std::string_view name(fullName), ns;
  if (const std::size_t cut = name.find(NamespaceSeparator); cut != std::string_view::npos) {
    ns = name.substr(0, cut);
    name.remove_prefix(cut + 1);
  }
  state->Push(TXmlEvent::Start, ns, name);
}

void XMLCALL OnEnd(void* data, const XML_Char*) { static_cast<TState*>(data)->Push(TXmlEvent::End, {}, {}); }

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  auto* state = static_cast<TState*>(data);
  const std::string_view piece(text, static_cast<std::size_t>(length));
  // Expat gives a text in pieces (at each line break and reference): one
  // event of the block takes them all.
  if (!state->queue.empty() && state->queue.back().kind == TXmlEvent::Text &&
      state->queue.back().at + state->queue.back().size == state->storage.size()) {
    state->storage.append(piece);
    state->queue.back().size += piece.size();
    return;
  }
  state->Push(TXmlEvent::Text, {}, piece);
}

void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  auto* state = static_cast<TState*>(data);
  state->Refuse(XmlDoctypeMsg(XML_GetCurrentLineNumber(state->parser)));
}

// Without a document type there is nothing to expand or fetch; should expat
// still meet one, it is refused all the same.
void XMLCALL OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                      const XML_Char*, const XML_Char*) {
  auto* state = static_cast<TState*>(data);
  state->Refuse(XmlDoctypeMsg(XML_GetCurrentLineNumber(state->parser)));
}

int XMLCALL OnExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
  return XML_STATUS_ERROR;
}

}  // namespace

TXmlReader::TXmlReader() : state(std::make_unique<TState>()) {}
TXmlReader::~TXmlReader() = default;

void TXmlReader::Open(const std::string& path) {
  Close();
  state->path = path;
  state->handle = OpenFile(path, TOpenMode::Read);
  state->parser = XML_ParserCreateNS(nullptr, NamespaceSeparator);
  if (!state->parser) {
    Close();
    throw std::bad_alloc();
  }
  XML_SetUserData(state->parser, state.get());
  XML_SetElementHandler(state->parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(state->parser, OnText);
  XML_SetStartDoctypeDeclHandler(state->parser, OnDoctype);
  XML_SetEntityDeclHandler(state->parser, OnEntity);
  XML_SetExternalEntityRefHandler(state->parser, OnExternalEntity);
  XML_SetParamEntityParsing(state->parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

void TXmlReader::Close() noexcept {
  state->Release();
  state->queue.clear();
  state->storage.clear();
  state->next = 0;
  state->finished = false;
  state->error.clear();
  state->doctype = false;
  ns = name = text = {};
}

TXmlEvent TXmlReader::Next() {
  TState& s = *state;
  while (s.next == s.queue.size()) {
    if (s.finished || !s.parser) {
      if (s.doctype) throw TXmlDoctypeError(s.error);
      if (!s.error.empty()) throw TError(s.error);
      return TXmlEvent::Done;
    }
    s.queue.clear();
    s.storage.clear();
    s.next = 0;
    std::size_t got = 0;
    if (int code = SysRead(s.handle, s.block.data(), s.block.size(), got)) RaiseFileError(code, s.path);
    const bool last = got == 0;
    if (XML_Parse(s.parser, s.block.data(), static_cast<int>(got), last) == XML_STATUS_ERROR) {
      if (s.error.empty()) s.error = XmlMalformedMsg(XML_GetCurrentLineNumber(s.parser));
      s.finished = true;
    } else if (last) {
      s.finished = true;
    }
  }
  const TState::TQueued& event = s.queue[s.next++];
  const std::string_view stored = s.storage;
  ns = stored.substr(event.nsAt, event.nsSize);
  name = text = stored.substr(event.at, event.size);
  return event.kind;
}
