// The loading concentrations of a run in the job's units.
#include "core/fit/loadconc_units.h"

#include <algorithm>

#include "core/chemistry/equilibrium_slot.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/species_records.h"
#include "core/fit/setup/fit_parameter_list.h"

namespace brunvel {

// Goes through the components of one run, switches each loading-concentration record to the units
// the job needs, and hands the resulting value on to the species arrays. The job kind picks the
// units, with the calculator taking precedence over an equilibrium fit; a component without a
// valid species or parameter record is skipped.
void LOADCONC_UNITSAPPLY(const int32_t& run) {
  if (run < 1 || run > kMaxRuns) return;
  const auto& table = COMMON_PARAMETERS::PARAMTABLE;
  const bool calculator = FITINFO::EQUILCALCULATOR != 0;
  const bool equilibrium = FITINFO::EQUILIBRIUMFIT != 0;
  if (calculator) {
    const int32_t species = std::clamp(COMMON_SPECIES::NSPECIES, 0, kMaxSpecies);
    // Clearing comes before the component loop, which fills in only species that are components;
    // the others must start the solve from 0.
    for (int32_t s = 1; s <= species; ++s)
      EQUILIBRIUMSOLVERS::EQCONCIN(s, run) = EQUILIBRIUMSOLVERS::EQCONCOUT(s, run) = 0.0;
  }
  for (int32_t c = 1; c <= std::min(COMMON_SPECIES::NCOMPONENTS, kMaxComponents); ++c) {
    const int32_t species = COMPONENT_SPECIES(c);
    if (species < 1 || species > kMaxSpecies) continue;
    const int32_t p = COMMON_PARAMETERS::PARAMINDEX(7, run, species);
    if (p < 1 || !table.allocated() || p > table.size()) continue;
    const int32_t givenUnits = DATAXFERCONTROL::XF_LOADCONCUNITS(run, c);
    if (calculator) {
      LOADCONCUNITS_SWITCH(p, 1, true);
    } else if (equilibrium) {
      LOADCONCUNITS_SWITCH(p, table(p).CALCTYPE != 0 ? givenUnits : 0, false);
    } else {
      LOADCONCUNITS_SWITCH(p, DATAXFERCONTROL::XF_LOADCONCCALCTYPE(run, c) == 3 ? givenUnits : 0, false);
    }
    // VALUE is read after the switch so that the copy is in the new units.
    if (calculator || equilibrium) COMMON_PARAMETERS::SPECIESLOADCONC(species, run) = table(p).VALUE;
    if (calculator) EQUILIBRIUMSOLVERS::EQCONCIN(species, run) = EQUILIBRIUMSOLVERS::EQCONCOUT(species, run) = table(p).VALUE;
  }
}

}  // namespace brunvel
