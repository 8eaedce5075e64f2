// The fit's status as one post of it leaves the core's buffers.
#include "screens/fit/fit_status_snapshot.h"

#include <algorithm>

#include "core/data/records/fit_status.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/fstat_status_table.h"
#include "core/data/records/parameter_table.h"

namespace brunvel {

int32_t FitStatusRowCount() { return FITSTATUS::NSTATUSPAGES.load() + 1; }

FitStatusSnapshot FitStatusSnapshotTake(bool reset) {
  using FITSTATUS::FitStatusChanged;
  using FITSTATUS::FitStatusTake;
  using FITSTATUS::StatusBuffer;
  FitStatusSnapshot s;
  s.fstatTable = FSTATTABLE::StatusTableCopy();
  s.rowCount = FitStatusRowCount();
  for (int n = 1; n <= static_cast<int>(kFitHeaderLines); ++n)
    if (reset || FitStatusChanged(StatusBuffer::Line, n))
      s.headerLines[static_cast<size_t>(n - 1)] = FitStatusTake(StatusBuffer::Line, n);
  s.alert = FitStatusTake(StatusBuffer::Main, 1);
  s.rows.resize(static_cast<size_t>(std::max(s.rowCount, 0)));
  for (int row = 0; row < s.rowCount; ++row)
    if (reset || FitStatusChanged(StatusBuffer::Page, row + 1))
      s.rows[static_cast<size_t>(row)] = FitStatusTake(StatusBuffer::Page, row + 1);

  const NmerResults nmers = NmerResultsRegistered;
  s.nmerColumns = FITSTATUS::STATUSNMERCOLUMNS != 0 ? std::clamp(nmers.count, 0, kMaxNmers) : 0;
  if (nmers.values != nullptr) s.nmerValues.assign(nmers.values, nmers.values + std::clamp(nmers.count, 0, kMaxNmers));
  const auto& map = COMMON_PARAMETERS::REPORTORDER;
  for (int k = 1; k <= static_cast<int>(map.size()); ++k) s.columnMap.push_back(map(k));

  s.progressReals = FITSTATUS::FITPROGRESSCOPY;
  const FITSTATUS::FITDETAILTYPE detail = FITSTATUS::FITDETAILCOPY;
  std::copy(detail.INTEGERS.begin(), detail.INTEGERS.end(), s.progressIntegers.begin());
  return s;
}

}  // namespace brunvel
