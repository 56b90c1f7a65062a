#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
  void ShowErrorDialog(const std::string& message) override { Record("error: " + message); }
  bool AskWarning(const std::string& question) override {
    Record("warning: " + question);
    if (WarningAnswers.empty())
      return false;
    const bool answer = WarningAnswers.front();
    WarningAnswers.pop_front();
    return answer;
  }
  void ShowMessage(const std::string& message) override { Record("message: " + message); }
  void ShowErrorBox(const std::string& text) override { Record("error box: " + text); }
  void ShowUtf8ErrorBox(const std::string& text) override { Record("UTF-8 error box: " + text); }

private:
  void Record(std::string text) {
    if (OnShow)
      OnShow();
    Shown.push_back(std::move(text));
  }
};
