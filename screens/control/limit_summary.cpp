// Listing the limits of the parameters being fitted.
#include "screens/control/limit_summary.h"

#include <algorithm>

#include "util/program_texts.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Builds the limit summary by walking the control file record alongside the current model: the
// model gives the reaction, species, component and parameter counts, the record the held flags and
// the limits. LimitSummaryRows passes each quantity that is not held through one local helper,
// which turns both limits into text, so the rows keep the order of the loops. Counts are clamped
// to the array sizes before they bound a loop, so a negative count lists nothing and a large one
// stays inside the arrays.
std::string LoadConcUnit(int32_t type, int32_t units) { return type != 0 ? "(ratio)" : ConcUnitsName(units); }

}  // namespace

std::vector<LimitSummaryRow> LimitSummaryRows(const ControlScreenModel& model) {
  std::vector<LimitSummaryRow> rows;
  // Must come before currentModel() is asked for, since a slot outside the table has no model to
  // give.
  if (model.currentSlot < 0 || model.currentSlot >= kModelSlots) return rows;
  const ControlFileRecord& c = model.record();
  const ModelRecord& m = model.currentModel();
  const auto limits = [](double low, double high) {
    return std::pair{DoubleTextCompact6(low), DoubleTextCompact6(high)};
  };
  const auto add = [&](std::string parameter, std::string run, std::string species, double low, double high,
                       std::string unit) {
    auto [lo, hi] = limits(low, high);
    rows.push_back({std::move(parameter), std::move(run), std::move(species), lo, hi, std::move(unit)});
  };

  for (int k = 0; k < std::clamp(m.reactionCount, 0, kControlReactions); ++k) {
    const std::string& name = m.reactionNames[k];
    if (!c.KeqHeld[k]) add("Keq", name, "", c.KeqLo[k], c.KeqHi[k], "");
    if (!c.kfHeld[k]) add("kf", name, "", c.kfLo[k], c.kfHi[k], "");
    if (!c.krHeld[k]) add("kr", name, "", c.krLo[k], c.krHi[k], "");
  }

  const int nSpecies = std::clamp(m.speciesCount, 0, kControlSpecies);
  ModelParamTable table;
  // The row p of this table also indexes the record's held flags and limits, so the table must
  // match the fit type or names would stand beside another parameter's limits.
  ModelParamTable::Assign(table, c.fitType ? m.equilibriumParams : m.velocityParams);
  for (int p = 0; p < std::clamp(table.paramCount, 0, kControlParams); ++p)
    for (int s = 0; s < nSpecies; ++s)
      if (!c.molParHeld[p][s]) add(table.names[p], "", c.speciesName[s], c.molParLo[p][s], c.molParHi[p][s], "");

  const int nComponents = std::clamp(m.componentCount, 0, kControlComponents);
  for (int d = 0; d < std::clamp(c.numDataSets, 0, kControlDataSets); ++d) {
    // Runs are numbered from 1 on the screen: data set 0 is listed as "1".
    const std::string n = std::to_string(d + 1);
    if (c.fitType && !c.yOffsetHeld[d]) add("yOffset", n, "", c.yOffsetLo[d], c.yOffsetHi[d], "scan units");
    for (int k = 0; k < nComponents; ++k) {
      if (c.loadConcHeld[d][k]) continue;
      // The stored species number may lie outside the name array; the row is still listed, with an
      // empty species.
      const int s = c.component[k];
      add("Load conc", n, s >= 0 && s < kControlSpecies ? c.speciesName[s] : std::string(), c.loadConcLo[d][k],
          c.loadConcHi[d][k], LoadConcUnit(c.loadConcType[d][k], c.loadConcUnits[d][k]));
    }
  }
  return rows;
}

}  // namespace brunvel
