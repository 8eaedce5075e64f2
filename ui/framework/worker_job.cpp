// The event types and the receiving object of the worker recipe.
#include "ui/framework/worker_job.h"

namespace brunvel::worker_job_detail {

// Registers each event type on first use in a static that C++ initialises once even if worker and
// interface threads arrive together, so poster and receiver compare equal numbers.
QEvent::Type ProgressEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

QEvent::Type FinishedEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

const char* const kUnknownFailure = "unknown exception";

Receiver::Receiver(std::function<void(QEvent::Type)> handle) : handle_(std::move(handle)) {}

bool Receiver::event(QEvent* event) {
  const QEvent::Type type = event->type();
  // Anything else, such as a deferred delete, still needs QObject's own handling.
  if (type != ProgressEventType() && type != FinishedEventType()) return QObject::event(event);
  // Runs the job's callbacks inside this call, so the receiver must outlive it.
  handle_(type);
  return true;
}

}  // namespace brunvel::worker_job_detail
