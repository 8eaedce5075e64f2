// The list of record families and the jobs that read them.
#include "core/data/services/record_families.h"

#include <vector>

namespace brunvel {

namespace {

struct Family {
  CoreJobs jobs;
  RecordFamilyReset reset;
};

// Filled while the program's static values are made, before main; read only
// after. A function's static, so it exists before the first family joins.
std::vector<Family>& Families() {
  static std::vector<Family> families;
  return families;
}

// Set only by RecordFamiliesPoison, which runs while no job does.
bool poisoning = false;

}  // namespace

bool RecordFamilyJoin(CoreJobs jobs, RecordFamilyReset reset) {
  Families().push_back({jobs, reset});
  return true;
}

void RecordFamiliesReset(CoreJobs job) {
  for (const Family& family : Families())
    if ((family.jobs & job) != 0) family.reset();
}

void RecordFamiliesPoison(CoreJobs job) {
  poisoning = true;
  for (const Family& family : Families())
    if ((family.jobs & job) == 0) family.reset();
  poisoning = false;
}

bool RecordFamiliesPoisoning() { return poisoning; }

// No program road calls this; it is kept for tests/core/data/services/job_gate_test.cpp.
int RecordFamilyCount(CoreJobs job) {
  int count = 0;
  for (const Family& family : Families())
    if ((family.jobs & job) != 0) ++count;
  return count;
}

}  // namespace brunvel
