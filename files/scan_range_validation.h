// The scan and radius ranges of a scan comparison brought into the bounds of
// the data: open limits filled from the settings, limits outside the data
// replaced by safe ones with a message. Also the defaults of the simulation
// settings record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/debug_output_files.h"

namespace brunvel {

class CellScanData2;

// Filled by the calling screen; read by the checks and by the comparison.
struct ScanComparisonSettings {
  int32_t firstFromEnd = 0;     // first scan, counted back from the run's last scan
  int32_t lastFromEnd = 0;      // last scan, counted back from the run's last scan
  double fromMeniscus = 0.0;    // cm from the meniscus to the lower radius limit
  double fromBase = 0.0;        // cm from the cell base to the upper radius limit
  double gridStep = 0.0;        // cm, step of the comparison's radial grid
  int32_t column = 0;           // wavelength column compared
  float radiusFrom = 0.0f;      // cm, absolute lower limit; used when above 0
  float radiusTo = 0.0f;        // cm, absolute upper limit; used when above 0
  float meniscus = 0.0f;        // cm; 0 or below when not chosen
  float cellBase = 0.0f;        // cm; 0 or below when not chosen
  int32_t scanCount = 0;        // scans that may be chosen
  int32_t firstScanNumber = 0;  // user's numbers of the first and last scan that may be chosen
  int32_t lastScanNumber = 0;
  int32_t defaultFirst = 0;  // first scan index when the caller gives no limits
  int32_t defaultEnd = 0;    // one past the last scan index that lastFromEnd counts back from
  // The debugging entry "Approach equilibrium calculation details", copied
  // from the preferences when the job starts; the comparison lists itself in
  // its file when it is enabled.
  DebugOutputFile approachDetails;

  // Fills open radius limits (NO_VALUE) and repairs limits outside the data
  // range lo..hi. Result: code of from + 256 x code of to, each 0 given,
  // 1 from the meniscus or base, 2 absolute, 3 2% inside the data range.
  int32_t RadiusLimitsValidate(double lo, double hi, double& from, double& to) const;
};

// Fills open scan limits (negative) from the settings and repairs limits
// outside 0..scanCount-1 with a message.
void ScanLimitsValidate(const CellScanData2& run, ScanComparisonSettings& settings, int& first, int& last);

// One entry of the schedule for simulating multi-wavelength scans.
struct SimScheduleEntry {
  double values[4] = {0.0, 0.0, 0.0, 0.0};
};

// The simulation settings record; SimDefaultsInit gives every field its default.
struct SimulationSettings {
  double temperature = 0.0;  // degrees C
  double pH = 0.0;
  double density = 0.0;  // g/ml
  double compressibility = 0.0;
  double viscRatio = 0.0;
  double psv = 0.0;          // ml/g
  int32_t integerValue = 0;  // belongs to the fitting control screen
  std::string text;          // belongs to the fitting control screen
  char type = 0;             // 'V' velocity, 'E' equilibrium
  double meniscus = 0.0;     // cm
  double base = 0.0;         // cm
  int32_t totalScans = 0;
  double time0 = 0.0;            // s, time of the initial scan
  double timeInterval = 0.0;     // s between scans
  double speed = 0.0;            // rpm
  double noiseStdDev = 0.0;      // noise added to the signal
  int32_t nOutputGridPts = 0;    // points of the simulated scan output
  double outputGridError = 0.0;  // random error added to the radius
  int32_t optics = 0;            // 0 interference, otherwise absorbance
  double signalLimit0 = 0.0;
  double signalLimit1 = 0.0;
  bool multiWavelength = false;
  bool isFlotation = false;
  bool abrCompressed = false;
  uint8_t mwlScanFormat = 0;  // 3 Beckman Optima, 4 Nanolytics v1.2
  uint8_t dataLength = 0;     // bytes per simulated value
  uint8_t dataType = 0;       // 1 integer, 2 signed integer, 3 float
  uint8_t byteValue = 0;
  float iRefFloat = 0.0f;  // reference intensity
  std::vector<SimScheduleEntry> schedule;
};

SimulationSettings& SimDefaultsInit(SimulationSettings& settings);

}  // namespace brunvel
