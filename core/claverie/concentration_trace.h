// The hourly concentration trace of a velocity run (debug output 21): the
// concentration of every species at the debug radii, sent to the trace sink.
#pragma once

#include <cstdint>
#include <string_view>

namespace CLAVSIM_SUBS {

// The debug output that switches the trace.
inline constexpr int32_t kConcentrationTraceOutput = 21;

// When the calling thread's simulated time is a whole number of hours: a
// title naming label, then for each debug radius of the grid the
// concentrations up to the highest species present there and their total.
void SHOWCONCSATTIME(const int32_t& run, std::string_view label);

}  // namespace CLAVSIM_SUBS
