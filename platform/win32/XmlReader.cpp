// The XML reader over XmlLite, the pull parser that is part of Windows. Its
// library has no import library among the cross-compiler's, so its one
// entry point is taken from the system's own copy when the first document
// is opened. The file is handed to it through a small stream over the
// program's own file calls, so that a read error keeps its usual message.
#include "platform/XmlReader.h"

#include <windows.h>
#include <objidl.h>
#include <xmllite.h>

#include "platform/FileError.h"
#include "platform/FileHandles.h"
#include "platform/Unicode.h"

namespace {

// A read-only COM stream over an open file.
class TFileStream final : public ISequentialStream {
public:
  explicit TFileStream(TFileHandle file) : handle(file) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == __uuidof(IUnknown) || id == __uuidof(ISequentialStream)) {
      *object = static_cast<ISequentialStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Read(void* data, ULONG size, ULONG* got) override {
    std::size_t read = 0;
    if (int code = SysRead(handle, data, size, read)) {
      error = code;
      if (got) *got = 0;
      return E_FAIL;
    }
    if (got) *got = static_cast<ULONG>(read);
    if (read == 0) ++endsGiven;
    return read < size ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
  int Error() const { return error; }
  // How often the end of the file was given: a parser that asks again and
  // again is waiting for the rest of a document that broke off.
  int EndsGiven() const { return endsGiven; }

private:
  TFileHandle handle;
  ULONG references = 1;
  int error = 0;
  int endsGiven = 0;
};

using TCreateXmlReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

TCreateXmlReader CreateReaderCall() {
  static const TCreateXmlReader call = [] {
    HMODULE library = LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return library ? reinterpret_cast<TCreateXmlReader>(
                         reinterpret_cast<void*>(GetProcAddress(library, "CreateXmlReader")))
                   : nullptr;
  }();
  return call;
}

}  // namespace

struct TXmlReader::TState {
  TFileHandle handle = NoFile;
  std::string path;
  TFileStream* stream = nullptr;
  IXmlReader* reader = nullptr;
  bool endPending = false;  // an empty element's End is still to come
  std::string ns, name, text;

  ~TState() { Release(); }
  void Release() noexcept {
    if (reader) reader->Release();
    reader = nullptr;
    if (stream) stream->Release();
    stream = nullptr;
    if (handle != NoFile) SysClose(handle);
    handle = NoFile;
    endPending = false;
    lastLine = 1;
  }
  unsigned long lastLine = 1;  // of the last node read
  // The line the reader stands on; where it has lost its place (some
  // parsers do at a document that broke off), that of the last node read.
  unsigned long Line() {
    UINT line = 0;
    if (reader) reader->GetLineNumber(&line);
    if (line >= lastLine) lastLine = line;
    return lastLine;
  }
  static std::string Utf8(const WCHAR* value, UINT length) {
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(value), length));
  }
};

TXmlReader::TXmlReader() : state(std::make_unique<TState>()) {}
TXmlReader::~TXmlReader() = default;

void TXmlReader::Open(const std::string& path) {
  Close();
  TState& s = *state;
  s.path = path;
  s.handle = OpenFile(path, TOpenMode::Read);
  const TCreateXmlReader create = CreateReaderCall();
  HRESULT result = create ? create(__uuidof(IXmlReader), reinterpret_cast<void**>(&s.reader), nullptr)
                          : HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  if (FAILED(result) || !s.reader) {
    s.reader = nullptr;
    Close();
    RaiseFileError(static_cast<int>(result & 0xFFFF), path);
  }
  s.stream = new TFileStream(s.handle);
  s.reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
  if (FAILED(s.reader->SetInput(s.stream))) {
    Close();
    RaiseFileError(static_cast<int>(ERROR_INVALID_DATA), path);
  }
}

void TXmlReader::Close() noexcept {
  state->Release();
  ns = name = text = {};
}

TXmlEvent TXmlReader::Next() {
  TState& s = *state;
  ns = name = text = {};
  if (!s.reader) return TXmlEvent::Done;
  if (s.endPending) {
    s.endPending = false;
    return TXmlEvent::End;
  }
  for (;;) {
    XmlNodeType type = XmlNodeType_None;
    const HRESULT result = s.reader->Read(&type);
    if (result == S_FALSE) return TXmlEvent::Done;
    // Some parsers hand out the last node again and again instead.
    if (SUCCEEDED(result) && s.stream->EndsGiven() > 2) throw TError(XmlMalformedMsg(s.Line()));
    if (FAILED(result)) {
      if (s.stream && s.stream->Error()) RaiseFileError(s.stream->Error(), s.path);
      const unsigned long line = s.Line();
      if (result == static_cast<HRESULT>(WC_E_DTDPROHIBITED)) throw TXmlDoctypeError(XmlDoctypeMsg(line));
      throw TError(XmlMalformedMsg(line));
    }
    s.Line();
    const WCHAR* value = nullptr;
    UINT length = 0;
    switch (type) {
      case XmlNodeType_Element:
        s.reader->GetNamespaceUri(&value, &length);
        s.ns = TState::Utf8(value, length);
        s.reader->GetLocalName(&value, &length);
        s.name = TState::Utf8(value, length);
        s.endPending = s.reader->IsEmptyElement();
        ns = s.ns;
        name = s.name;
        return TXmlEvent::Start;
      case XmlNodeType_EndElement:
        return TXmlEvent::End;
      case XmlNodeType_Text:
      case XmlNodeType_CDATA:
      case XmlNodeType_Whitespace:
        s.reader->GetValue(&value, &length);
        s.text = TState::Utf8(value, length);
        text = s.text;
        return TXmlEvent::Text;
      case XmlNodeType_None:
        // Nothing more to read, yet the document has not ended: it broke off.
        throw TError(XmlMalformedMsg(s.Line()));
      case XmlNodeType_DocumentType:
        throw TXmlDoctypeError(XmlDoctypeMsg(s.Line()));
      default:
        break;  // declarations, comments and processing instructions
    }
  }
}
