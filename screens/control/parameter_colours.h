// The colours of the control screen's boxes: the fixed colours of the legend,
// hint and species-name boxes, and a parameter box's colours from its state
// (derived, held or fitted; red text for a value taken from a fit's best
// values). Colours are 0x00BBGGRR words.
#pragma once

#include <cstdint>
#include <optional>

namespace brunvel {

struct BoxColours {
  int32_t background = 0;
  bool redText = false;
};

// A kinetic-constant or molecular-parameter box.
BoxColours ParameterBoxColours(bool derived, bool held, bool fromFit);

// The fixed background of the screen's other coloured controls: the legend
// boxes "Fit" (1236) and "Constant" (1237), the hints (1170, 1171) and the
// species names (1375-1381); none for any other control.
std::optional<int32_t> FixedBoxBackground(int controlId);

}  // namespace brunvel
