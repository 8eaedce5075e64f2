// The simulation page's decisions without widgets: the scan count that fits
// into the run time, what each run type does to the scan fields, what the
// multi-wavelength switch enables, the refusal of extinction coefficients
// without a multi-wavelength format, the schedule offered for the selected
// wavelengths, the solution's values as experiment entries, and the fixed
// tips of the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/cell_records.h"
#include "files/cell_scan_data.h"
#include "files/scan_range_validation.h"
#include "screens/developer/mwl_schedule_model.h"

namespace brunvel {

inline constexpr int kMaxSimulatedScans = 9801;

// The scans from the first scan time t0 to the run time T (s) at the given
// interval, rounded halves away from zero and kept within 1..9801; none when
// T or the interval is not above 0 (or unset). An unset t0 counts as 0.
std::optional<int32_t> SimulatedScanCount(double runTime, double firstScan, double interval);

// What the page says when it replaces the total scans the box showed
// (`shown`, as typed) by the count that fits the run time: the old and the new
// count and why. Empty when the count stays what was shown.
std::string SimulatedScanCountNote(const std::string& shown, int32_t scans, double runTime);

// What choosing a run type does to the page: an equilibrium run has one scan
// and no interval, both fixed; a velocity run leaves them to the user.
struct SimulationRunTypeState {
  bool fitType = false;  // the analysis type the control data switch to: true equilibrium
  bool intervalEnabled = true;
  bool scansReadOnly = false;
  std::optional<std::string> scansText, intervalText;  // set only when the choice writes them
};
SimulationRunTypeState SimulationRunTypeStateFor(char type);

// The page with the multi-wavelength box checked or not: the scan format
// (when checked the stored one, or Beckman Optima where none of the
// multi-wavelength formats is stored; 0 "not MWL" otherwise), absorbance forced,
// interference allowed only without multi-wavelength, the wavelength controls enabled.
// The scan-format choices of the page's combo box, by item data.
inline constexpr uint8_t kSimScanFormats[] = {0, 3, 4};
// The format a set-up takes when it becomes multi-wavelength without one.
inline constexpr uint8_t kSimDefaultScanFormat = 3;

struct MultiWavelengthState {
  uint8_t scanFormat = 0;
  bool absorbance = false;
  bool interferenceEnabled = true;
  bool wavelengthControlsEnabled = false;
};
MultiWavelengthState MultiWavelengthStateFor(bool checked, uint8_t storedFormat);
// Marks the simulated run multi-wavelength (or not) with its scan format, as
// the cell data file it becomes records them; every road that builds or
// switches the simulated run goes through here.
void SimulatedRunMultiWavelengthSet(CellScanData2& run, bool multiWavelength, uint8_t scanFormat);


// Why the extinction coefficients cannot be given: no multi-wavelength format.
std::optional<std::string> ExtCoeffFormatRefusal(int scanFormat);

// The schedule offered for the selected wavelengths (0.1 nm, in list order):
// a stored entry whose wavelength is still selected keeps its times and its
// place in the scanning order among the kept ones; each new wavelength is
// scanned just before the first kept one of a longer wavelength (else last)
// with zero times; orders are then renumbered 0.. in scanning order.
std::vector<MwlScheduleEntry> ScheduleForSelection(const std::vector<uint16_t>& selected,
                                                   const std::vector<SimScheduleEntry>& stored);
// The record's form of a schedule: order, wavelength, scan time, wait time.
std::vector<SimScheduleEntry> ScheduleStored(const std::vector<MwlScheduleEntry>& schedule);

// The simulated run's solution as experiment entries by standard kind: pH,
// temperature, viscosity ratio, density, compressibility and partial specific
// volume, as numbers.
ExperimentInfo SimulationConditionsEntries(const SimulationSettings& sim);
// Takes each value back by its kind; a value without an entry stays, except
// the partial specific volume, which becomes unknown (NO_VALUE).
void SimulationConditionsTake(const ExperimentInfo& entries, SimulationSettings& sim);

// The fixed tip of a simulation-page control; none for the controls whose
// tips are built from values.
std::optional<std::string> SimulationPageFixedTip(int controlId, int32_t pointsMeniscusToBase);

}  // namespace brunvel
