// The non-ideal concentration solve at one point of an equilibrium run, with
// its meniscus factors, tolerance, debug selection and debug records.
#include "core/equilibrium/candn_solve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/nleq/nleq_solve.h"
#include "core/nleq/nleq_trace.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

// Sets the meniscus factors in GAMMAREF, passes the non-ideal residuals and Jacobian to NLEQSOLVE
// with this thread's work arrays, and turns the termination code into status. Much of the input
// comes through tables indexed by run: EQCONCOUT holds the meniscus concentrations and SOLVERADIUS
// the radius, so both must be set before CANDNSOLVE is called. The non-ideality values are worked
// out last, from the x the solver leaves. At a logged point one record goes out before the solve
// and a group of records after it.
constexpr int32_t kMaxVariables = brunvel::kMaxSpecies;
// Grows with the square of the species limit: 10 variables would need 10 · 29 = 290 doubles.
constexpr int32_t kWorkLength = kMaxVariables * (2 * kMaxVariables + 9);
constexpr int32_t kQrWorkLength = 1000;
constexpr int32_t kDebugOutput = 22;

// The solver's work areas, sized once per thread for the largest system.
struct SolverWork {
  std::array<double, kMaxVariables> start{};
  std::array<double, kMaxVariables> scales{};
  std::array<double, kWorkLength> work{};
  std::array<double, kQrWorkLength> qr{};
  std::array<double, 3 * kMaxVariables> condition{};
  std::array<int32_t, kMaxVariables> conditionInt{};
  std::array<double, kMaxVariables> residuals{};
  std::array<double, kMaxVariables> gradient{};
};

// Made on a thread's first solve and kept for the thread's life: on the heap,
// because a large thread-local object would enlarge every thread's static TLS.
SolverWork& ThreadWork() {
  thread_local std::unique_ptr<SolverWork> work;
  if (!work) work = std::make_unique<SolverWork>();
  return *work;
}

// The cross-term ratio A(c) = (1 + Σ KS·c + Σ KS2·c²) / (1 + Σ_k VFC(k)·Σ_i (VOLFRACMOLAR(i)·c_i)^k).
double CrossTermRatio(int32_t n, const double* c) {
  // Both sums start at 1, so zero concentrations give a ratio of exactly 1. One species with c =
  // 2, KS = 0.1, KS2 = 0.01 and no volume fraction gives 1 + 0.2 + 0.04 = 1.24.
  double numerator = 1.0;
  double denominator = 1.0;
  for (int32_t i = 1; i <= n; ++i)
    numerator += COMMON_SPECIES::KS(i) * c[i - 1] + COMMON_SPECIES::KS2(i) * c[i - 1] * c[i - 1];
  for (int32_t k = 1; k <= 6; ++k) {
    double sum = 0.0;
    // The power is taken per species before summing: terms 0.1 and 0.2 at k = 2 add 0.01 + 0.04 =
    // 0.05, not 0.3² = 0.09.
    for (int32_t i = 1; i <= n; ++i) sum += std::pow(VOLFRACMOLAR(i) * c[i - 1], k);
    denominator += COMMON_SPECIES::VFC(k) * sum;
  }
  return numerator / denominator;
}

// exp(EXPARG1·r² + EXPARG2) of component i at the run's solve radius.
double BoltzmannFactor(int32_t i, int32_t iRun) {
  // The radius is not an argument; the factor belongs to whatever SOLVERADIUS holds for the run at
  // the time of the call.
  const double r = NEWTONFUNCTION::SOLVERADIUS(iRun);
  return std::exp(NEWTONFUNCTION::HALFSIGMA(i, iRun) * r * r + NEWTONFUNCTION::LNBOLTZREF(i, iRun));
}

// Adapts FUNCNONIDEAL to the solver's argument order. No run index passes through here, which is
// why the run must already be the calling thread's CURRENTRUN. The object is built once and
// captures nothing, so threads can share it.
const NLEQ::NleqResidual& Residuals() {
  static const NLEQ::NleqResidual residuals = [](double* x, double* f, int32_t n, int32_t) {
    NEWTONFUNCTION::FUNCNONIDEAL(f, n, x);
  };
  return residuals;
}

