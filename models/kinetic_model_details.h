// The analysis of a kinetic model with intermediates: the combinations of
// reactions in which the intermediates cancel (the Horiuti matrix), the
// overall reactions they give, and the relations between equilibrium
// constants that become the model's kinetic constraints. The editor shows the
// details lines and the constraint lines this builds.
#pragma once

#include <string>
#include <vector>

#include "models/model_record.h"

namespace brunvel {

struct KineticModelDetailsText {
  std::vector<std::string> details;      // every step (show mode only)
  std::vector<std::string> constraints;  // display lines of the constraints box
  bool analysed = false;                 // false: no intermediates, or no Horiuti rows
};

// pageReactionCount: the reaction count the page shows (wider columns above 9).
// The model's constraints are replaced when a Horiuti section is found.
KineticModelDetailsText KineticModelDetails(ModelRecord& record, bool show, int pageReactionCount);

}  // namespace brunvel
