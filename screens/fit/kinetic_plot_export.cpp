// The reaction calculator's time course as the kinetic plot reads it.
#include "screens/fit/kinetic_plot_export.h"

#include <vector>

#include "core/data/records/kinetic_plot_data.h"
#include "core/kinetics/calculator_data.h"

namespace brunvel {

namespace {

// The calculator's legend entry as the plot draws it: its text up to the
// terminating zero.
CalcLegendEntry KineticLegendForPlot(const EQUILIBRATEMODULE::CalcLegendEntry& core) {
  CalcLegendEntry entry;
  for (char16_t ch : core.text) {
    if (ch == u'\0') break;
    entry.text.push_back(ch);
  }
  entry.font = core.font;
  entry.textColour = core.textColour;
  entry.backColour = core.backColour;
  entry.alignment = core.alignment;
  entry.x = core.x;
  entry.y = core.y;
  entry.identifier = core.identifier;
  entry.sampleOffset = core.sampleOffset;
  entry.penStyle = core.penStyle;
  entry.colour = core.colour;
  entry.sampleLength = core.sampleLength;
  return entry;
}

}  // namespace

void KineticPlotExportInstall() {
  KINETICPLOT::CONCTIMECOURSEEXPORT = [] {
    static EQUILIBRATEMODULE::ConcTimeCourseCopy copy;
    static std::vector<CalcLegendEntry> legends;
    if (EQUILIBRATEMODULE::CONCTIMECOURSEEXPORT(copy)) {
      legends.clear();
      for (const EQUILIBRATEMODULE::CalcLegendEntry& core : copy.legends) legends.push_back(KineticLegendForPlot(core));
    }
    return ConcTimeCourseView{copy.count,    copy.nSpecies, copy.times.data(), copy.values.data(),
                              static_cast<int32_t>(legends.size()), legends.data()};
  };
}

}  // namespace brunvel
