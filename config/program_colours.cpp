// The colour tables of the interface.
#include "config/program_colours.h"

#include <algorithm>
#include <iterator>

#include "config/preference_set.h"

namespace brunvel {

namespace {

constexpr int32_t kScreenColours[6] = {RgbColour(160, 192, 255), RgbColour(224, 224, 224), RgbColour(255, 255, 192),
                                       RgbColour(224, 255, 224), RgbColour(201, 151, 75),  RgbColour(199, 182, 134)};

constexpr int32_t kPaleColours[16] = {
    RgbColour(255, 128, 128), RgbColour(0, 255, 0),     RgbColour(160, 160, 255), RgbColour(255, 255, 0),
    RgbColour(255, 192, 0),   RgbColour(0, 255, 255),   RgbColour(255, 160, 160), RgbColour(64, 255, 64),
    RgbColour(192, 192, 255), RgbColour(216, 216, 0),   RgbColour(255, 216, 32),  RgbColour(64, 255, 255),
    RgbColour(255, 192, 192), RgbColour(128, 255, 128), RgbColour(216, 216, 255), RgbColour(192, 192, 0)};

constexpr int32_t kSeriesColours[20] = {
    RgbColour(255, 0, 0),   RgbColour(0, 255, 0),   RgbColour(0, 0, 255),   RgbColour(255, 128, 0),
    RgbColour(255, 0, 255), RgbColour(0, 255, 255), RgbColour(0, 0, 0),     RgbColour(75, 0, 130),
    RgbColour(255, 0, 128), RgbColour(128, 255, 0), RgbColour(128, 0, 255), RgbColour(0, 128, 255),
    RgbColour(128, 0, 0),   RgbColour(0, 128, 0),   RgbColour(0, 0, 128),   RgbColour(128, 128, 0),
    RgbColour(0, 128, 128), RgbColour(128, 0, 128), RgbColour(0, 128, 255), RgbColour(0, 128, 255)};

}  // namespace

void ColoursInit(PreferenceValues& values, int32_t buttonFace) {
  std::copy(std::begin(kScreenColours), std::end(kScreenColours), values.panelColours);
  values.singleColours[0] = RgbColour(255, 0, 0);
  values.singleColours[1] = RgbColour(255, 85, 85);
  values.singleColours[2] = buttonFace;
  values.singleColours[3] = RgbColour(255, 213, 255);
  std::copy(std::begin(kPaleColours), std::end(kPaleColours), values.paletteColours);
  std::copy(std::begin(kSeriesColours), std::end(kSeriesColours), values.plotColours);
}

}  // namespace brunvel
