/*
 * Answers the program's prompts from queues that a test fills beforehand. Each request is recorded
 * first, then takes the oldest queued answer of its kind, or a default when none is left. One
 * mutex guards the queues and the records, so tests and the asking code may be on different
 * threads. ScopedCorePrompt routes the core's message and notice prompts here while it lives.
 */
#include "tests/support/scripted_answerer.h"

#include "core/data/services/prompt_services.h"

namespace brunvel::testing {

void ScriptedAnswerer::nextMessageAnswer(PromptAnswer answer) {
  const std::lock_guard lock(mutex_);
  messageAnswers_.push_back(answer);
}

void ScriptedAnswerer::nextFileAnswer(std::optional<std::string> path) {
  // No lock is taken here, since nextFilesAnswer takes it for both forms.
  if (!path) return nextFilesAnswer(std::nullopt);
  nextFilesAnswer(std::vector<std::string>{std::move(*path)});
}

void ScriptedAnswerer::nextFilesAnswer(std::optional<std::vector<std::string>> paths) {
  const std::lock_guard lock(mutex_);
  fileAnswers_.push_back(std::move(paths));
}

PromptAnswer ScriptedAnswerer::answerMessage(const PromptRequest& request) {
  const std::lock_guard lock(mutex_);
  messages_.push_back(request);
  if (messageAnswers_.empty()) return DefaultAnswer(request);
  const PromptAnswer answer = messageAnswers_.front();
  messageAnswers_.pop_front();
  return answer;
}

// Draws on the same queue as answerFiles. An entry with several paths is used up whole and only
// its first is returned; an empty list counts as cancelled.
std::optional<std::string> ScriptedAnswerer::answerFile(const FileDialogRequest& request) {
  std::optional<std::vector<std::string>> paths = answerFiles(request);
  if (!paths || paths->empty()) return std::nullopt;
  return std::move(paths->front());
}

std::optional<std::vector<std::string>> ScriptedAnswerer::answerFiles(const FileDialogRequest& request) {
  const std::lock_guard lock(mutex_);
  fileDialogs_.push_back(request);
  if (fileAnswers_.empty()) return std::nullopt;
  // A queued cancellation is an entry without a value, unlike an empty queue, and is used up like
  // any other. The entry is read and its paths moved out before the pop destroys it.
  const bool cancelled = !fileAnswers_.front().has_value();
  std::vector<std::string> paths = cancelled ? std::vector<std::string>() : std::move(*fileAnswers_.front());
  fileAnswers_.pop_front();
  if (cancelled) return std::nullopt;
  return paths;
}

void ScriptedAnswerer::nextChoiceAnswer(ChoiceAnswer answer) {
  const std::lock_guard lock(mutex_);
  choiceAnswers_.push_back(answer);
}

ChoiceAnswer ScriptedAnswerer::answerChoice(const ChoiceRequest& request) {
  const std::lock_guard lock(mutex_);
  choices_.push_back(request);
  if (choiceAnswers_.empty()) return DefaultChoice(request);
  const ChoiceAnswer answer = choiceAnswers_.front();
  choiceAnswers_.pop_front();
  return answer;
}

std::vector<PromptRequest> ScriptedAnswerer::messages() const {
  const std::lock_guard lock(mutex_);
  return messages_;
}

std::vector<FileDialogRequest> ScriptedAnswerer::fileDialogs() const {
  const std::lock_guard lock(mutex_);
  return fileDialogs_;
}

std::vector<ChoiceRequest> ScriptedAnswerer::choices() const {
  const std::lock_guard lock(mutex_);
  return choices_;
}

// The answerer is captured by reference, so it must outlive this scope.
ScopedCorePrompt::ScopedCorePrompt(PromptAnswerer& answerer) : saved_(promptServices()) {
  promptServices().message = [&answerer](const PromptRequest& request) { return answerer.answerMessage(request); };
  // A notice drops the answer, yet it is recorded among the messages and uses up a queued message
  // answer.
  promptServices().notice = [&answerer](const PromptRequest& request) { answerer.answerMessage(request); };
}

ScopedCorePrompt::~ScopedCorePrompt() { promptServices() = saved_; }

}  // namespace brunvel::testing
