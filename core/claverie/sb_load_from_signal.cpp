// The loading works in g/L, so the species constants and the Jacobian terms
// are the mass-unit ones (SPECIESKMASS, QPSPECIESKMASS, JTERMKMASS).
#include "core/claverie/sb_load_from_signal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/chemistry/equilibrium_slot.h"
#include "core/chemistry/equilibrium_tables.h"
#include "core/chemistry/stoichiometry_transforms.h"
#include "core/data/numerics/fraction.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/data/text/fortran_format.h"
#include "core/nleq/nleq_solve.h"

namespace CLAVSIM_SUBS {

namespace {

using brunvel::kMaxComponents;
using brunvel::kMaxSpecies;
using EQUILIBRIUMSOLVERS::JTERMQ;
using EQUILIBRIUMSOLVERS::JTERMQINT;

// Work space for the largest model; NLEQSOLVE is told this length, whatever the run's own
// component count.
constexpr int32_t kWorkLength = kMaxComponents * (2 * kMaxComponents + 9);
constexpr int32_t kQrWorkLength = 1000;
constexpr double kTinyTolerance = 1e-16;
constexpr int32_t kWarningLine = 4;

std::string E23(double v) { return brunvel::FortranWrite("(E23.16)", v); }

// Species concentrations from the component concentrations x.
void SpeciesFromComponents(const double* x, double* c) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  std::fill(c, c + n, 0.0);
  for (int32_t k = 1; k <= COMMON_SPECIES::NCOMPONENTS; ++k) c[COMMON_SPECIES::COMPONENTISSPECIES(k) - 1] = x[k - 1];
  EQUILIBRIUMSOLVERS::COMPONENTTOTALSQ(EQUILIBRIUMSOLVERS::SPECIESKMASS.data(),
                                       EQUILIBRIUMSOLVERS::QPSPECIESKMASS.data(), c);
}

// The small integer powers are computed directly; any other code falls through to the exact
// fraction, so code and exact must describe the same exponent.
double Power(double v, int32_t code, const FRACTION& exact) {
  switch (code) {
    case 0: return 1.0;
    case 1: return v;
    case 2: return v * v;
    case -1: return 1.0 / v;
    case -2: return 1.0 / (v * v);
    default: return FRACTION_POWER_REAL8(v, exact);
  }
}

struct SolveWork {
  std::array<double, kMaxComponents> scales{};
  std::array<double, kWorkLength> work{};
  std::array<double, kQrWorkLength> qr{};
  std::array<double, 3 * kMaxComponents> condition{};
  std::array<int32_t, kMaxComponents> conditionInt{};
  std::array<double, kMaxComponents> xp{}, fp{}, gp{};
};

// Solves one grid point for its component concentrations. It starts from LOADSOLVEX, leaves the
// solution in w.xp and puts it back into LOADSOLVEX as the next point's start, which suits a
// signal that changes little between neighbours. Points therefore have to be solved in grid order,
// one at a time for each load.
void PointSolve(SbLoadState& load, int32_t run, int32_t i, SolveWork& w, double tol) {
  const int32_t n = COMMON_SPECIES::NCOMPONENTS;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  std::string before = "ConcInitFromScan1: iRun=" + std::to_string(run) + " iRad=" + std::to_string(i) +
                       " xtol=" + E23(tol) + " tinyValue=" + E23(kTinyTolerance);
  for (int32_t j = 1; j <= nSpecies; ++j)
    before += " concEq(" + std::to_string(j) + ")=" + E23(EQUILIBRIUMSOLVERS::EQCONCOUT(j, run));
  brunvel::CoreTrace(before);

  // The work space is shared by all points, so the scales are set anew for each solve.
  w.scales.fill(1.0);
  int32_t itnlim = 500, jacflg = 1, method = 0, global = 2;
  const int32_t scalingMode = 1;
  double xtol = tol, ftol = tol, btol = -1.0, stepmax = -1.0, delta = -1.0, sigma = -1.0;
  int32_t outopt[2] = {0, 0};
  int32_t njcnt = 0, nfcnt = 0, termcd = 0, iter = 0;
  const NLEQ::NleqResidual residual = [&load](double* x, double* f, int32_t m, int32_t flag) {
    SBLOAD_RESIDUALS(load, x, f, m, flag);
  };
  const NLEQ::NleqJacobian jacobian = [&load](double* J, int32_t ldJ, const double* x, int32_t m) {
    SBLOAD_JACOBIAN(load, J, ldJ, x, m);
  };
  NLEQ::NLEQSOLVE(load.LOADSOLVEX.data(), n, w.scales.data(), itnlim, jacflg, xtol, ftol, btol, method, global,
                  scalingMode, stepmax, delta, sigma, w.work.data(), kWorkLength, w.condition.data(),
                  w.conditionInt.data(), w.qr.data(), kQrWorkLength, jacobian, residual, outopt, w.xp.data(),
                  w.fp.data(), w.gp.data(), njcnt, nfcnt, termcd, iter);

  std::string after = "ConcInitFromScan1: iRad=" + std::to_string(i) + " njcnt=" + std::to_string(njcnt) +
                      " nfcnt=" + std::to_string(nfcnt) + " termcd=" + std::to_string(termcd);
  double largest = 0.0;
  bool finite = true;
  for (int32_t k = 1; k <= n; ++k) {
    const std::string index = std::to_string(k);
    after += " xp(" + index + ")=" + E23(w.xp[k - 1]) + " fp(" + index + ")=" + E23(w.fp[k - 1]) + " gp(" + index +
             ")=" + E23(w.gp[k - 1]);
    largest = std::max(largest, std::fabs(w.fp[k - 1]));
    // Kept apart from the maximum because std::max(largest, NaN) returns largest, which would hide
    // a residual that is not a number.
    finite = finite && std::isfinite(w.fp[k - 1]);
  }
  brunvel::CoreTrace(after);
  std::copy(w.xp.begin(), w.xp.begin() + n, load.LOADSOLVEX.begin());
  // Code 3 counts as converged only when the residuals themselves are small: with tol = 1e-9 a
  // largest residual of 5e-9 passes and 2e-8 does not. A point that fails is counted, yet its
  // values are still used.
  const bool converged = termcd == 1 || termcd == 2 || (termcd == 3 && finite && largest <= 10.0 * tol);
  if (!converged) ++load.unconverged;
}

}  // namespace

