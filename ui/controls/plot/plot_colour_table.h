// The colours and line styles shared by the curve legends of the dc/dt screen
// and the preprocessor and by the circles of the selection grids: curve or
// item i takes entry i mod 10. Every entry is black with a solid line.
#pragma once

#include <array>
#include <cstdint>

#include "ui/controls/colour_ref.h"

namespace brunvel {

struct PlotColourEntries {
  static constexpr int kEntries = 10;
  std::array<COLORREF, kEntries> colours{};
  std::array<int32_t, kEntries> lineStyles{};  // 0 solid
};

inline constexpr PlotColourEntries PlotColourTable{};

}  // namespace brunvel
