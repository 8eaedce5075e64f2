// The core's prompt table and the roads that fall back when an entry is empty.
#include "core/data/services/prompt_services.h"

#include <utility>

namespace brunvel {

// Sends the core's messages, choices and notices through one process-wide table, with a fallback
// for each empty entry. CoreMessageShow and CoreYesNo go through CoreAsk and so CorePrompt, which
// makes the default button their answer when no message service is installed.
PromptServices& promptServices() {
  static PromptServices services;
  return services;
}

PromptAnswer CorePrompt(const PromptRequest& request) {
  const auto& message = promptServices().message;
  return message ? message(request) : DefaultAnswer(request);
}

ChoiceAnswer CoreChoice(const ChoiceRequest& request) {
  const auto& choice = promptServices().choice;
  if (choice) return choice(request);
  ChoiceAnswer closed;
  // A fresh ChoiceAnswer has button 0, which would read as the first button pressed.
  closed.button = 4;
  return closed;
}

void CoreNotice(const PromptRequest& request) {
  const auto& notice = promptServices().notice;
  if (notice) {
    notice(request);
  } else {
    // The answer is dropped: a notice has no one to return it to.
    CorePrompt(request);
  }
}

PromptAnswer CoreAsk(std::string text, PromptButtons buttons, PromptIcon icon, std::string caption) {
  PromptRequest request;
  request.text = std::move(text);
  request.caption = std::move(caption);
  request.buttons = buttons;
  request.icon = icon;
  return CorePrompt(request);
}

void CoreMessageShow(PromptIcon icon, std::string text, std::string caption) {
  CoreAsk(std::move(text), PromptButtons::Ok, icon, std::move(caption));
}

bool CoreYesNo(std::string text, PromptIcon icon, std::string caption) {
  // Without a message service this is true: defaultButton stays 1, and Yes is first in the set.
  return CoreAsk(std::move(text), PromptButtons::YesNo, icon, std::move(caption)) == PromptAnswer::Yes;
}

}  // namespace brunvel
