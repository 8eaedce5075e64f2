// The Newton iteration of the equilibrium calculation and its two entries.
//
// Each iteration evaluates the residuals F(x), tests convergence (from the
// sixth iteration on: relative change of Σ F² below NRFCHGMIN, or the largest
// fractional change of x below NRCHGMIN; a NaN never converges), solves
// J·dz = −F, and takes dx = dz / factor, shortened by 0.8 at most 30 times
// while it would drive a component negative; components below 0 are cut to 0.
#include "core/chemistry/equilibrium_calc.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/chemistry/component_jacobian.h"
#include "core/chemistry/dense_lu.h"
#include "core/chemistry/equilibrium_listing.h"
#include "core/chemistry/self_association_equilibrium.h"
#include "core/chemistry/stoichiometry_transforms.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/species_records.h"

namespace EQUILIBRIUMSOLVERS {

namespace {

using brunvel::kMaxComponents;

// The fit screen's alert tip reads its numbers from the progress record, so
// the failure's amounts go there as well as into the detail record. The cell's
// total of component 1 is what the solve conserves: the input's own amounts in
// the homogeneous mode (the calculator's), the targets otherwise.
void ReportFailure(const EquilibriumSlot& slot, double x1, int32_t run) {
  const int32_t first = COMMON_SPECIES::COMPONENTISSPECIES(1);
  FITSTATUS::FITDETAILTYPE detail;
  detail.REALS[0] = slot.homogeneous != 0 ? slot.In(first) : slot.Target(first);
  detail.REALS[1] = x1;
  detail.INTEGERS = {run, COMMON_SPECIES::NCOMPONENTS};
  std::array<double, 10> reals;
  reals.fill(NO_VALUE);
  reals[0] = detail.REALS[0];
  reals[1] = detail.REALS[1];
  FITSTATUS::FITSTATUSSET(kNotConvergedText, &reals, &detail);
}

// A singular Jacobian leaves no Newton step to take: the mass balances do not
// fix the free component concentrations (a model whose conservation links no
// species to its components, or a component absent from every balance). Said
// as such, since neither the iteration count nor the cell's total is the cause.
void ReportSingular(int32_t iteration, int32_t run) {
  const std::string text =
      iteration == 1 ? std::string(kSingularFirstStepText)
                     : std::string(kSingularStepText) + " " + std::to_string(iteration) + " (run " +
                           std::to_string(run) + ")";
  FITSTATUS::FITDETAILTYPE detail;
  detail.INTEGERS = {run, COMMON_SPECIES::NCOMPONENTS};
  std::array<double, 10> reals;
  reals.fill(NO_VALUE);
  FITSTATUS::FITSTATUSSET(text.c_str(), &reals, &detail);
}

// A change below rounding is no change: a tolerance of 0 then asks for the
// iteration to stop moving, which a converged Newton iteration does, instead
// of a strictly smaller change that can never come.
double ToleranceAtLeastRounding(double tolerance) {
  return std::max(tolerance, 4.0 * std::numeric_limits<double>::epsilon());
}

enum class NewtonEnd { kConverged, kNotConverged, kSingular };

// The iteration; `iteration` is the step at which it ended.
NewtonEnd NewtonSolve(const EquilibriumSlot& slot, brunvel::Logical display, int32_t& iteration) {
  const bool listing = EquilibriumListingOn();
  const int32_t m = COMMON_SPECIES::NCOMPONENTS;
  const auto& component = COMMON_SPECIES::COMPONENTISSPECIES;
  double x[kMaxComponents], xPrev[kMaxComponents], f[kMaxComponents], dx[kMaxComponents];
  double J[kMaxComponents * kMaxComponents], A[kMaxComponents * kMaxComponents];
  int32_t ipvt[kMaxComponents];
  for (int32_t k = 1; k <= m; ++k) {
    x[k - 1] = xPrev[k - 1] = slot.Out(component(k));
    dx[k - 1] = 0.0;
  }
  double ssqPrev = 0.0;
  int32_t nred = 0;
  for (int32_t iter = 1; iter <= kMaxNewtonIterations; ++iter) {
    iteration = iter;
    if (listing) EquilibriumListingIterationHead(slot, iter, x);
    MASSBALANCEFUNC(slot, x, f);
    if (listing) EquilibriumListingResiduals(slot, f);
    double ssq = 0.0;
    for (int32_t k = 0; k < m; ++k) ssq += f[k] * f[k];
    if (iter > 1) {
      const double relSsq = std::fabs(ssq - ssqPrev) / ssqPrev;
      double frac[kMaxComponents];
      double largest = -std::numeric_limits<double>::infinity();
      for (int32_t k = 0; k < m; ++k) {
        frac[k] = std::fabs((x[k] - xPrev[k]) / xPrev[k]);
        if (frac[k] > largest) largest = frac[k];
      }
      if (listing) EquilibriumListingChanges(slot, relSsq, frac);
      if (iter > kIterationsBeforeConvergenceTest &&
          (relSsq < ToleranceAtLeastRounding(KINETICS::AKIN.NRFCHGMIN) ||
           largest < ToleranceAtLeastRounding(KINETICS::AKIN.NRCHGMIN))) {
        if (listing) {
          EquilibriumListingConverged(slot);
          const int32_t finalNred = 0;
          SHOWRESULTS(slot, display, iter, dx, finalNred);
        }
        return NewtonEnd::kConverged;
      }
    }
    ssqPrev = ssq;
    COMPONENTJACOBIAN(slot, J);
    for (int32_t c = 0; c < m; ++c)
      for (int32_t k = 0; k < m; ++k) A[c * m + k] = J[c * kJacobianLeadingDimension + k];
    double det = 0.0;
    LUDECOMPOSE(m, A, ipvt, det);
    // A singular or non-finite system ends the solve: there is no step to take.
    if (!(std::fabs(det) >= kSingularDeterminant) || !std::isfinite(det)) return NewtonEnd::kSingular;
    for (int32_t k = 0; k < m; ++k) dx[k] = -f[k];
    LUBACKSUBST(m, A, ipvt, dx);
    for (int32_t k = 0; k < m; ++k) {
      xPrev[k] = x[k];
      dx[k] /= slot.Factor(component(k + 1));
    }
    nred = 1;
    while (nred <= kMaxStepReductions) {
      bool negative = false;
      for (int32_t k = 0; k < m; ++k)
        if (!(x[k] + dx[k] >= 0.0)) negative = true;
      if (!negative) break;
      for (int32_t k = 0; k < m; ++k) dx[k] *= kStepReductionFactor;
      ++nred;
    }
    for (int32_t k = 0; k < m; ++k) {
      x[k] += dx[k];
      if (x[k] < 0.0) x[k] = 0.0;
      slot.Out(component(k + 1)) = x[k];
    }
    if (display != 0 || listing) SHOWRESULTS(slot, display, iter, dx, nred);
  }
  return NewtonEnd::kNotConverged;
}

}  // namespace

void EQUILIBRIUMCALC(EquilibriumSlot& slot, const int32_t& from, const brunvel::Logical& display, int32_t& status) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  if (slot.homogeneous != 0)
    for (int32_t s = 1; s <= n; ++s) slot.Factor(s) = 1.0;
  if (EquilibriumListingOn()) EquilibriumListingHeader(slot, from, display);
  if (MODELINFO::MODEL.NSELFASSN > 0) {
    status = SelfAssociationEquilibrium(slot, display);
    return;
  }
  if (display != 0) EquilibriumStatusTableStart(slot);
  int32_t iteration = 0;
  const NewtonEnd end = NewtonSolve(slot, display, iteration);
  status = end == NewtonEnd::kConverged ? 0 : 1;
  if (end == NewtonEnd::kSingular)
    ReportSingular(iteration, slot.run);
  else if (end == NewtonEnd::kNotConverged)
    ReportFailure(slot, slot.Out(COMMON_SPECIES::COMPONENTISSPECIES(1)), slot.run);
}

void EQUILIBRIUMCALC(const int32_t& run, const int32_t& from, const brunvel::Logical& homogeneous,
                     const brunvel::Logical& display, const double* factors, int32_t& status) {
  EquilibriumSlot slot = EquilibriumSlotOfRun(run, homogeneous);
  if (homogeneous == 0)
    for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) slot.Factor(s) = factors[s - 1];
  EQHOMOGENEOUS.store(homogeneous, std::memory_order_relaxed);
  EQUILIBRIUMCALC(slot, from, display, status);
}

}  // namespace EQUILIBRIUMSOLVERS
