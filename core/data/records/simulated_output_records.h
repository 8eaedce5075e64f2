// The settings every writer of simulated data reads: where the files go, what
// they are called, the description and clamp of the signal and the radius
// error of the output grid. Filled before a simulation's first scan is written.
#pragma once

#include <cstdint>
#include <limits>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace SIMULATEDOUTPUT {

using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::FixedText;

// The scan format of a simulated multi-wavelength run: the run's own
// multi-wavelength format (0 single wavelength; 3 RunId text files, 4 binary
// files). A simulation is run 1.
inline int32_t MWLSCANFORMAT() { return RUNINFO::ISMULTIWL(1); }
// Wavelength of each wavelength index of each run, tenths of a nanometre:
// the run's own table, which the fit's data read fills; 0 where it has none.
inline constexpr int32_t kMaxOutputWavelengths = 2500;
inline int32_t WAVELENGTHTENTHS(int32_t wavelength, int32_t run) {
  return SCANDATA::WAVELENGTHS.holds(wavelength, run) ? SCANDATA::WAVELENGTHS(wavelength, run) : 0;
}

// The one wavelength of a single-wavelength simulated run (run 1), tenths of
// a nanometre: the first it lists, whose extinction coefficients its signal
// takes, or 278 nm when it lists none. Every file of the run names this one.
inline constexpr int32_t kSingleWavelengthDefaultTenths = 2780;
inline int32_t SINGLEWAVELENGTHTENTHS() {
  const int32_t first = RUNINFO::NWAVELENGTHS(1) >= 1 ? WAVELENGTHTENTHS(1, 1) : 0;
  return first > 0 ? first : kSingleWavelengthDefaultTenths;
}

struct SimulatedOutputRecords {
  FixedText<260> SIMOUTPUTPREFIX;  // folder (or path prefix) of every simulated output file
  FixedText<3> SIMFILEEXT;         // "RAS" absorbance, "IPS" interference
  FixedText<80> SIMDESCRIPTION;    // the user's description, line 1 of every scan file
  // Clamp of the simulated signal ("simSignalLimit0" and "simSignalLimit1"),
  // set by the control-file hand-over; unset limits let every value through.
  double SIGNALLIMITLO = std::numeric_limits<double>::lowest();
  double SIGNALLIMITHI = std::numeric_limits<double>::max();
  // Radius error of the output grid per wavelength, cm (element 1, "outputGridError",
  // for single-wavelength files); the model set-up copies it from the hand-over.
  FixedArray<double, Dim1(brunvel::kMaxNoiseStdDevs)> RADIUSNOISESTDDEV;
  // (species, run): the run's extinction coefficients of the species came from
  // an e(run, species) equation, not a file; cleared when a fit sizes its arrays.
  FixedArray<brunvel::Logical, Dim1(brunvel::kMaxSpecies), Dim1(brunvel::kMaxRuns)> EXTCOEFFDERIVED;
  // Start of the simulation: year, month, day, minutes from UTC, hour, minute,
  // second, millisecond; the binary scan files date themselves from it.
  FixedArray<int32_t, Dim1(8)> SIMSTARTDATETIME;
};
inline constinit SimulatedOutputRecords theSimulatedOutputRecords{};
inline const bool theSimulatedOutputRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theSimulatedOutputRecords); });
// The module's names, each a field of theSimulatedOutputRecords.
inline auto& SIMOUTPUTPREFIX = theSimulatedOutputRecords.SIMOUTPUTPREFIX;
inline auto& SIMFILEEXT = theSimulatedOutputRecords.SIMFILEEXT;
inline auto& SIMDESCRIPTION = theSimulatedOutputRecords.SIMDESCRIPTION;
inline auto& SIGNALLIMITLO = theSimulatedOutputRecords.SIGNALLIMITLO;
inline auto& SIGNALLIMITHI = theSimulatedOutputRecords.SIGNALLIMITHI;
inline auto& RADIUSNOISESTDDEV = theSimulatedOutputRecords.RADIUSNOISESTDDEV;
inline auto& EXTCOEFFDERIVED = theSimulatedOutputRecords.EXTCOEFFDERIVED;
inline auto& SIMSTARTDATETIME = theSimulatedOutputRecords.SIMSTARTDATETIME;

}  // namespace SIMULATEDOUTPUT
