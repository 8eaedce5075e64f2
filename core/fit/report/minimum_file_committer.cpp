// The committing thread of the minimum files: one thread, started at the
// first hand-over, that lives until the program ends.
#include "core/fit/report/minimum_file_committer.h"

#include <atomic>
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
  MinimumFileProducer produce;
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

  void sweep(std::vector<std::filesystem::path> targets) {
    std::unique_lock hold(lock_);
    start();
    sweeps_.insert(sweeps_.end(), targets.begin(), targets.end());
    hold.unlock();
    wake_.notify_all();
  }

  void hand(Handed handed) {
    std::unique_lock hold(lock_);
    start();
    if (handed.name == writing_) writingSuperseded_.store(true);
    for (Handed& waiting : waiting_) {
      if (waiting.name == handed.name) {
        waiting = std::move(handed);  // the older minimum is never written
        return;
      }
    }
    waiting_.push_back(std::move(handed));
    hold.unlock();
    wake_.notify_all();
  }

  std::vector<MinimumFileFailure> take(bool settle) {
    std::unique_lock hold(lock_);
    if (settle) settled_.wait(hold, [this] { return waiting_.empty() && sweeps_.empty() && !busy_; });
    return std::exchange(failures_, {});
  }

 private:
  void start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
  }

  // The file written whole; false (the old file kept) with the system's
  // error number of the failure, 0 when the failure was not the system's. A
  // file whose newer minimum came while it was written is given up, at the
  // latest before its sync: the newer one follows at once, and a fit that
  // finds minima faster than their files are written does not wait for the
  // files between, nor its end for more than its last file.
  bool commit(const Handed& handed, int& errorNumber) {
    WholeFileWriter file(handed.name, std::nullopt, StaleTemporaries::RemovedAlready);
    const bool produced = file.ok() && handed.produce(file, writingSuperseded_);
    if (writingSuperseded_.load()) return true;  // the temporary file goes with the writer
    if (file.ok() && !produced) file.fail({});
    const bool committed = file.ok() && file.commit();
    errorNumber = file.errorNumber();
    return committed;
  }

  void serve() {
    std::unique_lock hold(lock_);
    while (true) {
      wake_.wait(hold, [this] { return ending_ || !waiting_.empty() || !sweeps_.empty(); });
      if (waiting_.empty() && sweeps_.empty()) return;
      busy_ = true;
      if (!sweeps_.empty()) {
        const std::vector<std::filesystem::path> targets = std::exchange(sweeps_, {});
        hold.unlock();
        StaleTemporariesRemove(targets);
        hold.lock();
      } else {
        Handed next = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = next.name;
        writingSuperseded_.store(false);
        hold.unlock();
        int error = 0;
        const bool committed = commit(next, error);
        next.produce = nullptr;  // the minimum's numbers go before the lock is taken
        hold.lock();
        writing_.clear();
        if (!committed) failures_.push_back({next.run, std::move(next.name), error});
      }
      busy_ = false;
      if (waiting_.empty() && sweeps_.empty()) settled_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_, settled_;
  std::vector<std::filesystem::path> sweeps_;
  std::deque<Handed> waiting_;
  std::vector<MinimumFileFailure> failures_;
  std::string writing_;  // the file being written
  std::atomic<bool> writingSuperseded_ = false;  // set under lock_, read without it while writing
  bool busy_ = false;
  bool ending_ = false;
  std::thread thread_;
};

Committer& TheCommitter() {
  static Committer committer;
  return committer;
}

}  // namespace

void MinimumFilesSweepLater(std::vector<std::filesystem::path> targets) { TheCommitter().sweep(std::move(targets)); }

void MinimumFileCommitLater(int32_t run, std::string name, MinimumFileProducer produce) {
  TheCommitter().hand({run, std::move(name), std::move(produce)});
}

std::vector<MinimumFileFailure> MinimumFileFailuresTake() { return TheCommitter().take(false); }

std::vector<MinimumFileFailure> MinimumFilesSettle() { return TheCommitter().take(true); }

}  // namespace brunvel
