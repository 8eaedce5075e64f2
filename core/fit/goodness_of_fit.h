// The fit objective: one point of the minimiser scored by simulating every
// run of the fit and combining the residual sums into the fit criterion.
#pragma once

#include <cstdint>

// Scores the point x(1..n) (x[0..n-1], in the minimiser's coordinates: the
// logarithm of a log-fitted value): stores it into the parameter table, sizes
// the simulation arrays, and, when PARAMLIMITCHECK is set, answers a point
// outside PARAMLIMITS (a limit itself is inside, a non-finite coordinate is
// outside) with kLimitsPenalty, logging the first failing parameter and
// simulating nothing. Otherwise it publishes every run's m(r) and b(r), has
// the species quantities evaluated, simulates and scores every run in
// parallel and returns FITCRITERION_VALUE of the totals, logged to the text
// and XML fit logs when they are on. The species step's own result
// (its base-below-meniscus penalty or 0) is returned when it failed or stopped the
// fit; a stop during the loop, or simulation arrays that cannot be had,
// return 0 with STOPWANTED set. Fit thread only.
double GOODNESSOFFIT(const int32_t& n, const double* x);
