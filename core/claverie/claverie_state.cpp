// The per-thread state of the velocity-run simulation.
#include "core/claverie/claverie_state.h"

#include <memory>

namespace brunvel {

ClaverieState& ClaverieThreadState() {
  thread_local std::unique_ptr<ClaverieState> state = std::make_unique<ClaverieState>();
  return *state;
}

}  // namespace brunvel
