// A crew of waiting threads handed one piece of work per round.
#include "core/fit/report/sync_crew.h"

namespace brunvel {

SyncCrew::~SyncCrew() {
  {
    const std::lock_guard hold(lock_);
    ending_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void SyncCrew::run(size_t helpers, const std::function<void()>& work) {
  std::unique_lock hold(lock_);
  while (threads_.size() < helpers) threads_.emplace_back([this] { serve(); });
  work_ = &work;
  places_ = helpers;
  ++round_;
  hold.unlock();
  wake_.notify_all();
  work();
  hold.lock();
  places_ = 0;  // a helper not yet awake stays out of this round
  done_.wait(hold, [this] { return running_ == 0; });
  work_ = nullptr;
}

void SyncCrew::serve() {
  uint64_t seen = 0;
  std::unique_lock hold(lock_);
  while (true) {
    wake_.wait(hold, [&] { return ending_ || (round_ != seen && places_ > 0); });
    if (ending_) return;
    seen = round_;
    --places_;
    ++running_;
    const std::function<void()>& work = *work_;
    hold.unlock();
    work();
    hold.lock();
    if (--running_ == 0) done_.notify_all();
  }
}

}  // namespace brunvel
