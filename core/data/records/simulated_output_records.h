// The settings every writer of simulated data reads: where the files go, what
// they are called, the description and clamp of the signal and the radius
// error of the output grid. Filled before a simulation's first scan is written.
#pragma once

#include <cstdint>
#include <limits>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/text/fixed_text.h"

namespace SIMULATEDOUTPUT {

using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::FixedText;

inline FixedText<260> SIMOUTPUTPREFIX;  // folder (or path prefix) of every simulated output file
inline FixedText<3> SIMFILEEXT;         // "RAS" absorbance, "IPS" interference
inline FixedText<80> SIMDESCRIPTION;    // the user's description, line 1 of every scan file
// The scan format of a simulated multi-wavelength run: the run's own
// multi-wavelength format (0 single wavelength; 3 RunId text files, 4 binary
// files). A simulation is run 1.
inline int32_t MWLSCANFORMAT() { return RUNINFO::ISMULTIWL(1); }
// Clamp of the simulated signal ("simSignalLimit0" and "simSignalLimit1"),
// set by the control-file hand-over; unset limits let every value through.
inline double SIGNALLIMITLO = std::numeric_limits<double>::lowest();
inline double SIGNALLIMITHI = std::numeric_limits<double>::max();
// Radius error of the output grid per wavelength, cm (element 1, "outputGridError",
// for single-wavelength files); the model set-up copies it from the hand-over.
inline FixedArray<double, Dim1(brunvel::kMaxNoiseStdDevs)> RADIUSNOISESTDDEV;
// Wavelength of each wavelength index of each run, tenths of a nanometre:
// the run's own table, which the fit's data read fills; 0 where it has none.
inline constexpr int32_t kMaxOutputWavelengths = 2500;
inline int32_t WAVELENGTHTENTHS(int32_t wavelength, int32_t run) {
  return SCANDATA::WAVELENGTHS.holds(wavelength, run) ? SCANDATA::WAVELENGTHS(wavelength, run) : 0;
}
// (species, run): the run's extinction coefficients of the species came from
// an e(run, species) equation, not a file; cleared when a fit sizes its arrays.
inline FixedArray<brunvel::Logical, Dim1(brunvel::kMaxSpecies), Dim1(brunvel::kMaxRuns)> EXTCOEFFDERIVED;
// Start of the simulation: year, month, day, minutes from UTC, hour, minute,
// second, millisecond; the binary scan files date themselves from it.
inline FixedArray<int32_t, Dim1(8)> SIMSTARTDATETIME;

}  // namespace SIMULATEDOUTPUT