// The derivative of species i by component k is the tabulated factor times powers of
// concentrations: a factor of 4 and one exponent 1 on a component at 0.5 give 2. Only component
// concentrations are filled in, so the exponents have to refer to component species.
double SPECIESCONCDERIV(int32_t i, int32_t k, const double* x) {
  double c[kMaxSpecies];
  const int32_t n = COMMON_SPECIES::NSPECIES;
  std::fill(c, c + n, 0.0);
  for (int32_t m = 1; m <= COMMON_SPECIES::NCOMPONENTS; ++m) c[COMMON_SPECIES::COMPONENTISSPECIES(m) - 1] = x[m - 1];
  double t = EQUILIBRIUMSOLVERS::JTERMKMASS(i, k);
  for (int32_t s = 1; s <= n; ++s) {
    if (JTERMQINT(i, k, s) != 0) t *= Power(c[s - 1], JTERMQINT(i, k, s), JTERMQ(i, k, s));
  }
  return t;
}

// Equation 1 asks that the species' summed signal equal the measured one; equation k asks that
// component k be its ratio times component 1. With ratio 0.5 and x = (2, 1), f(2) = 0.5·2 − 1 = 0.
// SBLOAD_JACOBIAN holds the derivatives of these same equations, so the two must change together.
void SBLOAD_RESIDUALS(const SbLoadState& load, const double* x, double* f, int32_t n, int32_t flag) {
  // A positive flag asks for no residuals; f stays as it is.
  if (flag > 0) return;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  double c[kMaxSpecies];
  SpeciesFromComponents(x, c);
  double signal = 0.0;
  for (int32_t j = 1; j <= nSpecies; ++j) signal += load.LOADEXTCOEFF[static_cast<size_t>(j - 1)] * c[j - 1];
  f[0] = signal - load.LOADSIGNAL;
  for (int32_t k = 2; k <= n; ++k) f[k - 1] = RUNINFO::SBFRACTION(k, load.LOADRUN) * x[0] - x[k - 1];
  // Points with zero signal are left out of the trace.
  if (load.LOADSIGNAL != 0.0 || std::isnan(load.LOADSIGNAL)) {
    std::string line = "fVec: signal=" + E23(load.LOADSIGNAL) + " f(1)=" + E23(f[0]);
    for (int32_t j = 1; j <= nSpecies; ++j) {
      const std::string index = std::to_string(j);
      line += " extCoeffSpecies(" + index + ")=" + E23(load.LOADEXTCOEFF[static_cast<size_t>(j - 1)]) + " c(" +
              index + ")=" + E23(c[j - 1]);
    }
    brunvel::CoreTrace(line);
  }
}

