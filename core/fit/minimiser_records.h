// The minimisers' module data: the start point of the next minimisation, the
// Levenberg-Marquardt work arrays and outcome, the restart fractions, the
// callable types through which a minimiser reaches its objective and the
// minimum-file writer, and the penalty rule shared by both minimisers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace MINIMISERS {

// The minimisers' records of the fit in progress.
struct MinimiserRecords {
  brunvel::FixedArray<double, brunvel::Dim1(brunvel::kMaxFitParameters)> STARTPOINT;  // start of the next minimisation
  int32_t REPLICATEINDEX = 0;  // number of the fit in progress, given to LMFIT_SETUP (1: the data as read)
  int32_t NRESIDUALS = 0;      // residuals of a Levenberg-Marquardt fit, counted by the fit set-up
  brunvel::AllocatableArray<double, 2> LMJACOBIAN;   // (NRESIDUALS, n), column-major
  brunvel::AllocatableArray<double, 1> LMRESIDUALS;  // (NRESIDUALS)
  int32_t LMINFO = 0;                                // outcome of the last Levenberg-Marquardt run
  double PERTURBFRACTMIN = 0.2;                      // smallest relative change of a restart coordinate
  double PERTURBFRACTMAX = 0.9;                      // largest relative change of a restart coordinate
};
inline MinimiserRecords theMinimiserRecords;
inline const bool theMinimiserRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theMinimiserRecords); });
inline auto& STARTPOINT = theMinimiserRecords.STARTPOINT;
inline auto& REPLICATEINDEX = theMinimiserRecords.REPLICATEINDEX;
inline auto& NRESIDUALS = theMinimiserRecords.NRESIDUALS;
inline auto& LMJACOBIAN = theMinimiserRecords.LMJACOBIAN;
inline auto& LMRESIDUALS = theMinimiserRecords.LMRESIDUALS;
inline auto& LMINFO = theMinimiserRecords.LMINFO;
inline auto& PERTURBFRACTMIN = theMinimiserRecords.PERTURBFRACTMIN;
inline auto& PERTURBFRACTMAX = theMinimiserRecords.PERTURBFRACTMAX;

inline constexpr int32_t kLmLogUnit = 43;       // "_LMLog"
inline constexpr int32_t kSimplexLogUnit = 44;  // "_SimplexLog.txt"

// The objective answers a point outside the parameter limits with a penalty
// (single-precision 2e30 or 3e30 widened); every criterion from single-precision
// 1e30 on, and every value that is not a number, counts as one.
inline constexpr double kPenaltyThreshold = 1.0000000150474662e30;
inline bool IsPenalty(double criterion) { return !(criterion < kPenaltyThreshold); }

}  // namespace MINIMISERS

namespace brunvel {

// fcn(m, n, x, fvec, iflag): fills fvec (m values) for the point x (n values)
// and returns the criterion at x; it leaves fvec as it was when it returns a
// penalty, and sets iflag negative to ask for a stop.
using ResidualFunction =
    std::function<double(int32_t m, int32_t n, std::span<const double> x, std::span<double> fvec, int32_t& iflag)>;

// The criterion of a point of n values.
using ObjectiveFunction = std::function<double(int32_t n, std::span<const double> x)>;

// Called at every new best point with the point and its criterion (the fit
// passes the minimum-file writer); an empty writer writes nothing.
using BestPointWriter = std::function<void(std::span<const double> x, double criterion)>;

}  // namespace brunvel
