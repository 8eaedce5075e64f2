// The table through which the core puts messages and questions to the user:
// a message that waits for its button, a box with choices, and a notice that
// is shown while the caller goes on. The interface fills it at start-up;
// tests fill it with answerers. The core never includes an interface header.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/data/services/prompt_types.h"

namespace brunvel {

struct PromptServices {
  // Shows a message or question and returns the chosen button. Callable from
  // any thread; the interface marshals it to its own thread and the caller waits.
  std::function<PromptAnswer(const PromptRequest&)> message;
  // Shows the program's message box with choices and returns the answer.
  // Callable from any thread; the caller waits.
  std::function<ChoiceAnswer(const ChoiceRequest&)> choice;
  // Posts a message to the interface, which shows it later; returns at once.
  // Callable from any thread. Notices are shown one after another in the order
  // they were posted, each once.
  std::function<void(const PromptRequest&)> notice;
};

// The process-wide table; written only while no job runs (start-up, tests).
PromptServices& promptServices();

// The convenience roads, which tolerate empty entries. Without a message
// service a message takes its default button; without a choice service the
// box counts as closed without a choice (button 4); without a notice service
// the notice goes through the message service on the caller's thread.
PromptAnswer CorePrompt(const PromptRequest& request);
ChoiceAnswer CoreChoice(const ChoiceRequest& request);
void CoreNotice(const PromptRequest& request);

// A message with the given buttons (the first is the default); returns the chosen one.
PromptAnswer CoreAsk(std::string text, PromptButtons buttons, PromptIcon icon, std::string caption = "Brunvel");
// A message with only an OK button, which is all most file and input errors need.
void CoreMessageShow(PromptIcon icon, std::string text, std::string caption = "Brunvel");
// The same with the error icon.
inline void CoreErrorShow(std::string text) { CoreMessageShow(PromptIcon::Error, std::move(text)); }
// A question with Yes and No: true for Yes.
bool CoreYesNo(std::string text, PromptIcon icon = PromptIcon::Question, std::string caption = "Brunvel");

}  // namespace brunvel
