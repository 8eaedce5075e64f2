// One radial point's reaction extents integrated over one interval.
#include "core/kinetics/kinetic_point.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/data/records/kinetics_records.h"
#include "core/data/text/fortran_format.h"
#include "core/kinetics/kinetic_status.h"
#include "core/kinetics/kinetic_rates.h"
#include "core/ode/bulirsch_stoer.h"
#include "core/ode/dop853.h"
#include "core/ode/odeint.h"
#include "core/ode/seulex.h"

namespace KINETICSTEPMODULE {

namespace {

// The reaction extents of one radial point are integrated from zero over the interval dt, with the
// starting concentrations handed through to the rate routines. SEULEX and DOP853 share a work area
// kept per thread; any other method runs ODEINT with Bulirsch-Stoer steps. All three outcomes are
// brought into one PointIntegration with step counts, an error code and a stiffness mark. The two
// text functions turn that result into the error and progress messages.
inline constexpr int32_t kWorkLength = 28758;
inline constexpr int32_t kIWorkLength = 317;
inline constexpr int32_t kOptionEntries = 20;

struct IntegratorWork {
  std::vector<double> work = std::vector<double>(kWorkLength);
  std::vector<int32_t> iWork = std::vector<int32_t>(kIWorkLength);

  // Zero in these entries makes the integrators use their defaults. Without the reset, options set
  // for DOP853 and the counts of the last call would be read as options by the next one.
  void Defaults() {
    std::fill_n(work.begin(), kOptionEntries, 0.0);
    std::fill_n(iWork.begin(), kOptionEntries, 0);
  }
};

// The area is allocated on a thread's first call and reused until the thread ends, so the
// reference must stay on the thread that asked for it.
IntegratorWork& WorkOfThisThread() {
  thread_local std::unique_ptr<IntegratorWork> work = std::make_unique<IntegratorWork>();
  return *work;
}

}  // namespace

PointIntegration IntegratePoint(int32_t method, double dt, double* c0, double* xi, int32_t tag, int32_t radialIndex,
                                bool abcd, const KineticIntegratorLimits* limits) {
  PointIntegration result;
  // The message is a fixed field padded with blanks, and IntegratorErrorText reads its full
  // length.
  std::fill_n(result.message, kIntegratorMessageLength, ' ');
  int32_t N = KINETICS::NRXNS;
  std::fill_n(xi, N, 0.0);
  if (dt == 0.0) return result;
  int32_t ipar[2] = {tag, radialIndex};
  const double rtol = KINETICS::AKIN.KINTACCURACY;
  // Extents start at zero, where a relative tolerance alone allows no error at all. With rtol 1e-6
  // this floor is 1e-18, so control stays practically relative.
  const double atol = 1e-12 * rtol;
  const int32_t scalarTolerances = 0;
  const int32_t noOutput = 0;
  const brunvel::FcnRoutine fcn = abcd ? ABCDFCN : KINFCN;
  if (method == kMethodSeulex || method == kMethodDop853) {
    IntegratorWork& w = WorkOfThisThread();
    w.Defaults();
    double x = 0.0;
    int32_t idid = 0;
    if (method == kMethodSeulex) {
      double h = dt;
      const int32_t autonomous = 0;
      const int32_t analyticJacobian = 1;
      int32_t mlJac = N;
      int32_t muJac = N;
      const int32_t identityMass = 0;
      ODE_INTEGRATORS::SEULEX(N, fcn, autonomous, x, xi, dt, h, &rtol, &atol, scalarTolerances,
                              abcd ? ABCDJAC : KINJAC, analyticJacobian, mlJac, muJac, nullptr, identityMass, N, N,
                              KINSOLOUT, noOutput, w.work.data(), kWorkLength, w.iWork.data(), kIWorkLength, c0, ipar,
                              idid);
      // The counters have fixed places in the work array, counted from 0 here, and they differ
      // between the two integrators.
      result.accepted = w.iWork[16];
      result.rejected = w.iWork[17];
    } else {
      w.iWork[2] = -1;  // no messages
      w.iWork[3] = 1;   // stiffness test after every step
      ODE_INTEGRATORS::DOP853(N, fcn, x, xi, dt, &rtol, &atol, scalarTolerances, nullptr, noOutput, w.work.data(),
                              kWorkLength, w.iWork.data(), kIWorkLength, c0, ipar, idid);
      result.accepted = w.iWork[18];
      result.rejected = w.iWork[19];
      // DOP853 gave up because the problem looks stiff. The extents reached are of no use; the
      // caller repeats the interval with SEULEX, and the next call clears xi first.
      if (idid == -4) {
        result.stiff = true;
        return result;
      }
    }
    result.code = idid == 1 ? 0 : 2;
    return result;
  }
  // The step routine keeps state between calls on the same thread. A negative value matches no
  // real tolerance, so nothing from the previous point is taken over.
  ODE_INTEGRATORS::BsStepStateOfThisThread().LASTTOL = -1.0;
  const double hMin = limits != nullptr ? limits->minStep : KINETICS::AKIN.MINKINTSTEP;
  const int64_t maxSteps = limits != nullptr ? limits->maxSteps : KINETICS::AKIN.MAXKINTSTEPS;
  int32_t status = 0;
  ODE_INTEGRATORS::ODEINT(xi, N, 0.0, dt, ipar, c0, rtol, dt, hMin, result.accepted, result.rejected,
                          abcd ? ABCDDERIVS : KINDERIVS, ODE_INTEGRATORS::BSSTEP, maxSteps, status, result.message,
                          kIntegratorMessageLength);
  // Codes 0 to 3 pass through, and any other status becomes 2, so 7 and -1 are both reported as 2.
  result.code = status >= 1 && status <= 3 ? status : (status == 0 ? 0 : 2);
  return result;
}

std::string IntegratorErrorText(const PointIntegration& result, bool trimMessage) {
  std::string_view message(result.message, kIntegratorMessageLength);
  // For an all-blank message the search returns npos, and adding 1 wraps to 0, which leaves an
  // empty text.
  if (trimMessage) message = message.substr(0, message.find_last_not_of(' ') + 1);
  return "Kinetic integrator error" + IntegerText(result.code, 2) + " " + std::string(message) +
         "  Total errors: Eq " + std::to_string(KineticErrorCountOf(1, 1)) + "," +
         std::to_string(KineticErrorCountOf(2, 1)) + "     Cl " + std::to_string(KineticErrorCountOf(1, 2)) + "," +
         std::to_string(KineticErrorCountOf(2, 2));
}

std::string IntegratorProgressText(int64_t callCount, double dt, const PointIntegration& result, bool general) {
  std::string step = brunvel::FortranWrite(general ? "(G13.6)" : "(E13.6)", dt);
  // In the general format's exponent form one digit stands before the point.
  if (general && step.find('E') != std::string::npos) step = brunvel::FortranWrite("(ES13.5)", dt);
  return "ODEInt" + IntegerText(callCount, 12) + ": step=" + step + " steps (G/B)=" + std::to_string(result.accepted) +
         "/" + std::to_string(result.rejected);
}

}  // namespace KINETICSTEPMODULE
