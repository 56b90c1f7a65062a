#pragma once

#include <windows.h>
#include <ole2.h>

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The files a drag from the shell brings, by their paths on this machine; a
// drag that holds no files (text, a web address) brings none.
std::vector<std::string> DraggedFiles(IDataObject* data);

// What a window answers the shell's drag and drop with: while files are
// dragged over it, whether it would take them, which the shell shows as the
// copy cursor or the "no" cursor; when they are dropped, the files. A drag
// that only offers to move the files is refused: the file manager would take
// them away. The window that registers it (RegisterDragDrop) owns it and
// revokes it before it goes, so it is never deleted through Release.
class TDropTarget final : public IDropTarget {
public:
  using TFiles = std::span<const std::string>;
  TDropTarget(std::function<bool(TFiles)> takes, std::function<void(TFiles)> dropped)
      : Takes(std::move(takes)), Dropped(std::move(dropped)) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&References); }
  ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&References); }

  // IDropTarget
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at,
                                      DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at,
                                 DWORD* effect) override;

private:
  // The effect shown for the drag: a copy when its files are taken and it
  // may copy them, else none.
  DWORD EffectFor(DWORD allowed) const;

  std::function<bool(TFiles)> Takes;
  std::function<void(TFiles)> Dropped;
  // Whether the files of the drag now over the window would be taken.
  bool Taken = false;
  LONG References = 0;
};
