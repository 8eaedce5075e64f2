// The dc/dt screen's computations from their one input to their one result.
#include "screens/dcdt/dcdt_job_values.h"

#include <algorithm>

#include "core/data/values/core_capacities.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_compute.h"
#include "core/dcdt/dcdt_results.h"
#include "core/wda/wda_driver.h"
#include "core/wda/wda_kernels.h"
#include "core/wda/wda_settings.h"
#include "files/dcdt_cell_data_source.h"

namespace brunvel {

// Runs the screen's two computations, each from one input value to one result value. Both write
// the core's global records first, then call the core with a source object wrapped around the
// run's scans. The dc/dt job fills tables that its input and result share by pointer, and copies
// back what the core left in its records.
DcdtTables::DcdtTables(int32_t wavelengthColumns, int32_t radialGridPoints)
    : pointCounts(static_cast<size_t>(std::max(wavelengthColumns, 1)) * kDcdtScanRows, 0),
      temperatures(kDcdtScanRows, 0.0),
      omegaSqTs(kDcdtScanRows, 0.0),
      rpms(kDcdtScanRows, 0),
      rGrid(static_cast<size_t>(std::max(radialGridPoints, 1)), 0.0) {}

DcdtJobResult DcdtJobExecute(const DcdtJobInput& input) {
  DcdtJobSetUp(input.records);
  const CellScanDataSource source(*input.run, input.wavelengths);
  DcdtTables& t = *input.tables;
  DcdtJobResult result;
  const DcdtRunState& records = input.records;
  result.status = dcdt_dcdtCompute(&source, records.doWide, records.flotation, input.nPoints, t.pointCounts.data(),
                                   t.temperatures.data(), t.rpms.data(), t.omegaSqTs.data(), result.omSqTMean,
                                   result.scansUsed, result.secondHalf, result.sedTimeHarmonic, t.rGrid.data(),
                                   result.gridStep, input.ds, records.sStarFactor);
  // Read back after the computation, because the input's spacing may be 0 for automatic and only
  // the core's records then tell the grid used.
  result.sStarGridStep = DCDT::sStarGridStep;
  result.sGridPoints = DCDT::nDcdtSGridPoints;
  result.tables = input.tables;
  // The pointer stays null after a dc/dt run or a non-zero status, so readers have to test it.
  if (records.doWide != 0 && result.status == 0)
    result.gridScans = std::make_shared<const RadialGridScans>(RadialGridScans::OfLastDcdt());
  return result;
}

WdaJobResult WdaJobExecute(const WdaJobInput& input) {
  const CellScanDataSource source(*input.run, input.wavelengths);
  // A copy is needed because the input is const and its run pointer must be set; that pointer
  // refers to the local source above and is valid only until this function returns.
  WdaRunState records = input.records;
  records.run = &source;
  WdaJobSetUp(records);
  WDA_ANALYSIS::RadiusOfSpeed menisci{}, bases{};
  // The shortest of the three limits wins: 3 menisci with 2 bases give 2 speed groups.
  const auto speeds =
      std::min<size_t>({input.menisci.size(), input.bases.size(), static_cast<size_t>(WDA_ANALYSIS::kMaxSpeeds)});
  for (size_t i = 0; i < speeds; ++i) {
    // The core's arrays count from 1, the vectors from 0.
    menisci(static_cast<int32_t>(i + 1)) = input.menisci[i];
    bases(static_cast<int32_t>(i + 1)) = input.bases[i];
  }
  DCDT_WIDEDISTRIBUTION(records.wavelengthColumns, menisci, bases, input.scanNumbers.data());
  return {DCDT::nRadialPoints};
}

}  // namespace brunvel
