// A stand-in for the person at the screen: answers messages and file dialogs
// from a script, records every request, and never blocks.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/data/services/prompt_services.h"
#include "core/data/services/prompt_types.h"

namespace brunvel::testing {

class ScriptedAnswerer : public PromptAnswerer {
 public:
  // Queues the answer of the next message (default: the box's default button).
  void nextMessageAnswer(PromptAnswer answer);
  // Queues the path chosen in the next file dialog (nullopt: Cancel).
  void nextFileAnswer(std::optional<std::string> path);
  // Queues the paths chosen in the next file dialog (nullopt: Cancel); a
  // dialog that picks one file gets the first of them.
  void nextFilesAnswer(std::optional<std::vector<std::string>> paths);
  // Queues the answer of the next box with choices (default: DefaultChoice).
  void nextChoiceAnswer(ChoiceAnswer answer);

  PromptAnswer answerMessage(const PromptRequest& request) override;
  std::optional<std::string> answerFile(const FileDialogRequest& request) override;
  std::optional<std::vector<std::string>> answerFiles(const FileDialogRequest& request) override;
  ChoiceAnswer answerChoice(const ChoiceRequest& request) override;

  std::vector<PromptRequest> messages() const;
  std::vector<FileDialogRequest> fileDialogs() const;
  std::vector<ChoiceRequest> choices() const;

 private:
  mutable std::mutex mutex_;
  std::deque<PromptAnswer> messageAnswers_;
  std::deque<std::optional<std::vector<std::string>>> fileAnswers_;
  std::vector<PromptRequest> messages_;
  std::vector<FileDialogRequest> fileDialogs_;
  std::deque<ChoiceAnswer> choiceAnswers_;
  std::vector<ChoiceRequest> choices_;
};

// Routes the core's messages and notices to an answerer for the lifetime of
// the object (a notice is answered on the caller's thread before it returns);
// the prompt table comes back as it was afterwards.
class ScopedCorePrompt {
 public:
  explicit ScopedCorePrompt(PromptAnswerer& answerer);
  ~ScopedCorePrompt();
  ScopedCorePrompt(const ScopedCorePrompt&) = delete;
  ScopedCorePrompt& operator=(const ScopedCorePrompt&) = delete;

 private:
  PromptServices saved_;
};

}  // namespace brunvel::testing
