// The Nelder-Mead simplex minimiser of a fit, on the simplex that SIMPLEXSTART
// built in PARAMS, kept sorted by criterion at all times.
#pragma once

#include <cstdint>
#include <span>

#include "core/fit/minimiser_records.h"

namespace brunvel {

// The best point of a minimisation, written whenever a point lands first.
struct SimplexBest {
  int32_t& iteration;          // ITERATIONCOUNT when it was inserted
  std::span<double> parameters;  // its first n values
  double& value;
  int32_t& pointCount;         // GRAND_TOTAL_COUNT after its evaluation
};

// Inserts an evaluated point into the vertices 1..vertices of PARAMS,
// FUNCVALUE and ITER: after every vertex that ranks at least as well (ties
// keep the older vertex ahead), ahead of the vertices still waiting for an
// evaluation (ITER -9999 or -1000); a value that is not finite ranks after
// every finite one. The last vertex is discarded. A point that lands first
// with a finite value below 1e38 is a new best: unless SIMULATION is set it
// goes to minimumWrite; when an allocation failure is then recorded STOPWANTED
// is set and best is left alone, otherwise best is set. Returns the position.
int32_t SIMPLEXINSERT(std::span<const double> point, double value, int32_t vertices, const SimplexBest& best,
                      const BestPointWriter& minimumWrite);

// Minimises objective over n = NPARAMS values from the n + 1 vertices in PARAMS
// (start point in column n + 1). Each starting vertex is evaluated once; then
// reflection 1, expansion 2, contractions and shrink 0.5 until the relative
// standard deviation of the vertex values is at most RELSTDDEVTOEXIT (status
// 1, or 2 when that happens in iteration maxIterations) or maxIterations
// iterations are done (status 2). STOPWANTED is read after every evaluation:
// a stop discards that point and leaves status alone. Progress goes to
// fit-status line 2 and ITERATIONCOUNT; the log to "_SimplexLog.txt" (SXLOG).
void SIMPLEXFIT(int32_t fitNumber, const ObjectiveFunction& objective, int32_t maxIterations,
                int32_t& bestIteration, std::span<double> bestParameters, double& bestValue,
                int32_t& bestPointCount, int32_t& status, const BestPointWriter& minimumWrite = {});

}  // namespace brunvel
