// The simulation page's rules.
#include "screens/control/simulation_page_rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "core/data/values/core_capacities.h"
#include "files/experiment_database.h"

namespace brunvel {

// Holds the simulation page's decisions as free functions that keep no state: values read from the
// page go in, and counts, states, texts or records come out for the caller to apply. The schedule
// functions work as a pair: ScheduleForSelection merges the stored entries with the wavelengths
// now selected, and ScheduleStored turns the result back into the record's form. The two
// SimulationConditions functions share one table of kinds and members, so what one writes as
// entries the other can read back.
std::optional<int32_t> SimulatedScanCount(double runTime, double firstScan, double interval) {
  if (runTime == NO_VALUE || interval == NO_VALUE || !(runTime > 0.0) || !(interval > 0.0)) return std::nullopt;
  const double t0 = firstScan == NO_VALUE ? 0.0 : firstScan;
  // With T = 1000, t0 = 100 and an interval of 60 this gives 900 / 60 = 15 scans; with T = 1030 it
  // gives 15.5, hence 16.
  const double scans = std::round((runTime - t0) / interval);
  // Must come before the clamp: an infinite quotient would otherwise pass as 9801 scans, and a NaN
  // would reach the integer cast.
  if (!std::isfinite(scans)) return std::nullopt;
  // Clamped while still a double, so the cast stays in range. A run time before the first scan
  // gives a negative count and ends as 1.
  return static_cast<int32_t>(std::clamp(scans, 1.0, static_cast<double>(kMaxSimulatedScans)));
}

std::string SimulatedScanCountNote(const std::string& shown, int32_t scans, double runTime) {
  const std::string count = std::to_string(scans);
  // Compared as text, so "015" against 15 still yields a note.
  if (shown == count) return {};
  const std::string change =
      shown.empty() ? "Total scans set to " + count : "Total scans changed from " + shown + " to " + count;
  return change + ": the scans from the first scan until the slowest species reaches the bottom (" +
         std::to_string(static_cast<int64_t>(std::llround(runTime))) + " sec).";
}

SimulationRunTypeState SimulationRunTypeStateFor(char type) {
  // An empty interval text is a value to write and clears the box, while nullopt in the other
  // branch leaves both boxes as they are.
  if (type == 'E') return {true, false, true, std::string("1"), std::string()};
  return {false, true, false, std::nullopt, std::nullopt};
}

MultiWavelengthState MultiWavelengthStateFor(bool checked, uint8_t storedFormat) {
  if (!checked) return {0, false, true, false};
  // A set-up that was never multi-wavelength stores format 0, which would
  // leave the box ticked with "not MWL" chosen and the wavelengths refused:
  // it takes the control file's own default format, Beckman Optima.
  const bool offered = std::find(std::begin(kSimScanFormats), std::end(kSimScanFormats), storedFormat) !=
                       std::end(kSimScanFormats);
  // Format 0 is among the offered choices, so it needs its own test: 0 and 1 both become 3, while
  // 4 stays 4.
  const uint8_t format = offered && storedFormat != 0 ? storedFormat : kSimDefaultScanFormat;
  return {format, true, false, true};
}

void SimulatedRunMultiWavelengthSet(CellScanData2& run, bool multiWavelength, uint8_t scanFormat) {
  run.cellInfo.flags = multiWavelength ? run.cellInfo.flags | kCellMultiWavelength
                                       : run.cellInfo.flags & static_cast<uint8_t>(~kCellMultiWavelength);
  run.MwlFormatSet(multiWavelength ? scanFormat : 0);
}

std::optional<std::string> ExtCoeffFormatRefusal(int scanFormat) {
  if (scanFormat >= 1 && scanFormat <= 4) return std::nullopt;
  return "You have to select a multi-wavelength format before you can specify the wavelengths.";
}

std::vector<MwlScheduleEntry> ScheduleForSelection(const std::vector<uint16_t>& selected,
                                                   const std::vector<SimScheduleEntry>& stored) {
  // The kept entries in their stored scanning order.
  std::vector<SimScheduleEntry> kept;
  // Of several stored entries with the same wavelength the first one wins.
  for (const SimScheduleEntry& entry : stored)
    if (std::find(selected.begin(), selected.end(), static_cast<uint16_t>(entry.values[1])) != selected.end() &&
        std::none_of(kept.begin(), kept.end(), [&](const SimScheduleEntry& k) { return k.values[1] == entry.values[1]; }))
      kept.push_back(entry);
  std::stable_sort(kept.begin(), kept.end(),
                   [](const SimScheduleEntry& a, const SimScheduleEntry& b) { return a.values[0] < b.values[0]; });
  std::vector<MwlScheduleEntry> sequence;
  for (const SimScheduleEntry& k : kept)
    sequence.push_back({0, static_cast<int32_t>(k.values[1]), static_cast<float>(k.values[2]),
                        static_cast<float>(k.values[3])});
  std::vector<uint16_t> added;
  for (uint16_t w : selected)
    if (std::none_of(kept.begin(), kept.end(), [w](const SimScheduleEntry& k) { return k.values[1] == w; }))
      added.push_back(w);
  // The ascending order matters for the insertion below. With 2600 and 2800 kept and 2700 and 2750
  // new, 2700 goes before 2800, then 2750 also goes before 2800 and so lands after 2700.
  std::sort(added.begin(), added.end());
  for (uint16_t w : added) {
    // New wavelengths are passed over as insertion points, so each is placed by the kept entries
    // alone; when none is longer, find_if returns the end and the entry is appended.
    const auto longer = std::find_if(sequence.begin(), sequence.end(), [&](const MwlScheduleEntry& e) {
      return e.wavelength > w && std::find(added.begin(), added.end(), e.wavelength) == added.end();
    });
    sequence.insert(longer, MwlScheduleEntry{0, w, 0.0f, 0.0f});
  }
  for (size_t i = 0; i < sequence.size(); ++i) sequence[i].order = static_cast<int32_t>(i);
  // Listed by wavelength, as the selection lists them.
  std::vector<MwlScheduleEntry> listed;
  // The list follows the selection, while each entry's order still tells its place in the scanning
  // sequence.
  for (uint16_t w : selected)
    for (const MwlScheduleEntry& e : sequence)
      if (e.wavelength == w) {
        listed.push_back(e);
        break;
      }
  return listed;
}

std::vector<SimScheduleEntry> ScheduleStored(const std::vector<MwlScheduleEntry>& schedule) {
  std::vector<SimScheduleEntry> stored;
  for (const MwlScheduleEntry& e : schedule)
    stored.push_back({{static_cast<double>(e.order), static_cast<double>(e.wavelength), e.scanTime, e.waitTime}});
  return stored;
}

std::optional<std::string> SimulationPageFixedTip(int controlId, int32_t pointsMeniscusToBase) {
  switch (controlId) {
    case 1398: return "The time required for the slowest species to reach the bottom of the cell";
    case 1401: return "The time required for concentrations of all species to reach virtual equilibrium";
    case 5523:
      return "The scans will be simulated on a grid of " + std::to_string(pointsMeniscusToBase) +
             " points,\nbut will be interpolated on output to a grid of this many.";
    case 5524:
      return "Noise will be added to the radius, and the output grid will contain values at the perturbed radii.\n"
             "Leave this blank or enter 0 to get scans on a uniform output grid.";
    case 5662:
      return "For multi-wavelength simulations, this is the desired format of the output scan and/or run files.\n"
             "The choices are 3 (Beckman Optima) and 4 (Nanolytics v1.2/Varnholt).";
    default: return std::nullopt;
  }
}

namespace {

// The settings' values by standard kind, in the order the entries are made.
std::pair<int, double SimulationSettings::*> const kSimulationNumbers[] = {
    {kStandardFieldPH, &SimulationSettings::pH},
    {kStandardFieldTemperature, &SimulationSettings::temperature},
    {kStandardFieldViscosityRatio, &SimulationSettings::viscRatio},
    {kStandardFieldDensity, &SimulationSettings::density},
    {kStandardFieldCompressibility, &SimulationSettings::compressibility},
    {kStandardFieldPartialSpecificVolume, &SimulationSettings::psv}};

}  // namespace

ExperimentInfo SimulationConditionsEntries(const SimulationSettings& sim) {
  ExperimentInfo entries;
  for (const auto& [kind, member] : kSimulationNumbers) {
    const int e = entries.n++;
    entries.field[e] = static_cast<uint8_t>(kind);
    entries.index[e] = kExperimentEntryNumber;
    entries.value[e] = sim.*member;
  }
  return entries;
}

void SimulationConditionsTake(const ExperimentInfo& entries, SimulationSettings& sim) {
  // Cleared before the loop, so an entry for it can still set it and a missing one leaves it
  // unknown.
  sim.psv = NO_VALUE;
  const int n = std::min<int>(entries.n, ExperimentInfo::kMaxEntries);
  // There is no break, so the last entry of a kind wins when several are present.
  for (const auto& [kind, member] : kSimulationNumbers)
    for (int e = 0; e < n; ++e)
      if (entries.field[e] == kind && entries.index[e] == kExperimentEntryNumber) sim.*member = entries.value[e];
}

}  // namespace brunvel
