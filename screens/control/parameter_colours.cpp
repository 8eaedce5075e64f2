// Box colours of the control screen by control and by parameter state.
#include "screens/control/parameter_colours.h"

#include "config/program_colours.h"

namespace brunvel {

namespace {

// Picks background colours from a parameter's state or a control's id; the legend boxes use the
// same held and fitted constants as the parameter boxes, so the two stay alike.
constexpr int32_t kDerivedColour = RgbColour(255, 255, 192);
constexpr int32_t kHeldColour = RgbColour(160, 192, 255);
constexpr int32_t kFittedColour = RgbColour(224, 224, 224);

}  // namespace

BoxColours ParameterBoxColours(bool derived, bool held, bool fromFit) {
  // Derived outranks held, and it suppresses the red text even when fromFit is set.
  if (derived) return {kDerivedColour, false};
  return {held ? kHeldColour : kFittedColour, fromFit};
}

std::optional<int32_t> FixedBoxBackground(int controlId) {
  if (controlId == 1236) return kFittedColour;
  if (controlId == 1237) return kHeldColour;
  if (controlId == 1170 || controlId == 1171) return kNoticeBackColour;
  if (controlId >= 1375 && controlId <= 1381) return RgbColour(201, 151, 75);
  return std::nullopt;
}

}  // namespace brunvel
