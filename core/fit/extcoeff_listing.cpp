// The extinction-coefficient listing of debug output 10.
#include "core/fit/extcoeff_listing.h"

#include <algorithm>

#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/data/records/run_info.h"

namespace brunvel {

namespace {
// One number serves for both the switch tested and the unit written to, so the listing cannot be
// enabled under one debug output and land in another.
constexpr int32_t kExtCoeffOutput = 10;
}

std::string ExtCoeffListingText() {
  std::string text;
  // Clamped because the count sizes the heading and every row; a negative count gives no species
  // columns.
  const int32_t species = std::clamp(COMMON_SPECIES::NSPECIES, 0, kMaxSpecies);
  const auto& coefficients = COMMON_SPECIES::EXTCOEFF;
  const auto& nm = SCANDATA::WAVELENGTHS;
  for (int32_t run = 1; run <= std::clamp(RUNINFO::NRUNS.load(), 0, kMaxRuns); ++run) {
    text += FortranWrite("('ExtCoeff for run ',I0)", run) + '\n';
    std::string heading = std::string(6, ' ') + FortranWrite("(A8)", "nm");
    for (int32_t s = 1; s <= species; ++s) heading += FortranWrite("(A16)", COMMON_SPECIES::SPECIESNAME(s).trimmed());
    text += heading + '\n';
    // The last index of both tables is the run. When a table is unallocated or too small for this
    // run or species count, the run keeps its title and heading but gets no rows, and the next run
    // is still tried.
    const bool tables = coefficients.allocated() && nm.allocated() && run <= coefficients.ubound(3) &&
                        run <= nm.ubound(2) && species <= coefficients.ubound(1);
    if (!tables) continue;
    // The smallest of the run's own count and the two tables' wavelength extents, so neither
    // lookup below can leave its array.
    const int32_t wavelengths =
        static_cast<int32_t>(std::min<int64_t>({RUNINFO::NWL(run), nm.ubound(1), coefficients.ubound(2)}));
    for (int32_t w = 1; w <= wavelengths; ++w) {
      // WAVELENGTHS holds tenths of a nanometre: a stored 2800 prints as 280.000.
      std::string line = FortranWrite("(I5,1X,F8.3)", w, nm(w, run) / 10.0);
      for (int32_t s = 1; s <= species; ++s) line += FortranWrite("(F16.9)", coefficients(s, w, run));
      text += line + '\n';
    }
  }
  return text;
}

void ExtCoeffListingWrite() {
  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(kExtCoeffOutput) == 0) return;
  std::string text = ExtCoeffListingText();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(kExtCoeffOutput), text);
}

}  // namespace brunvel
