// The tally of refusals by kind within a job.
#include "core/data/services/refusal_ledger.h"

#include "core/data/services/job_gate.h"

namespace brunvel {

// Tallies refusals by kind under one lock. No call marks a job's end: the first Meet that sees
// another job number clears the old tallies before counting. It returns a copy, so the caller
// reads it without the lock.
RefusalLedger::Tally RefusalLedger::Meet(std::string_view kind, std::string_view item) {
  const std::lock_guard guard(lock_);
  if (const uint64_t now = JobGate::jobNumber(); now != job_) Forget(now);
  const auto found = kinds_.find(kind);
  Tally& tally = found != kinds_.end() ? found->second : kinds_[std::string(kind)];
  ++tally.count;
  if (tally.first.size() < kItemsKept) tally.first.emplace_back(item);
  return tally;
}

void RefusalLedger::ForgetOutsideJob() {
  if (JobGate::busy()) return;
  const std::lock_guard guard(lock_);
  Forget(0);
}

// The caller must hold lock_.
void RefusalLedger::Forget(uint64_t newJob) {
  kinds_.clear();
  job_ = newJob;
}

std::string RefusalKind(std::string_view text) {
  std::string kind;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '"') {
      const size_t close = text.find('"', k + 1);
      if (close != std::string_view::npos) {
        kind += "\"#\"";
        // Resumes after the closing quote; a quote without a partner is kept as ordinary text.
        k = close;
        continue;
      }
    }
    const bool digit = text[k] >= '0' && text[k] <= '9';
    if (!digit) {
      kind += text[k];
    } else if (kind.empty() || kind.back() != '#') {
      // One # stands for a whole run of digits: "run 12 at 3.5" becomes "run # at #.#".
      kind += '#';
    }
  }
  return kind;
}

}  // namespace brunvel
