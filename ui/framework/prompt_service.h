// Messages, questions and file dialogs from any thread. A call from a worker
// thread is carried to the interface thread, which shows the box (or asks the
// installed answerer) while the worker waits for the answer; a notice is
// posted and shown later while its caller goes on. The interface thread must
// not wait on a worker that may be asking.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/services/prompt_types.h"

namespace brunvel {

class PromptService {
 public:
  static PromptAnswer Show(const PromptRequest& request);
  // Queues a message for the interface thread and returns at once, from any
  // thread (the interface thread too). Queued notices are shown one at a time,
  // in the order they were queued, each once, when the event loop runs.
  // Without an application object the message is shown as Show does.
  static void Notify(const PromptRequest& request);
  static std::optional<std::string> FileDialog(const FileDialogRequest& request);
  // A dialog of kind OpenSeveral: the full paths chosen (at least one), in
  // the dialog's order, or nothing for Cancel.
  static std::optional<std::vector<std::string>> FileDialogSeveral(const FileDialogRequest& request);

  // Installs an answerer in place of the person (nullptr removes it). The
  // answerer is always called on the interface thread.
  static void SetAnswerer(PromptAnswerer* answerer);
  static PromptAnswerer* Answerer();
};

}  // namespace brunvel
