/*
 * Turns the shell's drag calls into a yes or no from Takes and, at the end, at most one call of
 * Dropped. DragEnter reads the paths into Files, DragOver answers from them again, and DragLeave
 * or Drop empties them.
 */
#include "ui/win32/DropTarget.h"

#include <shellapi.h>

#include "platform/win32/SystemPaths.h"

std::vector<std::string> DraggedFiles(IDataObject* data) {
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (!data || FAILED(data->GetData(&format, &medium)))
    return {};
  std::vector<std::string> paths;
  if (medium.tymed == TYMED_HGLOBAL) {
    const auto drop = static_cast<HDROP>(medium.hGlobal);
    // This index asks for the number of files, not for a path.
    paths.resize(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0));
    for (UINT i = 0; i < paths.size(); ++i) {
      // The length leaves out the closing zero: for 10 characters the next call is told 11, and
      // the zero lands on the string's own terminator.
      std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
      path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1)));
      paths[i] = PathFromWide(path);
    }
  }
  ReleaseStgMedium(&medium);
  return paths;
}

HRESULT TDropTarget::QueryInterface(REFIID iid, void** object) {
  if (!object)
    return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDropTarget) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

DWORD TDropTarget::EffectFor(DWORD allowed) const {
  // A drag that offers only a move passes false to Takes.
  return Takes(Files, (allowed & DROPEFFECT_COPY) != 0) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

// The files are read once, as the drag comes in: they stay the same while it
// moves over the window, though what it offers may change with the keys.
HRESULT TDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  Files = DraggedFiles(data);
  *effect = EffectFor(*effect);
  return S_OK;
}

HRESULT TDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect = EffectFor(*effect);
  return S_OK;
}

HRESULT TDropTarget::DragLeave() {
  Files.clear();
  return S_OK;
}

HRESULT TDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  Files = DraggedFiles(data);
  *effect = EffectFor(*effect);
  // Moved out first, so the span Dropped gets stays valid even if Files changes during the call.
  const std::vector<std::string> files = std::move(Files);
  Files.clear();
  if (*effect == DROPEFFECT_COPY)
    Dropped(files);
  return S_OK;
}
