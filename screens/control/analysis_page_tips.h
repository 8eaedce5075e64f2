// The tooltip texts of the fit analysis page, built when a tip is asked for:
// fixed explanations by field, the meniscus and base fit states, runs that
// are one physical cell, the data-file boxes, and the loading
// concentrations in molar and weight terms. The simulation page reuses the
// loading-concentration builders.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "files/experiment_database.h"
#include "screens/control/control_screen_model.h"

namespace brunvel {

// Tooltips keep at most this many characters.
inline constexpr size_t kTooltipMaxChars = 1999;
std::string TooltipCut(std::string text);

std::string BrowseTip();
// Run numbers are counted from 1.
std::string FitFromTip(int run);
std::string FitToTip(int run);
std::string YOffsetTip(int run);

// name "meniscus" or "cell base"; readOnly: the preprocessor's value is used.
std::string MeniscusBaseTipTextBuild(const std::string& name, bool readOnly, bool held);

// Which runs are the same physical cell as data set cell, with the
// explanation of the row-number click.
std::string PhysicalCellTip(const std::array<int32_t, 32>& masterCell, int cell);

// The data-file box of a row: the file's name and time when the data set has
// a file, else how to choose one.
std::string DataFileBoxTip(bool hasFile, const std::string& nameAndTime, bool boxHasItems);

// The header button of visible column `column` (0..3): how its squares and
// body switch type, units and constant ratio.
std::string LoadConcHeaderTipTextBuild(const ControlScreenModel& screen, int column);

// Which page a loading-concentration field belongs to.
enum class LoadConcPage { kAnalysis, kSimulation };

// The tip of loading-concentration edit `id` (2800 + 4 row + column) showing
// `text`: its molar and weight value, its share by weight of `total` (g/L),
// how its molar mass was found, and its limits.
std::string LoadConcTipTextBuild(const ControlScreenModel& screen, const std::string& text, int id, LoadConcPage page,
                                 double total, const ExperimentDatabase& database = theExperimentDatabase);

// The total loading concentration of a data set in g/L over the model's
// components (ratios times component A); 0 when a component has no value.
double LoadConcTotal(const ControlScreenModel& screen, int cell, LoadConcPage page,
                     const ExperimentDatabase& database = theExperimentDatabase);

}  // namespace brunvel
