// The Nelder-Mead simplex minimiser of a fit.
#include "core/fit/simplex_fit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/fit_status_header.h"
#include "core/fit/minimiser_counters.h"
#include "core/fit/simplex_log.h"

namespace brunvel {

namespace {

// Minimises an objective of n parameters with n + 1 vertices held in the shared arrays PARAMS,
// FUNCVALUE and ITER. SIMPLEXFIT chooses and evaluates trial points; SIMPLEXINSERT puts each
// accepted one at its rank and drops the last column, so column 1 is the best vertex and column n
// + 1 the worst. ITER doubles as a marker: pending vertices give way to any evaluated point, which
// lets the start and the shrink refill the simplex one point at a time. A new best is handed out
// when it lands first, so an early exit still leaves the caller the best point inserted so far.
constexpr double kUnevaluated = 1e38;
constexpr int32_t kResetMark = -9999;   // not yet evaluated in this call
constexpr int32_t kShrinkMark = -1000;  // waiting to be rebuilt by a shrink

bool Pending(int32_t vertex) {
  const int32_t mark = COMMON_PARAMETERS::ITER(vertex);
  return mark == kResetMark || mark == kShrinkMark;
}

// Whether f ranks strictly ahead of g.
bool Ahead(double f, double g) {
  // Non-finite values, minus infinity included, never rank ahead, and two of them tie. A plain f <
  // g would be false both ways for a NaN and so let it hold its place in front of finite values.
  if (!std::isfinite(f)) return false;
  return !std::isfinite(g) || f < g;
}

std::string Sci16(double v) { return FortranWrite("(ES16.7)", v); }

void InitialStatus(int32_t k, int32_t vertices, const FixedText<30>& description) {
  // A simulation evaluates its one point and minimises nothing.
  if (FITINFO::SIMULATION != 0) {
    FITSTATUS::FITSTATUSLINE(2, "Simulating", false);
    return;
  }
  FITSTATUS::FITSTATUSLINE(2,
                           "Initializing simplex" + std::to_string(k) + "/" + std::to_string(vertices) +
                               std::string(20, ' ') + description.trimmed(),
                           false);
}

void IterationStatus(double rel, const FixedText<30>& description, const FixedText<11>& criterionName) {
  const std::string gap(20, ' ');
  FITSTATUS::FITSTATUSLINE(2,
                           "Simplex iteration" + FortranWrite("(I5)", MinimiserIteration()) + gap +
                               description.trimmed() + gap + "Rel " + criterionName.trimmed() + " =" + Sci16(rel) +
                               "  To exit = " + Sci16(COMMON_PARAMETERS::RELSTDDEVTOEXIT),
                           false);
}

// The relative standard deviation of the vertex values; 0 for a negative
// variance from rounding and for a mean of 0.
double RelativeDeviation(int32_t n) {
  using COMMON_PARAMETERS::FUNCVALUE;
  double sum = 0.0, squares = 0.0;
  for (int32_t j = 1; j <= n + 1; ++j) {
    sum += FUNCVALUE(j);
    squares += FUNCVALUE(j) * FUNCVALUE(j);
  }
  const double mean = sum / (n + 1);
  // Sample variance with divisor n, since there are n + 1 values. For 1, 2 and 3 (n = 2) the mean
  // is 2, the variance (14 - 12) / 2 = 1 and the result 0.5.
  const double variance = (squares - (n + 1) * mean * mean) / n;
  const double deviation = variance >= 0.0 ? std::sqrt(variance) : 0.0;
  return mean != 0.0 ? deviation / mean : 0.0;
}

}  // namespace

int32_t SIMPLEXINSERT(std::span<const double> point, double value, int32_t vertices, const SimplexBest& best,
                      const BestPointWriter& minimumWrite) {
  using namespace COMMON_PARAMETERS;
  const int32_t n = vertices - 1;
  // The last vertex is not compared, because it is dropped in any case: a point worse than it
  // still replaces it, so callers must decide on acceptance first. With values 1, 3, 5, inserting
  // 2 gives 1, 2, 3, and inserting another 3 gives 1, 3, 3.
  int32_t at = vertices;
  for (int32_t i = 1; i <= n; ++i) {
    if (Pending(i) || Ahead(value, FUNCVALUE(i))) {
      at = i;
      break;
    }
  }
  // Works from the back so that each column is copied before it is overwritten.
  for (int32_t c = vertices; c > at; --c) {
    for (int32_t i = 1; i <= n; ++i) PARAMS(i, c) = PARAMS(i, c - 1);
    FUNCVALUE(c) = FUNCVALUE(c - 1);
    ITER(c) = ITER(c - 1);
  }
  for (int32_t i = 1; i <= n; ++i) PARAMS(i, at) = point[static_cast<size_t>(i - 1)];
  FUNCVALUE(at) = value;
  ITER(at) = MinimiserIteration();
  if (at != 1 || !std::isfinite(value) || value >= kUnevaluated) return at;
  if (FITINFO::SIMULATION == 0 && minimumWrite) minimumWrite(point, value);
  if (ALLOCFAILURE_ANY() != 0) {
    COMMON_UNCLASSIFIED::STOPWANTED = 1;
    return at;
  }
  best.iteration = MinimiserIteration();
  best.value = value;
  std::copy_n(point.begin(), n, best.parameters.begin());
  best.pointCount = FITINFO::GRAND_TOTAL_COUNT;
  return at;
}

void SIMPLEXFIT(int32_t fitNumber, const ObjectiveFunction& objective, int32_t maxIterations,
                int32_t& bestIteration, std::span<double> bestParameters, double& bestValue,
                int32_t& bestPointCount, int32_t& status, const BestPointWriter& minimumWrite) {
  using namespace COMMON_PARAMETERS;
  const int32_t n = NPARAMS;
  const int32_t vertices = n + 1;
  // An early return here leaves status and the best-point outputs as the caller set them. n = 0
  // passes and means a simplex of one vertex.
  if (n < 0 || !PARAMS.allocated() || PARAMS.extent(1) < n || PARAMS.extent(2) < vertices ||
      FUNCVALUE.size() < vertices || ITER.size() < vertices || bestParameters.size() < static_cast<size_t>(n))
    return;
  const auto un = static_cast<size_t>(n);
  const SimplexBest best{bestIteration, bestParameters, bestValue, bestPointCount};
  const auto insert = [&](std::span<const double> p, double f) { SIMPLEXINSERT(p, f, vertices, best, minimumWrite); };
  // Vertex j of the simplex and of the work copy (no element when n is 0).
  const auto column = [](int32_t j) { return PARAMS.data() + static_cast<ptrdiff_t>(j - 1) * PARAMS.extent(1); };

  // The work copy: the starting vertices, later the simplex before a shrink.
  AllocatableArray<double, 2> copy;
  const int32_t allocStatus = copy.allocate(std::max(n, 1), vertices);
  ALLOCSTATUS_CHECK(allocStatus, 98);
  if (allocStatus != 0) return;
  const auto copyColumn = [&copy, un](int32_t j) {
    return std::span<double>(copy.data() + static_cast<ptrdiff_t>(j - 1) * copy.extent(1), un);
  };
  const auto copySimplex = [&] {
    for (int32_t j = 1; j <= vertices; ++j) std::copy_n(column(j), un, copyColumn(j).begin());
  };
  // Copied now because insertions overwrite the start column, while the second header call still
  // needs the start point.
  std::vector<double> start(column(vertices), column(vertices) + n);
  FixedText<30> description;
  FixedText<11> criterionName;
  FITSTATUSHEADER(0, fitNumber, start, description, criterionName);
  SimplexLog log;
  log.open();
  // Marks every vertex as pending, so values left by an earlier minimisation cannot take part in
  // the ranking.
  FUNCVALUE.fill(kUnevaluated);
  ITER.fill(kResetMark);
  MinimiserCountersStart();
  const auto evaluate = [&](std::span<const double> p) {
    MinimiserEvaluationsAdd(1);
    return objective(n, p);
  };
  const auto exit = [&] {
    log.close();
    ALLOCSTATUS_CHECK(copy.deallocate(), 2290);
  };

  // Each starting vertex is evaluated once, the start point (last) first.
  copySimplex();
  for (int32_t k = 1; k <= vertices; ++k) {
    InitialStatus(k, vertices, description);
    const std::span<const double> vertex = copyColumn(vertices + 1 - k);
    const double f = evaluate(vertex);
    if (COMMON_UNCLASSIFIED::StopWanted()) return exit();
    insert(vertex, f);
    log.SIMPLEXLIST("INIT", vertices, 0);
    if (k == 1) FITSTATUSHEADER(1, fitNumber, start, description, criterionName);
    if (ALLOCFAILURE_ANY() != 0) return exit();
  }

  std::vector<double> centroid(un), reflected(un), trial(un);
  double rel = 0.0;
  MinimiserIterationSet(0);
  while (true) {
    // Tested before the iteration begins, so a limit of 0 still evaluates the starting vertices
    // and then ends with status 2.
    if (MinimiserIteration() >= maxIterations) {
      status = 2;
      return exit();
    }
    MinimiserIterationSet(MinimiserIteration() + 1);
    IterationStatus(rel, description, criterionName);
    // The centroid leaves out column n + 1, the worst vertex. This relies on the simplex being
    // sorted.
    for (int32_t i = 1; i <= n; ++i) {
      double sum = 0.0;
      for (int32_t j = 1; j <= n; ++j) sum += PARAMS(i, j);
      centroid[static_cast<size_t>(i - 1)] = sum / n;
    }
    // Mirrors the worst vertex through the centroid. For one coordinate with centroid 4 and worst
    // 1 the reflection is 7, the expansion 10, the outside contraction 5.5 and the inside one 2.5.
    for (size_t i = 0; i < un; ++i) reflected[i] = centroid[i] + (centroid[i] - column(vertices)[i]);
    const double fr = evaluate(reflected);
    if (COMMON_UNCLASSIFIED::StopWanted()) return exit();
    // Lists the simplex as it stood before this iteration changes it.
    log.SIMPLEXLIST(" ", vertices, MinimiserIteration());

    // With n = 0 the lower bound of 1 keeps the index valid.
    const double f1 = FUNCVALUE(1), fn = FUNCVALUE(std::max(n, 1)), fw = FUNCVALUE(vertices);
    if (f1 <= fr && fr < fn) {
      insert(reflected, fr);
    } else if (fr < f1) {
      for (size_t i = 0; i < un; ++i) trial[i] = 2.0 * reflected[i] - centroid[i];
      const double fe = evaluate(trial);
      if (COMMON_UNCLASSIFIED::StopWanted()) return exit();
      // The reflected point already beats the best vertex, so a failed expansion still inserts
      // that one.
      const bool good = fe < fr;
      if (good) {
        insert(trial, fe);
      } else {
        insert(reflected, fr);
      }
      log.step("Expand-", good ? "good" : "fail", trial, fe);
    } else {
      // A NaN fr fails both tests above and this one, so the contraction goes to the worst
      // vertex's side.
      const bool outside = fr < fw;
      for (size_t i = 0; i < un; ++i)
        trial[i] = outside ? centroid[i] + 0.5 * (reflected[i] - centroid[i])
                           : centroid[i] - 0.5 * (centroid[i] - column(vertices)[i]);
      double fq = evaluate(trial);
      if (COMMON_UNCLASSIFIED::StopWanted()) return exit();
      // An outside contraction must be at least as good as the reflection, an inside one strictly
      // better than the worst vertex.
      if (outside ? fq <= fr : fq < fw) {
        insert(trial, fq);
        log.step("Contract-", "accept", trial, fq);
      } else {
        // Shrink towards the best vertex.
        for (int32_t j = 2; j <= vertices; ++j) {
          FUNCVALUE(j) = kUnevaluated;
          ITER(j) = kShrinkMark;
        }
        // The copy must be taken before the first insertion. It also fixes the point shrunk
        // towards: if a rebuilt vertex takes column 1, the rest still move halfway to the old
        // best, as from 6 to 4 when that best is 2.
        copySimplex();
        const std::span<const double> b = copyColumn(1);
        for (int32_t j = 2; j <= vertices; ++j) {
          const std::span<const double> v = copyColumn(j);
          for (size_t i = 0; i < un; ++i) trial[i] = b[i] + 0.5 * (v[i] - b[i]);
          fq = evaluate(trial);
          if (COMMON_UNCLASSIFIED::StopWanted()) return exit();
          insert(trial, fq);
          if (ALLOCFAILURE_ANY() != 0) return exit();
          log.newPoint(j, trial, fq);
        }
        log.step("Contract-", "fail", trial, fq);
      }
    }
    if (ALLOCFAILURE_ANY() != 0) return exit();

    rel = RelativeDeviation(n);
    IterationStatus(rel, description, criterionName);
    if (rel <= RELSTDDEVTOEXIT) {
      status = MinimiserIteration() < maxIterations ? 1 : 2;
      return exit();
    }
  }
}

}  // namespace brunvel
