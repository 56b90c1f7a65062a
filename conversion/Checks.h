#pragma once

#include <string>

// What the conversion checks need from the window that holds the request.
class TCheckHost {
public:
  virtual ~TCheckHost() = default;
  virtual std::string SourceText() const = 0;
  virtual std::string DestText() const = 0;
  virtual void FocusSource() = 0;
  virtual void FocusDest() = 0;
  // Error dialog: caption "Error", error symbol, one "OK" button.
  virtual void ShowError(const std::string& message) = 0;
  // Warning question: caption "Warning", warning symbol, "OK" and "Cancel".
  // True for OK; closing the dialog answers Cancel.
  virtual bool AskWarning(const std::string& question) = 0;
};

// Checks the request in the program's fixed order; on the first problem shows
// its message (when showMessages), focuses the field to correct and returns
// false. Asks before replacing an existing page whatever showMessages says.
// Raises the file error of a source that exists but cannot be read.
bool CanCreate(TCheckHost& host, bool showMessages, bool needDest);
