// Trace output of the kinetic integrator: the switches and the ODE detail
// file (unit 10, opened by the fit's model report) that ODEINT, BSSTEP and
// MMID write their records to.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/services/record_families.h"

namespace ODE_INTEGRATORS {

// The kinetic integrator's trace of the fit in progress.
struct OdeTraceSwitches {
  // Trace switch (0 = off); the fit's model report sets it from developer
  // option 005 before the kinetics of a fit run.
  int32_t ODEDEBUG = 0;
  // Detail switch of the step routines; ODEINT copies ODEDEBUG into it at every
  // call, on every thread.
  std::atomic<int32_t> ODEDETAIL{0};
  // Species of the active model: the number of RPAR values in trace records.
  // Each fit's model set-up sets it with the trace switch.
  int32_t NSPECIESACTIVE = 0;
};
inline constinit OdeTraceSwitches theOdeTraceSwitches{};
inline const bool theOdeTraceSwitchesJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theOdeTraceSwitches); });
inline auto& ODEDEBUG = theOdeTraceSwitches.ODEDEBUG;
inline auto& ODEDETAIL = theOdeTraceSwitches.ODEDETAIL;
inline auto& NSPECIESACTIVE = theOdeTraceSwitches.NSPECIESACTIVE;

inline constexpr int32_t kOdeDetailUnit = 10;

}  // namespace ODE_INTEGRATORS

namespace brunvel {

// A real in scientific notation (one digit before the point) with `decimals`
// digits after it, right-aligned in `width` characters.
std::string TraceReal(double value, int width, int decimals);
// The n values of v, each as TraceReal followed by `separator`.
std::string TraceVector(const double* v, int32_t n, int width, int decimals, std::string_view separator = "");
// Writes one record (lines joined by '\n') whole to the ODE detail file.
void WriteOdeDetail(std::string_view record);

}  // namespace brunvel
