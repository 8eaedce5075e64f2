// The F-statistics status table, replaced and copied under one lock.
#include "core/data/records/fstat_status_table.h"

#include <mutex>

#include "core/data/services/record_families.h"

namespace FSTATTABLE {

namespace {

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& Table() {
  static std::string table;
  return table;
}
// The fit screen reads the last fit's table until the next fit starts.
[[maybe_unused]] const bool theFStatStatusTableJoined = brunvel::RecordFamilyJoin(brunvel::kFitJob, [] {
  const std::lock_guard lock(TableMutex());
  Table().clear();
});

}  // namespace

void StatusTableSet(std::string_view text) {
  std::lock_guard lock(TableMutex());
  Table() = std::string(text.substr(0, kStatusTableChars));
}

std::string StatusTableCopy() {
  std::lock_guard lock(TableMutex());
  return Table();
}

}  // namespace FSTATTABLE