// The Jacobian counterpart of Residuals(), under the same condition on CURRENTRUN; the solver's
// second argument is not passed on.
const NLEQ::NleqJacobian& Jacobian() {
  static const NLEQ::NleqJacobian jacobian = [](double* a, int32_t, const double* x, int32_t n) {
    NEWTONFUNCTION::JACOBIANNONIDEAL(a, n, x);
  };
  return jacobian;
}

// Records what the solve starts from: radius, tolerance and meniscus concentrations, all in one
// line.
void WriteRecordA(int32_t unit, int32_t iRun, int32_t n, double tau) {
  std::string record = brunvel::FortranWrite("(A,I0,A,I0,A,F9.6,A,ES16.9)", "CandNSolve iRun=", iRun, "=",
                                             COMMON_UNCLASSIFIED::CURRENTRUN,
                                             "  r = ", NEWTONFUNCTION::SOLVERADIUS(iRun), " xtol = ", tau);
  for (int32_t i = 1; i <= n; ++i) {
    record += brunvel::FortranWrite("(A,I0,A,ES20.13)", " concEq(", i, ") = ", EQUILIBRIUMSOLVERS::EQCONCOUT(i, iRun));
  }
  UNITTABLE::UnitWrite(unit, record);
}

// Writes the solver's counters and x, then one line per species. The f printed there is recomputed
// from the Boltzmann relation with the final nonI and GAMMAREF, not copied from the solver's
// residuals, so nonI must be filled before this is called.
void WriteRecordsBC(int32_t unit, int32_t iRun, int32_t n, const double* x, const double* nonI, int32_t iter,
                    int32_t termcd, int32_t nfcnt, int32_t njcnt) {
  std::string record =
      brunvel::FortranWrite("(A,I0,A,I0,A,I0,A,I0,A,I0,A,I0)", "iRun=", iRun, "=", COMMON_UNCLASSIFIED::CURRENTRUN,
                            "  iter = ", iter, " termcd = ", termcd, " nfcnt = ", nfcnt, " njcnt = ", njcnt);
  for (int32_t i = 1; i <= n; ++i) record += brunvel::FortranWrite("(A,I0,A,ES20.13)", " cR(", i, ") = ", x[i - 1]);
  UNITTABLE::UnitWrite(unit, record);
  for (int32_t i = 1; i <= n; ++i) {
    const double upsilon = EQUILIBRIUMRUNSIMULATE::GAMMAREF(i, iRun);
    const double f =
        EQUILIBRIUMSOLVERS::EQCONCOUT(i, iRun) * BoltzmannFactor(i, iRun) * std::exp(-nonI[i - 1]) * upsilon - x[i - 1];
    UNITTABLE::UnitWrite(
        unit, brunvel::FortranWrite("(5X,A,I0,A,ES16.9,1X,A,I0,A,ES16.9,1X,A,I0,A,ES20.13)", "nonI(", i,
                                    ") = ", nonI[i - 1], "upsilon(", i, ") = ", upsilon, "f(", i, ") = ", f));
  }
}

}  // namespace

