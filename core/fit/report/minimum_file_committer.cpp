// The committing thread of the minimum files: one thread, started at the
// first hand-over, that lives until the program ends, as does the crew that
// syncs its batches beside it.
#include "core/fit/report/minimum_file_committer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "core/data/values/core_capacities.h"
#include "core/fit/report/minimum_file_name.h"
#include "core/fit/report/sync_crew.h"

namespace brunvel {

namespace {

// The most files written at once (one for each run of a fit), and the
// threads that sync them, the committing thread among them.
constexpr size_t kBatchFiles = kMaxRuns;
constexpr size_t kSyncThreads = 8;

struct Handed {
  int32_t run = 0;
  std::string name;
  MinimumFileProducer produce;
};

// A fit's minimum files carry its output number, so the temporary file of
// one a killed fit left half written is no later fit's target: the leftovers
// of every minimum file in the folders of a fit's targets go before it
// writes. A leftover is a temporary file no live process holds locked (its
// writer locks it from its creation to its rename; the kernel drops the lock
// when the writer ends in any way) that is older than a minute (the moment
// between a writer's creating and locking it); another running copy's file
// in the making is never one.
void LeftoversRemove(const std::vector<std::filesystem::path>& targets) {
  std::set<std::filesystem::path> folders;
  for (const std::filesystem::path& target : targets)
    folders.insert(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
  for (const std::filesystem::path& folder : folders) StaleTemporariesRemove(folder, MinimumFileNameIs);
}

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
    if (const auto writing = writing_.find(handed.name); writing != writing_.end()) writing->second->store(true);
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

  using Flag = std::shared_ptr<std::atomic<bool>>;

  // Writes the batch's files whole and returns those that failed, each with
  // the system's error number of its failure (0 when the failure was not the
  // system's); a failed file leaves the old one in place. Every file is
  // written and its writing-out to the disk started before any is synced,
  // and they are synced together, so that a fit of many runs does not wait
  // for one sync after another. A file whose
  // newer minimum came while it was written (its flag set) is given up, at
  // the latest before its sync: the newer one follows at once, and a fit
  // that finds minima faster than their files are written does not wait for
  // the files between, nor its end for more than its last files.
  std::vector<MinimumFileFailure> commit(const std::vector<Handed>& batch, const std::vector<Flag>& superseded) {
    std::vector<std::unique_ptr<WholeFileWriter>> files;
    for (size_t k = 0; k < batch.size(); ++k) {
      auto& file = files.emplace_back(
          std::make_unique<WholeFileWriter>(batch[k].name, std::nullopt, StaleTemporaries::RemovedAlready));
      const bool produced = file->ok() && batch[k].produce(*file, *superseded[k]);
      if (superseded[k]->load()) continue;
      if (file->ok() && !produced) file->fail({});
      if (file->ok()) file->startWriteOut();
    }
    std::vector<int> errors(batch.size(), -1);  // -1: committed or given up
    std::atomic<size_t> next = 0;
    const std::function<void()> syncInTurn = [&] {
      for (size_t k = next++; k < batch.size(); k = next++) {
        if (!superseded[k]->load() && !files[k]->commit()) errors[k] = files[k]->errorNumber();
        files[k].reset();  // a given-up temporary file goes with its writer
      }
    };
    syncCrew_.run(std::min(batch.size(), kSyncThreads) - 1, syncInTurn);
    std::vector<MinimumFileFailure> failures;
    for (size_t k = 0; k < batch.size(); ++k)
      if (errors[k] >= 0) failures.push_back({batch[k].run, batch[k].name, errors[k]});
    return failures;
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
        LeftoversRemove(targets);
        hold.lock();
      } else {
        std::vector<Handed> batch;
        std::vector<Flag> superseded;
        while (!waiting_.empty() && batch.size() < kBatchFiles) {
          batch.push_back(std::move(waiting_.front()));
          waiting_.pop_front();
          superseded.push_back(writing_[batch.back().name] = std::make_shared<std::atomic<bool>>(false));
        }
        hold.unlock();
        std::vector<MinimumFileFailure> failed = commit(batch, superseded);
        for (Handed& handed : batch) handed.produce = nullptr;  // the minima's numbers go before the lock is taken
        hold.lock();
        for (const Handed& handed : batch) writing_.erase(handed.name);
        for (MinimumFileFailure& failure : failed) failures_.push_back(std::move(failure));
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
  // The files being written, each with its flag: set (under lock_) when a
  // newer text of the file is handed over, read without the lock.
  std::map<std::string, Flag> writing_;
  bool busy_ = false;
  bool ending_ = false;
  SyncCrew syncCrew_;  // used by the committing thread alone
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
