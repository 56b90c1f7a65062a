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
// copy cursor or the "no" cursor; when they are dropped, the files, always
// as a copy. The window that registers it (RegisterDragDrop) owns it and
// revokes it before it goes, so it is never deleted through Release.
class TDropTarget final : public IDropTarget {
public:
  using TFiles = std::span<const std::string>;
  // takes: whether the files are taken, given whether the drag offers to
  // copy them; dropped: files taken were dropped.
  TDropTarget(std::function<bool(TFiles, bool)> takes, std::function<void(TFiles)> dropped)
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
  // The effect shown for the drag: a copy when its files are taken, else
  // none; allowed is what the drag offers.
  DWORD EffectFor(DWORD allowed) const;

  std::function<bool(TFiles, bool)> Takes;
  std::function<void(TFiles)> Dropped;
  // The files of the drag now over the window.
  std::vector<std::string> Files;
  LONG References = 0;
};
