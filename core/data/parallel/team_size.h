// How many threads a parallel region of the core asks for, so that a
// computation on a busy desktop does not split its work among threads that
// have no processor to run on: with a static schedule the region would wait
// for the slowest of them.
#pragma once

#include <cstdint>

namespace brunvel {

// The processors that other programs leave free now: the machine's
// processors less the tasks the kernel counts as running, the calling thread
// not counted; at least 1. Read from /proc/loadavg at most every 50 ms; all
// processors when it cannot be read.
int32_t FreeProcessors();

// Set (to any value) in the environment by the program's start-up where the
// user set none of the OpenMP runtime's own variables: the core's teams then
// keep to the free processors.
inline constexpr const char* kFreeProcessorTeams = "BRUNVEL_FREE_PROCESSOR_TEAMS";

// The team of a parallel region started by the calling thread: 1 inside an
// active parallel region (its team holds the processors already); else the
// runtime's thread count, limited to the free processors when
// kFreeProcessorTeams is set.
int32_t TeamSize();

}  // namespace brunvel
