// The residual vector of a point from the run arrays its evaluation left:
// velocity runs from the interpolated pair differences the objective kept
// (or RESIDUALCALCULATE hands back again), equilibrium runs from SCANSEQHAT.
#include "core/fit/fit_fcn.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <vector>

#include "core/data/parallel/team_size.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/alloc_status_check.h"
#include "core/fit/goodness_of_fit.h"
#include "core/fit/last_pair_differences.h"
#include "core/fit/minimiser_records.h"
#include "core/fit/residual_calculate.h"

namespace {

constexpr double kUnfilled = 1.23e45;

// Lays the run's residuals into fvec from entry k on (RunEntries of them;
// those past the vector's end are dropped). calc and obs give the element at
// (point, wavelength, curve); the points of one wavelength and curve lie one
// after another in every table, so each range is read through pointers.
template <class Calc, class Obs>
void RunResiduals(int32_t run, int32_t curves, std::span<double> fvec, size_t k, const Calc& calc, const Obs& obs) {
  const int32_t nWL = RUNINFO::NWL(run);
  for (int32_t j = 1; j <= curves; ++j) {
    const int32_t first = RUNINFO::NSTART(j, run);
    const int32_t last = RUNINFO::NCUTOFF(j, run);
    if (last < first) continue;
    const size_t points = static_cast<size_t>(last - first) + 1;
    for (int32_t w = 1; w <= nWL && k < fvec.size(); ++w) {
      const float* weight = &SCANDATA::WT(first, w, j, run);
      const auto* calculated = &calc(first, w, j);
      const auto* observed = &obs(first, w, j);
      const size_t laid = std::min(points, fvec.size() - k);
      for (size_t p = 0; p < laid; ++p)
        fvec[k + p] = static_cast<double>(std::sqrt(weight[p])) * (calculated[p] - observed[p]);
      k += points;
    }
  }
}

// The run's entries of the residual vector: every point of every fitted
// range (scans of an equilibrium run, pairs of a velocity run) at every
// wavelength.
size_t RunEntries(int32_t run, bool equilibrium) {
  const int32_t scans = RUNINFO::NSCANS(run);
  const int32_t curves = equilibrium ? scans : std::max(scans / 2, 0);
  size_t entries = 0;
  for (int32_t j = 1; j <= curves; ++j) {
    const int32_t points = RUNINFO::NCUTOFF(j, run) - RUNINFO::NSTART(j, run) + 1;
    entries += static_cast<size_t>(std::max(points, 0)) * static_cast<size_t>(std::max(RUNINFO::NWL(run), 0));
  }
  return entries;
}

// Lays a velocity run's pairs into fvec from entry k on, from its calculated
// differences hat(point, wavelength, pair).
template <class Table>
void VelocityRunLaidOut(int32_t run, std::span<double> fvec, size_t k, const Table& hat) {
  const auto& obs = SCANDATA::OBS;
  RunResiduals(
      run, std::max(RUNINFO::NSCANS(run) / 2, 0), fvec, k,
      [&](int32_t i, int32_t w, int32_t j) -> const double& { return hat(i, w, j); },
      [&](int32_t i, int32_t w, int32_t j) -> const double& { return obs(i, w, j, run); });
}

// Scores the run again when it needs to (rescored) and lays its residuals
// into fvec from entry k on. A velocity run whose differences the objective
// kept at this point is not interpolated again. False when a work table could
// not be had.
bool RunLaidOut(int32_t run, bool equilibrium, bool rescored, std::span<double> fvec, size_t k) {
  if (!equilibrium) {
    if (const auto* kept = brunvel::LastPairDifferencesOf(run); kept != nullptr) {
      VelocityRunLaidOut(run, fvec, k, *kept);
      return true;
    }
  }
  const int32_t scans = RUNINFO::NSCANS(run);
  const int32_t pairs = std::max(scans / 2, 0);
  const int32_t nWL = std::max(RUNINFO::NWL(run), 0);
  const int32_t points = std::max(SCANDATA::MAXRADII, 0);
  const size_t size = static_cast<size_t>(points) * static_cast<size_t>(nWL) * static_cast<size_t>(pairs);
  // One calculated-signal table per thread, grown to the largest run and
  // refilled for each.
  thread_local std::vector<double> table;
  int32_t status = 0;
  try {
    if (rescored) table.assign(std::max<size_t>(size, 1), kUnfilled);
  } catch (const std::bad_alloc&) {
    status = 1;
  }
  ALLOCSTATUS_CHECK(status, 13);
  const brunvel::ArrayView<double, 3> hat(table.data(), points, nWL, std::max(pairs, 1));
  double sum = 0.0, weightSum = 0.0;
  int32_t count = 0;
  if (status == 0 && rescored) {
    status = RESIDUALCALCULATE(nWL, scans, &RUNINFO::NSTART(1, run), &RUNINFO::NCUTOFF(1, run), run, sum, count,
                               weightSum, kResidualFromFitFcn, &hat);
  }
  if (status != 0) return false;
  if (equilibrium) {
    const auto& seqHat = CLAVERIEINFO::SCANSEQHAT;
    const auto& seq = SCANDATA::SCANSEQ;
    RunResiduals(
        run, scans, fvec, k, [&](int32_t i, int32_t w, int32_t j) -> const double& { return seqHat(i, w, j, run); },
        [&](int32_t i, int32_t w, int32_t j) -> const double& { return seq(i, w, j, run); });
  } else {
    VelocityRunLaidOut(run, fvec, k, hat);
  }
  return true;
}

}  // namespace

