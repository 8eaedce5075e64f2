// The dc/dt control file (.dbc): the settings of one dc/dt or WDA analysis as
// a key-and-value file, its name beside the experiment, and its text written
// and read through the key table DcdtControlKeys.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "config/preference_record.h"

namespace brunvel {

inline constexpr int kDcdtControlRadii = 200;

// Every value the file holds, in the order of its keys.
struct DcdtControlValues {
  std::string experimentPath;
  std::string cellDataFile;  // full path
  double smoothPct;          // NO_VALUE: the smoothing box was empty
  bool doWide = false, wtAvg = true, interpolate = true, flotation = false;
  bool logPlot = false, logBase10 = false;
  double ds = 0;
  bool userChoseDeltaS = false;
  double dcdt0 = 0;
  double xAvgRange0, xAvgRange1;  // NO_VALUE when unset
  int32_t nRadialPoints = 0;
  std::array<double, kDcdtControlRadii> radialPoints{};
  std::array<bool, kDcdtControlRadii> radialPlotOn{};
  int32_t numScansTaken = 0;
  std::string scansToFit;  // the taken scans, BitSetToText
  DcdtControlValues();
};

// The key table over `values`, ended by a record with an empty name.
std::vector<PreferenceRecord> DcdtControlKeys(DcdtControlValues& values);

// The control file's name for a cell data file stem: the part after the first
// "_", or "dcdt control file" for a stem that is empty or has no "_"; with
// ".dbc" appended.
std::string DcdtControlFileName(const std::string& stem);

// The whole file for `path`: the header with kind letter W (doWide) or D,
// then every key.
std::string DcdtControlFileText(const std::string& path, DcdtControlValues& values);

// Reads a file: its first line gives the format version (0 when it is not a
// control-file header line), the rest is parsed against the key table. A
// number or switch absent from the file keeps its value, except dcdt0, which
// is 0 then; an absent text reads as empty. A value the file gives that the
// screen cannot use (a word that is no number or no switch, a smoothing
// percent or s* spacing outside the dc/dt page's ranges, a scan count no run
// holds or a scan choice of another count) is replaced and named, with its
// line, in one message of the read. Returns the format version.
int32_t DcdtControlFileRead(std::istream& file, const std::string& path, DcdtControlValues& values);

}  // namespace brunvel