void SBLOAD_JACOBIAN(const SbLoadState& load, double* J, int32_t ldJ, const double* x, int32_t n) {
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  auto at = [&](int32_t row, int32_t col) -> double& { return J[static_cast<size_t>(col - 1) * ldJ + (row - 1)]; };
  for (int32_t k = 1; k <= n; ++k) {
    // A component's own species changes one for one with it, which gives its coefficient directly;
    // the loop adds the species formed from components, marked by component number 0.
    double entry = load.LOADEXTCOEFF[static_cast<size_t>(COMMON_SPECIES::COMPONENTISSPECIES(k) - 1)];
    for (int32_t i = 1; i <= nSpecies; ++i) {
      if (COMMON_SPECIES::COMPONENTOFSPECIES(i) == 0)
        entry += load.LOADEXTCOEFF[static_cast<size_t>(i - 1)] * SPECIESCONCDERIV(i, k, x);
    }
    at(1, k) = entry;
  }
  for (int32_t k = 2; k <= n; ++k) {
    for (int32_t col = 1; col <= n; ++col) at(k, col) = 0.0;
    // For two components with ratio 0.5, row 2 reads (0.5, −1). The zeros are written first, as
    // the matrix is not assumed to be clear.
    at(k, 1) = RUNINFO::SBFRACTION(k, load.LOADRUN);
    at(k, k) = -1.0;
  }
}

// On entry column 1 of C holds the signal, on return the columns hold concentrations. The reacting
// case takes its ratios from SBFRACTION of LOADRUN and not from the argument, so the caller must
// set LOADRUN to the run and pass that run's ratios.
void ConcInitFromScan1(SbLoadState& load, const int32_t& run, double* C, int32_t ldc, const double* ratio) {
  const int32_t points = CLAVERIEINFO::NRADII;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  const int32_t n = COMMON_SPECIES::NCOMPONENTS;
  auto at = [&](int32_t i, int32_t j) -> double& { return C[static_cast<size_t>(j - 1) * ldc + (i - 1)]; };
  const auto& E = load.LOADEXTCOEFF;
  load.unconverged = 0;
  if (nSpecies == 1) {
    for (int32_t i = 1; i <= points; ++i) at(i, 1) /= E[0];
    return;
  }
  if (KINETICS::NRXNS == 0) {
    double d = 0.0;
    // Without reactions the split has a closed form. With ratios 1 and 0.5 and coefficients 2 and
    // 4, d = 1·2 + 0.5·4 = 4, so a signal of 0.8 gives 0.2 and 0.1, and 0.2·2 + 0.1·4 is 0.8
    // again.
    for (int32_t k = 1; k <= n; ++k) d += ratio[k - 1] * E[static_cast<size_t>(COMMON_SPECIES::COMPONENTISSPECIES(k) - 1)];
    for (int32_t i = 1; i <= points; ++i) {
      // Read before the inner loop, which may overwrite column 1 with a concentration.
      const double signal = at(i, 1);
      for (int32_t k = 1; k <= n; ++k) at(i, COMMON_SPECIES::COMPONENTISSPECIES(k)) = ratio[k - 1] * signal / d;
    }
    return;
  }
  // The meniscus values of the run's last equilibrium set the scale of the tolerance.
  double smallest = std::numeric_limits<double>::infinity();
  for (int32_t j = 1; j <= nSpecies; ++j) {
    const double v = EQUILIBRIUMSOLVERS::EQCONCOUT(j, run);
    if (v < smallest) smallest = v;
  }
  // A smallest value of 2e-5 gives a tolerance of 2e-11; the floor keeps it above 0 when a species
  // is absent.
  const double tol = std::max(1e-6 * smallest, kTinyTolerance);
  load.LOADSOLVEX.fill(0.0);
  SolveWork w;
  double c[kMaxSpecies];
  for (int32_t i = 1; i <= points; ++i) {
    // Each row's signal is read before its results replace it at the end of the round, so the
    // conversion can work in place.
    load.LOADSIGNAL = at(i, 1);
    PointSolve(load, run, i, w, tol);
    for (int32_t j = 1; j <= nSpecies; ++j) c[j - 1] = at(i, j);
    for (int32_t k = 1; k <= n; ++k) c[COMMON_SPECIES::COMPONENTISSPECIES(k) - 1] = w.xp[k - 1];
    EQUILIBRIUMSOLVERS::COMPONENTTOTALSQ(EQUILIBRIUMSOLVERS::SPECIESKMASS.data(),
                                         EQUILIBRIUMSOLVERS::QPSPECIESKMASS.data(), c);
    for (int32_t j = 1; j <= nSpecies; ++j) at(i, j) = c[j - 1];
  }
  // One status line with the total replaces a warning for each point; the loading itself goes on.
  if (load.unconverged > 0) {
    FITSTATUS::FITSTATUSLINE(kWarningLine,
                             "Synthetic-boundary loading of run " + std::to_string(run) + ": the solve did not converge at " +
                                 std::to_string(load.unconverged) + " of " + std::to_string(points) + " points",
                             false);
  }
}

}  // namespace CLAVSIM_SUBS