double FITFCN(int32_t m, int32_t n, std::span<const double> x, std::span<double> fvec, int32_t& iflag) {
  const double criterion = GOODNESSOFFIT(n, x.data());
  if (COMMON_UNCLASSIFIED::STOPWANTED != 0) iflag = -1;
  const size_t entries = std::min(fvec.size(), static_cast<size_t>(std::max(m, 0)));
  const std::span<double> out = fvec.first(entries);
  if (MINIMISERS::IsPenalty(criterion)) {
    std::fill(out.begin(), out.end(), entries == 0 ? 0.0 : std::sqrt(criterion / static_cast<double>(entries)));
    return criterion;
  }

  const int32_t runs = std::max(RUNINFO::NRUNS.load(), 0);
  const bool equilibrium = FITINFO::EQUILIBRIUMFIT != 0;
  // An equilibrium run's calculated values are SCANSEQHAT and its sums were
  // formed by the objective: scoring it again changes nothing but the listing
  // of every scored point, so it is scored again only for that listing.
  const bool rescored = !equilibrium || CLAVERIEINFO::DEBUGOUTPUTENABLED(kResidualDetailOutput) != 0;
  // Each run's entries start where the earlier runs' end.
  std::vector<size_t> firstEntry(static_cast<size_t>(runs) + 2, 0);
  for (int32_t run = 1; run <= runs; ++run)
    firstEntry[static_cast<size_t>(run) + 1] = firstEntry[static_cast<size_t>(run)] + RunEntries(run, equilibrium);
  // A velocity run's entries (interpolated again where the objective kept
  // no differences) are work worth sharing among a team as the objective
  // shares it; the listings keep their order on one thread, and the
  // equilibrium runs' entries are only copied.
  const int32_t threads =
      equilibrium || ResidualListingsOn() ? 1 : std::min(brunvel::TeamSize(), std::max(runs, 1));
  std::atomic<int32_t> failed{0};
#pragma omp parallel for schedule(static, 1) num_threads(threads) if (threads > 1)
  for (int32_t run = 1; run <= runs; ++run) {
    if (failed.load() == 0 && !RunLaidOut(run, equilibrium, rescored, out, firstEntry[static_cast<size_t>(run)]))
      failed.store(1);
  }
  if (failed.load() != 0) {
    COMMON_UNCLASSIFIED::STOPWANTED = 1;
    iflag = -1;
    return criterion;
  }
  const size_t k = firstEntry[static_cast<size_t>(runs) + 1];
  // Entries no run laid out must not keep an earlier point's residuals.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(std::min(k, out.size())), out.end(), 0.0);
  return criterion;
}
