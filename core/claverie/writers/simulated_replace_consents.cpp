// The user's answers that let a simulation replace a file, each for one file and one run.
#include "core/claverie/writers/simulated_replace_consents.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "core/claverie/writers/simulated_file_ledger.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/record_families.h"

namespace brunvel {

namespace {

struct Consents {
  std::mutex lock;
  // By the identity each file had when the user answered.
  std::vector<FileIdentity> thisRun;  // for the run that holds the job gate
  std::vector<FileIdentity> nextRun;  // given while no run held it
};

Consents& TheConsents() {
  static Consents consents;
  return consents;
}

// A run starts: the answers given before it for the next run become its
// own; those of the run before it are forgotten.
[[maybe_unused]] const bool theConsentsJoined = RecordFamilyJoin(kFitJob, [] {
  Consents& consents = TheConsents();
  const std::lock_guard guard(consents.lock);
  consents.thisRun = std::move(consents.nextRun);
  consents.nextRun.clear();
});

}  // namespace

void SimOutputReplaceAgree(const std::string& path) {
  const std::optional<FileIdentity> now = FileIdentityOf(path);
  if (!now) return;
  const bool running = JobGate::busy();
  Consents& consents = TheConsents();
  const std::lock_guard guard(consents.lock);
  (running ? consents.thisRun : consents.nextRun).push_back(*now);
}

bool SimOutputReplaceAgreed(const std::string& path) {
  const std::optional<FileIdentity> now = FileIdentityOf(path);
  if (!now) return false;
  const bool running = JobGate::busy();
  Consents& consents = TheConsents();
  const std::lock_guard guard(consents.lock);
  const std::vector<FileIdentity>& agreed = running ? consents.thisRun : consents.nextRun;
  return std::find(agreed.begin(), agreed.end(), *now) != agreed.end();
}

}  // namespace brunvel