// n must not exceed kMaxVariables: the local arrays and the thread's work arrays have that fixed
// size and nothing here checks it.
void CANDNSOLVE(const int32_t& iRun, double* x, const int32_t& n, double* nonI, int32_t& status) {
  const bool crossTerms = COMMON_SPECIES::DCONCDEPENDENTUSED(1) == COMMON_SPECIES::kDConcCrossTerms;
  double meniscus[kMaxVariables];
  for (int32_t i = 1; i <= n; ++i) meniscus[i - 1] = EQUILIBRIUMSOLVERS::EQCONCOUT(i, iRun);

  // Meniscus non-ideality.
  if (USEUPSILON == 0) {
    // A factor of 1 drops out of the relation, so where the exponent is zero EQCONCOUT stands for
    // c·exp(g) rather than for c itself.
    for (int32_t i = 1; i <= n; ++i) EQUILIBRIUMRUNSIMULATE::GAMMAREF(i, iRun) = 1.0;
  } else if (crossTerms) {
    const double ratio = CrossTermRatio(n, meniscus);
    // The cross-term ratio is a property of the whole mixture, so all species share one value.
    for (int32_t i = 1; i <= n; ++i) EQUILIBRIUMRUNSIMULATE::GAMMAREF(i, iRun) = ratio;
  } else {
    double lnGamma[kMaxVariables];
    SPECIESFROMCOMPONENTS(lnGamma, n, meniscus);
    // With exp(g) at the meniscus as the factor, x equal to the meniscus concentrations satisfies
    // the relation exactly where the exponent is zero.
    for (int32_t i = 1; i <= n; ++i) EQUILIBRIUMRUNSIMULATE::GAMMAREF(i, iRun) = std::exp(lnGamma[i - 1]);
  }

  SolverWork& w = ThreadWork();
  // The work area still holds the thread's previous solve, so the zero start and unit scales are
  // set again on each call.
  w.start.fill(0.0);
  w.scales.fill(1.0);
  int32_t outopt[2] = {0, 0};
  // Tracing is switched off first, so a logged point does not leave it on for the points solved
  // after it.
  NLEQ::NLEQTRACEUNIT = 0;

  // Residuals are concentrations: judged against the smallest meniscus value.
  double smallest = std::numeric_limits<double>::max();
  for (int32_t i = 0; i < n; ++i) {
    if (!std::isnan(meniscus[i])) smallest = std::min(smallest, meniscus[i]);
  }
  // A smallest meniscus value of 1e-5 gives τ = 1e-13; one of 1e-9 would give 1e-17 and is raised
  // to the floor of 1e-16, as is a value of zero.
  const double tau = std::max(1e-8 * smallest, 1e-16);

  const int32_t step = CANDNLOGSTEP(iRun);
  // The step is tested for being positive before the remainder is taken, which avoids a division
  // by zero. With a step of 50, points 1, 51 and 101 are logged.
  const bool logged = CLAVERIEINFO::DEBUGOUTPUTENABLED(kDebugOutput) != 0 && step > 0 && IRADCURRENT(iRun) % step == 1;
  const int32_t unit = UNITTABLE::DEBUGOUTPUTUNIT(kDebugOutput);
  if (logged) {
    NLEQ::NLEQTRACEUNIT = UNITTABLE::kGeneralLogUnit;
    // The trace request must be read here, because status is overwritten with the result further
    // down.
    outopt[0] = status;
    WriteRecordA(unit, iRun, n, tau);
  }

  int32_t itnlim = 500;
  int32_t jacflg = 1;
  // τ serves as both tolerances and is used again in the acceptance test after the solve, so the
  // three stay in step.
  double xtol = tau;
  double ftol = tau;
  double btol = -1.0;
  int32_t method = 0;
  int32_t global = 2;
  const int32_t scalingMode = 1;
  double stepmax = -1.0;
  double delta = -1.0;
  double sigma = -1.0;
  int32_t njcnt = 0;
  int32_t nfcnt = 0;
  int32_t termcd = 0;
  int32_t iter = 0;
  NLEQ::NLEQSOLVE(w.start.data(), n, w.scales.data(), itnlim, jacflg, xtol, ftol, btol, method, global, scalingMode,
                  stepmax, delta, sigma, w.work.data(), kWorkLength, w.condition.data(), w.conditionInt.data(),
                  w.qr.data(), kQrWorkLength, Jacobian(), Residuals(), outopt, x, w.residuals.data(), w.gradient.data(),
                  njcnt, nfcnt, termcd, iter);

  // A point counts as solved when the test passed, or when no better point
  // was found but every residual is within ten times the tolerance.
  double largest = 0.0;
  // std::max keeps its first argument when the second is NaN, so a NaN residual would not show in
  // largest; this flag catches it.
  bool finite = true;
  for (int32_t i = 0; i < n; ++i) {
    largest = std::max(largest, std::fabs(w.residuals[i]));
    finite = finite && std::isfinite(w.residuals[i]);
  }
  // With τ = 1e-13, code 3 and a largest residual of 8e-13 counts as solved, while 2e-12 leaves
  // status at 3. Codes 1 and 2 are accepted without looking at the residuals.
  const bool solved = termcd == 1 || termcd == 2 || (termcd == 3 && finite && largest <= 10.0 * tau);
  status = solved ? 0 : termcd;

  // Done whatever the status, so after a failed solve nonI belongs to the last x the solver
  // returned.
  if (crossTerms) {
    nonI[0] = CrossTermRatio(n, x);
  } else {
    SPECIESFROMCOMPONENTS(nonI, n, x);
  }
  if (logged) WriteRecordsBC(unit, iRun, n, x, nonI, iter, termcd, nfcnt, njcnt);
}

}  // namespace EQUILIBRIUMRUNSIMULATE
