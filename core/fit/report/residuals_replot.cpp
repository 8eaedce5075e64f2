// The wavelength replot and its queue; one mutex orders the queue, the
// fit thread's flag and every replot computed outside the fit thread.
#include "core/fit/report/residuals_replot.h"

#include <algorithm>
#include <bitset>
#include <mutex>

#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/record_families.h"
#include "core/fit/report/fit_plot_data.h"
#include "core/fit/residual_calculate.h"

namespace {

struct ReplotQueue {
  std::mutex mutex;
  bool fitThreadActive = false;
  std::bitset<brunvel::kMaxRuns + 1> pending;  // by run, 1-based
};
ReplotQueue& Queue() {
  static ReplotQueue queue;
  return queue;
}
// Requests for the last fit's runs do not reach the next fit.
[[maybe_unused]] const bool theReplotQueueJoined = brunvel::RecordFamilyJoin(brunvel::kFitJob, [] {
  ReplotQueue& q = Queue();
  const std::lock_guard lock(q.mutex);
  q.fitThreadActive = false;
  q.pending.reset();
});

// Runs the queued replots; returns whether there were any.
bool Drain(std::bitset<brunvel::kMaxRuns + 1> pending) {
  for (int32_t run = 1; run <= brunvel::kMaxRuns; ++run)
    if (pending.test(static_cast<size_t>(run))) RESIDUALS_REPLOT(run - 1);
  return pending.any();
}

void Request(int32_t run) {
  if (run < 1 || run > brunvel::kMaxRuns) return;
  ReplotQueue& q = Queue();
  const std::lock_guard lock(q.mutex);
  if (q.fitThreadActive) {
    q.pending.set(static_cast<size_t>(run));
    return;
  }
  RESIDUALS_REPLOT(run - 1);
}

}  // namespace

int32_t RESIDUALS_REPLOT(const int32_t& runIndex) {
  if (!OBJECTIVE::SIMRADIUS.allocated()) return 0;
  const int32_t run = runIndex + 1;
  if (run < 1 || run > brunvel::kMaxRuns) return 0;
  const int32_t nwl = std::max(RUNINFO::NWAVELENGTHS(run), 0);
  brunvel::CalculatedSignal calculated;
  const int status = calculated.allocate(std::max(SCANDATA::MAXRADII, 0), nwl, std::max(RUNINFO::NSCANS(run) / 2, 0));
  ALLOCSTATUS_CHECK(status, 16);
  if (status != 0) return 0;
  const auto [c, d] = brunvel::RunPointRange(run);
  double sum = 0.0, weightSum = 0.0;
  int32_t count = 0;
  const brunvel::ArrayView<double, 3> table(calculated.data(), calculated.extent(1), calculated.extent(2),
                                            calculated.extent(3));
  const int32_t w = brunvel::PlottedWavelengthOf(run);
  if (RESIDUALCALCULATE(nwl, RUNINFO::NSCANS(run), &RUNINFO::NSTART(1, run), &RUNINFO::NCUTOFF(1, run), run, sum, count,
                        weightSum, kResidualFromResidualsReplot, &table) == 0)
    brunvel::PlotCurvesFill(run, w, c, d, calculated);
  const int32_t released = calculated.deallocate();
  ALLOCSTATUS_CHECK(released, 1147);
  return released;
}

namespace brunvel {

void InstallResidualsReplot() { FITPLOTS::RESIDUALS_REPLOT = Request; }

void ResidualsReplotServe(bool post) {
  ReplotQueue& q = Queue();
  std::bitset<brunvel::kMaxRuns + 1> pending;
  {
    const std::lock_guard lock(q.mutex);
    pending = q.pending;
    q.pending.reset();
  }
  if (Drain(pending) && post) FitProgressPost(1, 0);
}

ResidualsReplotQueueScope::ResidualsReplotQueueScope() {
  ReplotQueue& q = Queue();
  const std::lock_guard lock(q.mutex);
  q.fitThreadActive = true;
}

ResidualsReplotQueueScope::~ResidualsReplotQueueScope() {
  ReplotQueue& q = Queue();
  bool served = false;
  {
    // Served under the lock, so that a request arriving now waits for them
    // and then runs at once.
    const std::lock_guard lock(q.mutex);
    served = Drain(q.pending);
    q.pending.reset();
    q.fitThreadActive = false;
  }
  if (served) FitProgressPost(1, 0);
}

}  // namespace brunvel
