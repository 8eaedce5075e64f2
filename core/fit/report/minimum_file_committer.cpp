// The committing thread of the minimum files: one thread, started at the
// first hand-over, that lives until the program ends.
#include "core/fit/report/minimum_file_committer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace brunvel {

namespace {

struct Handed {
  int32_t run = 0;
  std::string name;
  std::unique_ptr<WholeFileWriter> file;
};

class Committer {
 public:
  ~Committer() {
    {
      const std::lock_guard hold(lock_);
      ending_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();  // the files still waiting are committed first
  }

  void hand(Handed handed) {
    std::unique_lock hold(lock_);
    if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
    for (Handed& waiting : waiting_) {
      if (waiting.name == handed.name) {
        waiting = std::move(handed);  // the older file's temporary is discarded
        return;
      }
    }
    waiting_.push_back(std::move(handed));
    hold.unlock();
    wake_.notify_all();
  }

  std::vector<MinimumFileFailure> take(bool settle) {
    std::unique_lock hold(lock_);
    if (settle) settled_.wait(hold, [this] { return waiting_.empty() && !busy_; });
    return std::exchange(failures_, {});
  }

 private:
  void serve() {
    std::unique_lock hold(lock_);
    while (true) {
      wake_.wait(hold, [this] { return ending_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      Handed next = std::move(waiting_.front());
      waiting_.pop_front();
      busy_ = true;
      hold.unlock();
      const bool committed = next.file->commit();
      const int error = next.file->errorNumber();
      next.file.reset();
      hold.lock();
      busy_ = false;
      if (!committed) failures_.push_back({next.run, std::move(next.name), error});
      if (waiting_.empty()) settled_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_, settled_;
  std::deque<Handed> waiting_;
  std::vector<MinimumFileFailure> failures_;
  bool busy_ = false;
  bool ending_ = false;
  std::thread thread_;
};

Committer& TheCommitter() {
  static Committer committer;
  return committer;
}

}  // namespace

void MinimumFileCommitLater(int32_t run, std::string name, std::unique_ptr<WholeFileWriter> file) {
  TheCommitter().hand({run, std::move(name), std::move(file)});
}

std::vector<MinimumFileFailure> MinimumFileFailuresTake() { return TheCommitter().take(false); }

std::vector<MinimumFileFailure> MinimumFilesSettle() { return TheCommitter().take(true); }

}  // namespace brunvel
