// The 36-byte centrifuge parameters of one scan, in the layout cell data and
// scan files store them; the core reads them from text scan files and hands
// them over with the scans of a simulated run.
#pragma once

#include <cstdint>

namespace brunvel {

struct CentrifugeParams {
  int32_t speedRpm = 0;
  int32_t speedRpmNominal = 0;
  int32_t elapsedSec = 0;
  float tempDegC = 0.0f;
  float w2t = 0.0f;  // integral of omega squared over time
  float waveLengthNm = 0.0f;
  int16_t waveLengthNum = 0;
  int16_t scanNum = 0;  // the user's scan number
  int16_t nPoints = 0;
  int16_t iYMin = 0;
  int16_t iYMax = 0;
  int16_t unused = 0;
};
static_assert(sizeof(CentrifugeParams) == 36, "stored layout");

}  // namespace brunvel
