#pragma once

#include <string>

// The two fields of a request as the checks read and focus them.
class TCheckFields {
public:
  virtual ~TCheckFields() = default;
  virtual std::string SourceText() const = 0;
  virtual std::string DestText() const = 0;
  virtual void FocusSource() = 0;
  virtual void FocusDest() = 0;
};

// The two boxes the checks show.
class TCheckBoxes {
public:
  virtual ~TCheckBoxes() = default;
  // Error dialog: caption "Error", error symbol, one "OK" button.
  virtual void ShowErrorDialog(const std::string& message) = 0;
  // Warning question: caption "Warning", warning symbol, "OK" and "Cancel".
  // True for OK; closing the dialog answers Cancel.
  virtual bool AskWarning(const std::string& question) = 0;
};

// Checks the request in the program's fixed order; on the first problem shows
// its message (when showMessages), focuses the field to correct and returns
// false. Asks before replacing an existing page whatever showMessages says.
// Raises the file error of a source that exists but cannot be read.
bool CanCreate(TCheckFields& fields, TCheckBoxes& boxes, bool showMessages, bool needDest);
