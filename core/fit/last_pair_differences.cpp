// Per-run tables of the last evaluation's calculated pair differences.
#include "core/fit/last_pair_differences.h"

#include <algorithm>
#include <array>

#include "core/data/records/control_handover_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/record_families.h"
#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

struct RunTable {
  AllocatableArray<double, 3> values;
  bool kept = false;
};

std::array<RunTable, kMaxRuns + 1>& Tables() {
  static std::array<RunTable, kMaxRuns + 1> tables;  // by run, from 1
  return tables;
}

bool Valid(int32_t run) { return run >= 1 && run <= kMaxRuns; }

// A fit's tables, which may be large, do not outlive it.
[[maybe_unused]] const bool theTablesJoined = RecordFamilyJoin(kFitJob, [] {
  for (RunTable& table : Tables()) table = RunTable{};
});

}  // namespace

void LastPairDifferencesForget() {
  for (RunTable& table : Tables()) table.kept = false;
}

std::optional<ArrayView<double, 3>> LastPairDifferencesPrepare(int32_t run) {
  if (!Valid(run)) return std::nullopt;
  RunTable& table = Tables()[static_cast<size_t>(run)];
  table.kept = false;
  AllocatableArray<double, 3>& values = table.values;
  const int64_t points = std::max(SCANDATA::MAXRADII, 0);
  const int64_t wavelengths = std::max(RUNINFO::NWL(run), 0);
  const int64_t pairs = std::max(RUNINFO::NSCANS(run) / 2, 0);
  // The memory of the last evaluation is used again: a table of a few
  // megabytes allocated anew at every evaluation would cost its pages again.
  if (values.allocated() &&
      (values.extent(1) != points || values.extent(2) != wavelengths || values.extent(3) != pairs))
    values.deallocate();
  if (values.allocated())
    values.fill(0.0);
  else if (values.allocate(points, wavelengths, pairs) != 0)
    return std::nullopt;
  return ArrayView<double, 3>(values.data(), points, wavelengths, pairs);
}

void LastPairDifferencesKeep(int32_t run) {
  if (Valid(run)) Tables()[static_cast<size_t>(run)].kept = true;
}

const AllocatableArray<double, 3>* LastPairDifferencesOf(int32_t run) {
  if (!Valid(run)) return nullptr;
  const RunTable& table = Tables()[static_cast<size_t>(run)];
  return table.kept ? &table.values : nullptr;
}

}  // namespace brunvel
