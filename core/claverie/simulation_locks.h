// The named locks under which the run simulations write their multi-line
// listings, so that the blocks of runs simulated at once never mix.
#pragma once

#include <mutex>

namespace CLAVSIM_SUBS {

// Lock A: the header of the velocity simulation's signal-by-species listing
// and the equilibrium simulator's start table.
inline std::mutex& SimulationLockA() {
  static std::mutex lock;
  return lock;
}

// Lock B: the velocity simulation's signal-by-species listing at a run's end.
inline std::mutex& SimulationLockB() {
  static std::mutex lock;
  return lock;
}

// Lock C: the velocity simulation's matrix dump, shared with the
// concentration listing.
inline std::mutex& SimulationLockC() {
  static std::mutex lock;
  return lock;
}

}  // namespace CLAVSIM_SUBS
