// The hand-over of drawn data from the thread that computes it to the
// interface: the writer makes an immutable copy of what it wrote and stores
// it; the interface takes the latest one and draws from it for as long as it
// likes, while the writer goes on. Neither waits on the other beyond the
// exchange of one pointer, and a copy never mixes two states of the writer.
//
//   LatestSnapshot<FitScreenFrame> frames;
//   frames.Store(frame);               // the fit thread, at a post
//   const auto shown = frames.Take();  // the interface; null before the first
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace brunvel {

template <class T>
class LatestSnapshot {
 public:
  void Store(std::shared_ptr<const T> snapshot) {
    const std::lock_guard lock(mutex_);
    latest_.swap(snapshot);
    // The one replaced is released outside the lock (by `snapshot` going out of scope).
  }
  std::shared_ptr<const T> Take() const {
    const std::lock_guard lock(mutex_);
    return latest_;
  }
  void Drop() { Store(nullptr); }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const T> latest_;
};

}  // namespace brunvel
