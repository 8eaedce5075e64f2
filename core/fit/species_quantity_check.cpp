// Stops the fit, naming quantity, species and run, when a quantity that the
// simulators read is missing or not a finite number.
#include "core/fit/species_quantity_check.h"

#include <cmath>

#include "core/data/values/core_capacities.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/fit/fit_error_stop.h"

namespace brunvel {

namespace {

// NO_VALUE is tested apart from isfinite, so an unset quantity is refused even if the marker
// itself is a finite number.
bool Usable(double x) { return x != NO_VALUE && std::isfinite(x); }

// A failed check stops the fit at once, so callers chain these calls with short-circuit operators
// and only the first bad quantity is reported.
bool Check(double x, const char* quantity, int32_t species, int32_t run) {
  if (Usable(x)) return true;
  SpeciesQuantityStop(std::string(quantity) + " is not set or not a finite number", species, run);
  return false;
}

}  // namespace

void SpeciesQuantityStop(const std::string& what, int32_t species, int32_t run) {
  std::string where = " (";
  // The range test keeps the name lookup within bounds; with species 0 and run 3 the text ends in
  // " (run 3)".
  if (species >= 1 && species <= kMaxSpecies)
    where += "species " + std::to_string(species) + " \"" + COMMON_SPECIES::SPECIESNAME(species).trimmed() + "\", ";
  const std::string text = "Fit stopped: " + what + where + "run " + std::to_string(run) + ")";
  // The log entry depends on GNLOG, but the fit is stopped either way.
  if (FITINFO::GNLOG != 0) UNITTABLE::GeneralLogWrite(text);
  FitErrorStop(text);
}

bool RunQuantitiesUsable(int32_t run, bool equilibrium) {
  if (!Check(RUNINFO::TAVG(run), "the temperature", 0, run)) return false;
  // An equilibrium fit returns here, so its solvent density and viscosity may stay unset.
  if (equilibrium) return true;
  return Check(RUNINFO::DENSITY(run), "the solvent density", 0, run) &&
         Check(RUNINFO::VISCOSITYRATIO(run), "the solvent viscosity", 0, run);
}

bool SpeciesQuantitiesUsable(int32_t species, int32_t run, bool equilibrium) {
  if (!Check(COMMON_SPECIES::MOLARMASS(species), "the molar mass", species, run) ||
      !Check(COMMON_SPECIES::DENSINCR(species, run), "the density increment", species, run))
    return false;
  // s and D are required only in a velocity fit.
  if (!equilibrium && (!Check(COMMON_SPECIES::SED0(species), "the sedimentation coefficient", species, run) ||
                       !Check(COMMON_SPECIES::DIFF0(species, run), "the diffusion coefficient", species, run)))
    return false;
  // Checked last and for both kinds of fit, so a bad molar mass or density increment is named
  // before the ratio.
  return Check(COMMON_SPECIES::DOVERS(species, run), "D/s (R T over buoyant molar mass)", species, run);
}

// Zero means success; any other status goes into the stop text together with the conversion code.
bool ConversionUsable(int32_t status, int32_t species, int32_t run) {
  if (status == 0) return true;
  SpeciesQuantityStop("the conversion of the species quantities (code " + std::to_string(FITINFO::MOLPARSETCODE) +
                          ") failed with status " + std::to_string(status),
                      species, run);
  return false;
}

}  // namespace brunvel
