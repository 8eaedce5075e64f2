// The counters the fit screen shows while a minimisation runs: its iteration
// ("Iteration"; for an equilibrium fit the box shows the equilibrium fit's own
// counter, kept here beside it) and the objective's evaluations ("Func eval").
// Both minimisers count through these, and each minimisation starts them at
// 0, so the boxes never carry the count of an earlier fit of the job.
#pragma once

#include <cstdint>

namespace brunvel {

// The iteration, equilibrium iteration and evaluation counts to 0.
void MinimiserCountersStart();

int32_t MinimiserIteration();
// Also the equilibrium fit's iteration counter while the job is an equilibrium fit.
void MinimiserIterationSet(int32_t iteration);

int32_t MinimiserEvaluations();
void MinimiserEvaluationsAdd(int32_t count);

}  // namespace brunvel
