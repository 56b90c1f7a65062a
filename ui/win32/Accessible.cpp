/*
 * Gives a control a name of the program's choosing for screen readers by subclassing its window.
 * SetAccessibleName stores the name on the heap and hands it to the subclass, which keeps it until
 * the window is destroyed. When the client object is asked for, NamedControlProc has the system
 * create the standard one, wraps it in a TNamedAccessible and returns the wrapper to the caller.
 */
#include "ui/win32/Accessible.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "ui/win32/WideText.h"

// A screen reader asks a window for its accessible object (WM_GETOBJECT).
// The control's own object, made by the system, answers everything; only its
// name is this program's.

namespace {

// Lives by its reference count and may outlast the control while a client still holds it, so it
// keeps its own copy of the name instead of a pointer to the subclass's string.
class TNamedAccessible final : public IAccessible {
public:
  // Takes over the caller's reference to inner without an AddRef; the last Release gives it back.
  TNamedAccessible(IAccessible* inner, const std::wstring& name) : Inner(inner), Name(name) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object)
      return E_POINTER;
    // Any other interface is refused and not asked of Inner, whose pointer would lead the client
    // to a different object, past this wrapper.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&References); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = InterlockedDecrement(&References);
    // No member may be touched after the delete, which is why the count to return is held in a
    // local.
    if (left == 0) {
      Inner->Release();
      delete this;
    }
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return Inner->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return Inner->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return Inner->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) override {
    return Inner->Invoke(id, iid, locale, flags, params, result, exception, badArgument);
  }

  // IAccessible: the name of the control itself is ours.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // Only the control itself is named here; an id of one of its parts goes to Inner. The string
    // is allocated anew for each call because the caller frees it.
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
      if (!name)
        return E_POINTER;
      *name = SysAllocString(Name.c_str());
      return *name ? S_OK : E_OUTOFMEMORY;
    }
    return Inner->get_accName(child, name);
  }
  // From here on calls pass through unchanged. The child ids mean the same to Inner, since the
  // wrapper adds no children of its own.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return Inner->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return Inner->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return Inner->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Inner->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return Inner->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return Inner->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return Inner->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return Inner->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return Inner->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return Inner->get_accKeyboardShortcut(child, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return Inner->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return Inner->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Inner->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return Inner->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return Inner->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return Inner->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return Inner->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return Inner->accDoDefaultAction(child);
  }
  // This does not alter Name, so get_accName goes on giving the same answer for the control.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return Inner->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return Inner->put_accValue(child, value);
  }

private:
  // Private, so that the object can be neither put on the stack nor deleted from outside; Release
  // is the way to end it.
  ~TNamedAccessible() = default;

  IAccessible* Inner;
  std::wstring Name;
  // Starts with the creator's own reference, which NamedControlProc releases once the object is
  // handed over.
  LONG References = 1;
};

// The procedure and this id together identify the subclass, so setting and removing it must use
// the same pair.
constexpr UINT_PTR NameSubclass = 1;

LRESULT CALLBACK NamedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR, DWORD_PTR data) {
  const auto* name = reinterpret_cast<const std::wstring*>(data);
  // OBJID_CLIENT is a negative 32-bit value, and a 64-bit lParam may hold it without sign
  // extension; the cast compares the low 32 bits alone.
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
    IAccessible* inner = nullptr;
    // If this fails, the message falls through to DefSubclassProc and the control answers as it
    // would without a name.
    if (SUCCEEDED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&inner)))) {
      auto* named = new TNamedAccessible(inner, *name);
      // LresultFromObject takes the references it needs, so ours is dropped right after. Should it
      // fail, that Release destroys the wrapper and Inner's reference with it.
      const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
      named->Release();
      return result;
    }
  } else if (message == WM_NCDESTROY) {
    // WM_NCDESTROY is the last message a window gets, so nothing reads the name after this. The
    // message is still passed on below for the control's own clean-up.
    RemoveWindowSubclass(control, &NamedControlProc, NameSubclass);
    delete name;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

// Call it on the thread that owns the control, as SetWindowSubclass does not work across threads.
// On success the subclass owns the string; on failure it is freed here and the control keeps its
// usual name.
void SetAccessibleName(HWND control, std::string_view name) {
  // The name in the system's code page, as every text of the program.
  auto* kept = new std::wstring(WideText(name));
  if (!SetWindowSubclass(control, &NamedControlProc, NameSubclass,
                         reinterpret_cast<DWORD_PTR>(kept)))
    delete kept;
}
