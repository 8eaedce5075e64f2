// What the kinetic calculator's plot on the fit screen reads of the reaction
// calculator: its time course and the legend entries of its curves, both
// handed out together by the calculator's export entry. The calculator fills
// them on the fit thread; the interface reads its own copy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/data/values/core_capacities.h"

namespace brunvel {

// One legend entry of a calculator curve, drawn at (x, y) from the plot's
// origin; identifier is the curve number. penStyle -1 draws no line sample.
struct CalcLegendEntry {
  std::u16string text;  // at most 31 characters
  int32_t font = 0;
  int32_t textColour = 0;         // 0x00BBGGRR
  int32_t backColour = 0xFFFFFF;  // 0x00BBGGRR
  int32_t alignment = 17;
  int32_t x = 10;
  int32_t y = 10;
  int32_t identifier = -1;
  int32_t sampleOffset = 0;
  int32_t penStyle = -1;
  int32_t colour = 0;
  int32_t sampleLength = 0;
};

// Sizes and addresses of the time course: `points` times and, species after
// species, `points` concentrations each (time index running fastest), with
// the `legendCount` legend entries of its curves.
struct ConcTimeCourseView {
  int32_t points = 0;
  int32_t species = 0;
  const double* times = nullptr;
  const double* values = nullptr;
  int32_t legendCount = 0;
  const CalcLegendEntry* legends = nullptr;
};

}  // namespace brunvel

namespace KINETICPLOT {

struct KineticPlotDataRecords {
  // The reaction calculator's export of its time course and legends; installed
  // by the calculator. While it is empty the kinetic plot has no curves.
  std::function<brunvel::ConcTimeCourseView()> CONCTIMECOURSEEXPORT;
};
inline KineticPlotDataRecords theKineticPlotDataRecords;
// No job resets it: a hook the kinetic plot window installs, not a value of a job.
// The module's names, each a field of theKineticPlotDataRecords.
inline auto& CONCTIMECOURSEEXPORT = theKineticPlotDataRecords.CONCTIMECOURSEEXPORT;

}  // namespace KINETICPLOT
