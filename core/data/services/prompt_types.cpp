// Default answers of the message-box button sets.
#include "core/data/services/prompt_types.h"

#include <vector>

namespace brunvel {

namespace {

// Works out the answer a request gets when nobody chooses. The order of each button list matters,
// because DefaultAnswer uses the request's 1-based default button as a position in it.
std::vector<PromptAnswer> ButtonsOf(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::Ok: return {PromptAnswer::Ok};
    case PromptButtons::OkCancel: return {PromptAnswer::Ok, PromptAnswer::Cancel};
    case PromptButtons::YesNo: return {PromptAnswer::Yes, PromptAnswer::No};
    case PromptButtons::YesNoCancel: return {PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel};
    case PromptButtons::RetryCancel: return {PromptAnswer::Retry, PromptAnswer::Cancel};
    case PromptButtons::AbortRetryIgnore: return {PromptAnswer::Abort, PromptAnswer::Retry, PromptAnswer::Ignore};
    case PromptButtons::CancelTryContinue: return {PromptAnswer::Cancel, PromptAnswer::TryAgain, PromptAnswer::Continue};
  }
  // Reached only by a value outside the enumeration; it keeps the list non-empty, as front() in
  // DefaultAnswer needs.
  return {PromptAnswer::Ok};
}

}  // namespace

PromptAnswer DefaultAnswer(const PromptRequest& request) {
  const std::vector<PromptAnswer> buttons = ButtonsOf(request.buttons);
  // For YesNoCancel, 3 becomes index 2, Cancel; for YesNo, 0 or 3 falls outside and gives Yes.
  const int index = request.defaultButton - 1;
  if (index < 0 || index >= static_cast<int>(buttons.size())) return buttons.front();
  return buttons[static_cast<size_t>(index)];
}

ChoiceAnswer DefaultChoice(const ChoiceRequest& request) {
  ChoiceAnswer answer;
  // Button stays 0, the first; an empty list gets -1 because index 0 would name no entry.
  answer.comboSelection = request.comboChoices.empty() ? -1 : 0;
  answer.listSelection = request.listChoices.empty() ? -1 : 0;
  return answer;
}

}  // namespace brunvel
