// Numerical integration of the reaction extents of one radial point over one
// interval with SEULEX, DOP853 or the Bulirsch-Stoer driver, shared by the
// serial and the parallel kinetics steps. Work arrays are per thread, on the
// heap; nothing is allocated per point.
#pragma once

#include <cstdint>
#include <string>

#include "core/kinetics/kinetic_step.h"

namespace KINETICSTEPMODULE {

inline constexpr int32_t kMethodAnalytic = 1;
inline constexpr int32_t kMethodBulirschStoer = 2;
inline constexpr int32_t kMethodNewtonRaphson = 3;
inline constexpr int32_t kMethodSeulex = 4;
inline constexpr int32_t kMethodDop853 = 5;

inline constexpr int32_t kIntegratorMessageLength = 80;

struct PointIntegration {
  int32_t code = 0;          // 0 success; 1..3 the error class
  int32_t accepted = 0;      // accepted and rejected steps of the integrator
  int32_t rejected = 0;
  bool stiff = false;        // DOP853 found the problem stiff: the point is to be done again
  char message[kIntegratorMessageLength];  // the Bulirsch-Stoer driver's message; blank otherwise
};

// Integrates dξ/dt = r(c0 + S·ξ) from 0 to dt: ξ (NRXNS values) starts at 0
// and returns the extents reached, also after a failure. method 4 SEULEX,
// 5 DOP853 (with its stiffness test after every step), any other ODEINT with
// BSSTEP restarted for the point. abcd selects the hand-coded two-reaction
// routines. tag and radialIndex are handed to the callbacks. dt = 0 leaves ξ
// at 0 without calling an integrator.
PointIntegration IntegratePoint(int32_t method, double dt, double* c0, double* xi, int32_t tag, int32_t radialIndex,
                                bool abcd, const KineticIntegratorLimits* limits);

// "Kinetic integrator error" with the class, the message (all 80 characters,
// or without trailing blanks when trimmed) and the error totals of the
// reaction calculator (Eq) and the run simulation (Cl).
std::string IntegratorErrorText(const PointIntegration& result, bool trimMessage);
// "ODEInt" with the call count, the step (exponent form, or general format
// when general) and the accepted and rejected steps.
std::string IntegratorProgressText(int64_t callCount, double dt, const PointIntegration& result, bool general);

}  // namespace KINETICSTEPMODULE
