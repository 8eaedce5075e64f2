// The preprocessor plot's point style: -4..4 draw points (hollow circles
// growing with a positive style, filled ones with a negative one, 0 a pixel),
// 96..104 draw lines and remember the point style 100 below.
#pragma once

#include <optional>

namespace brunvel {

// The plot window's marker type of a style (29 a connected line).
int MarkerOfPointStyle(int style);
// The style one spin step up (+1) or down (-1); nullopt when it leaves both ranges.
std::optional<int> PointStyleStep(int style, int step);
// Points become lines and back; nullopt for a style outside both ranges.
std::optional<int> PointStyleToggle(int style);

}  // namespace brunvel
