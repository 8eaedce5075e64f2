// The fit-message target and posting to it.
#include "ui/fit/fit_messages.h"

namespace brunvel {

namespace fit_messages_detail {
std::mutex& TargetMutex() {
  static std::mutex mutex;
  return mutex;
}
// Hands out the slot itself, to be read or written only while TargetMutex is held.
QObject*& TargetSlot() {
  static QObject* target = nullptr;
  return target;
}
}  // namespace fit_messages_detail

void FitMessageTargetSet(QObject* target) {
  std::lock_guard lock(fit_messages_detail::TargetMutex());
  fit_messages_detail::TargetSlot() = target;
}

QObject* FitMessageTarget() {
  std::lock_guard lock(fit_messages_detail::TargetMutex());
  return fit_messages_detail::TargetSlot();
}

// The lock is held until the message is posted, so the target cannot be changed in between. The
// mutex is not recursive: calling a function that takes it from inside the post would deadlock.
void FitMessagePost(int message, long long wParam, long long lParam) {
  std::lock_guard lock(fit_messages_detail::TargetMutex());
  QObject* target = fit_messages_detail::TargetSlot();
  if (target != nullptr) PostPrivateMessage(target, message, wParam, lParam);
}

}  // namespace brunvel
