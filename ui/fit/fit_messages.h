// The private messages the fit thread and the numerical core send to the fit
// screen, and the one process-wide target they go to. Posting is safe from
// any thread; a message posted while no target is set is dropped with its record.
#pragma once

#include <QObject>

#include <memory>
#include <mutex>
#include <utility>

#include "ui/framework/private_message.h"

namespace brunvel {

inline constexpr int kFitProgressMessage = 33026;   // fit status changed (flags kept by the poster)
inline constexpr int kFitFinishedMessage = 33029;   // the fit thread's driver returned
inline constexpr int kFitDataSizedMessage = 33030;  // the run data was sized anew
inline constexpr int kFStatCurveMessage = 33035;
inline constexpr int kFStatLineMessage = 33036;
inline constexpr int kFStatPointsMessage = 33037;
inline constexpr int kFitDriverSyncMessage = 33057;  // the driver waits for earlier posts
inline constexpr int kFStatTextMessage = 33058;
inline constexpr int kCellWriteProgressMessage = 33072;  // the cell data writer's progress

// Sets the fit-message target (nullptr: none). Called on the interface thread.
void FitMessageTargetSet(QObject* target);
QObject* FitMessageTarget();

// Posts to the target under the lock that FitMessageTargetSet takes, so a
// target that goes away never receives a message afterwards.
void FitMessagePost(int message, long long wParam, long long lParam);

template <class Record>
void FitMessagePost(int message, std::unique_ptr<Record> record, long long wParam = 0, long long lParam = 0);

namespace fit_messages_detail {
std::mutex& TargetMutex();
QObject*& TargetSlot();
}  // namespace fit_messages_detail

template <class Record>
void FitMessagePost(int message, std::unique_ptr<Record> record, long long wParam, long long lParam) {
  std::lock_guard lock(fit_messages_detail::TargetMutex());
  QObject* target = fit_messages_detail::TargetSlot();
  if (target != nullptr) PostPrivateMessage(target, message, std::move(record), wParam, lParam);
}

}  // namespace brunvel
