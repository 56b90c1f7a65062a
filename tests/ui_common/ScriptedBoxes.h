#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/common/Boxes.h"

// What a test scripts of a window's boxes, and what it reads of them.
struct TBoxScript {
  // Every box shown, in order: "error: ...", "warning: ...", "message: ...",
  // "error box: ...", "UTF-8 error box: ...".
  std::vector<std::string> Shown;
  // Answers to the warning question, first to last; Cancel when none is left.
  std::deque<bool> WarningAnswers;
  // Called as each box is shown, to look at the program's state then.
  std::function<void()> OnShow;
};

// The boxes of a window (TBase: TBoxes, or a front end's dialogs built on
// it) answered from their script.
template <typename TBase>
class TScriptedBoxes : public TBase, public TBoxScript {
public:
  bool Show(TBoxKind kind, const std::string& text, bool utf8) override {
    Record(std::string(utf8 ? "UTF-8 " : "") + Label(kind) + ": " + text);
    if (!BoxLook(kind).HasCancel || WarningAnswers.empty())
      return false;
    const bool answer = WarningAnswers.front();
    WarningAnswers.pop_front();
    return answer;
  }

private:
  static const char* Label(TBoxKind kind) {
    switch (kind) {
      case TBoxKind::Error: return "error";
      case TBoxKind::Warning: return "warning";
      case TBoxKind::Message: return "message";
      case TBoxKind::ErrorBox: break;
    }
    return "error box";
  }

  void Record(std::string text) {
    if (OnShow)
      OnShow();
    Shown.push_back(std::move(text));
  }
};
