// Which kinds of refusal the user has been told of in the current job. A job
// that meets one fault many times (hundreds of bad statements evaluated at
// every step of a fit, the minimum files of 32 runs in a folder that filled
// up) must not open a box for each: each kind is told once per job, and the
// later ones are counted, the first items of a kind kept for the log.
//
//   const RefusalLedger::Tally tally = ledger.Meet(RefusalKind(messages), statement);
//   if (tally.count == 1) ... tell the user ...
//   else ... write "(N of this kind in this job; the first: ...)" to the log ...
//
// A job is one holding of the job gate (JobGate::jobNumber); outside a job,
// the span from one ForgetOutsideJob to the next.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace brunvel {

class RefusalLedger {
 public:
  static constexpr size_t kItemsKept = 3;
  struct Tally {
    int64_t count = 0;
    std::vector<std::string> first;  // the first items met, at most kItemsKept
  };

  // Counts `item` under `kind` and returns the kind's tally so far in this
  // job; a count of 1 means the user is to be told. Any thread.
  Tally Meet(std::string_view kind, std::string_view item);
  // Starts a new span outside a job; does nothing while a job runs.
  void ForgetOutsideJob();

 private:
  void Forget(uint64_t newJob);

  std::mutex lock_;
  uint64_t job_ = 0;  // JobGate::jobNumber() of the job the ledger holds; 0 outside a job
  std::map<std::string, Tally, std::less<>> kinds_;
};

// The kind of a refusal told in words: its text with every run of digits and
// every quoted name written as "#", so that refusals which differ only in the
// numbers or the names they quote are one kind.
std::string RefusalKind(std::string_view text);

}  // namespace brunvel
