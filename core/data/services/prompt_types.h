// The vocabulary of questions and messages put to the user: shared by the core,
// which asks through its prompt table, and the interface, which answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brunvel {

// Button sets of a message box.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, CancelTryContinue };

enum class PromptIcon { None, Information, Warning, Error, Question };

// The button a user chose. The numbers are those stored programs and scripts
// compare against, so they never change.
enum class PromptAnswer : int {
  Ok = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
  TryAgain = 10,
  Continue = 11
};

struct PromptRequest {
  std::string text;
  std::string caption;
  PromptButtons buttons = PromptButtons::Ok;
  PromptIcon icon = PromptIcon::None;
  int defaultButton = 1;  // 1-based position in the button set
};

// The answer given by the default button of a request; what a box closed with
// Enter returns, and what an unattended run takes.
PromptAnswer DefaultAnswer(const PromptRequest& request);

// OpenSeveral picks one or more existing files of one folder.
enum class FileDialogKind { Open, Save, Folder, OpenSeveral };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string caption;
  std::string directory;
  std::string fileName;          // proposed name (Save) or preselected file (Open)
  std::string filter;            // "Cell data files (*.abr);;All files (*)"
  std::string defaultExtension;  // without its dot: added to a typed name that has none
  // When placed, the dialog's top-left corner goes to (left, top) on the screen.
  bool placed = false;
  int left = 0;
  int top = 0;
};

// A message box with free button captions and, optionally, lists to choose
// from: the program's own box with choices.
struct ChoiceRequest {
  std::string caption;
  std::vector<std::string> texts;         // the texts shown, in order
  std::vector<std::string> buttons;       // captions of buttons 0..3; an empty caption shows no button
  std::vector<std::string> comboChoices;  // the drop-down list, when the box has one
  std::vector<std::string> listChoices;   // the list box, when the box has one
};

struct ChoiceAnswer {
  int button = 0;           // 0..3: the button pressed; 4: closed without a button
  int comboSelection = -1;  // index into comboChoices, -1 for none
  int listSelection = -1;   // index into listChoices, -1 for none
};

// What Enter gives: the first button, with the first choice of each list
// selected as the box shows it.
ChoiceAnswer DefaultChoice(const ChoiceRequest& request);

// Answers questions in place of a person: installed by tests (and scripted
// sessions) so that nothing waits on a modal window.
class PromptAnswerer {
 public:
  virtual ~PromptAnswerer() = default;
  virtual PromptAnswer answerMessage(const PromptRequest& request) = 0;
  // The chosen path, or nothing for Cancel.
  virtual std::optional<std::string> answerFile(const FileDialogRequest& request) = 0;
  // The chosen paths of a dialog that picks several files (at least one), or
  // nothing for Cancel. An answerer that does not script them picks the one
  // file answerFile gives.
  virtual std::optional<std::vector<std::string>> answerFiles(const FileDialogRequest& request) {
    std::optional<std::string> path = answerFile(request);
    if (!path) return std::nullopt;
    return std::vector<std::string>{std::move(*path)};
  }
  // The answer of a box with choices; an answerer that does not script them
  // takes the default choice.
  virtual ChoiceAnswer answerChoice(const ChoiceRequest& request) { return DefaultChoice(request); }
};

}  // namespace brunvel
