// An interference velocity run as the instrument writes it: one text scan
// file per scan (CR LF, radii from before the meniscus in irregular steps of
// 0.001-0.003 cm), one ideal species in the Faxen approximation in fringes;
// optionally with whole-fringe jumps between scans and a radially constant
// jitter per scan. Preprocessed through the engine and stored as a cell data
// file, as a user would.
#pragma once

#include <filesystem>
#include <string>

#include "files/file_info.h"

namespace brunvel {
class AppProfile;
}

namespace brunvel::testing {

struct InterferenceRunSpec {
  double s = 5e-13;    // seconds
  double d = 1e-7;     // cm^2/s
  double c0 = 3.0;     // loading concentration, fringes
  int rpm = 50000;
  int scans = 25;
  double firstTime = 600, timeStep = 300;  // s
  double meniscus = 6.0, base = 7.2;       // cm
  bool disturbed = false;  // whole-fringe jumps and jitter on every scan
  double fitFrom = 0, fitTo = 0;  // cm; the range to fit, dragged when fitTo is given
};

// The whole-fringe offset and the jitter (less than a quarter fringe) of
// scan i (0-based) of a disturbed run.
int FringeJumpOf(int scan);
double JitterOf(int scan);

// Writes the scans as "00001.IP2", ... into folder; returns the set that
// names them.
CFileInfo InterferenceScansWrite(const InterferenceRunSpec& shape, const std::filesystem::path& folder);

// Reads the set into the preprocessor engine as a velocity run, places the
// meniscus and the base and, for a disturbed run, matches the fringes and
// removes the jitter in the air before the meniscus; stores it at path.
bool InterferenceRunPreprocess(const InterferenceRunSpec& shape, const CFileInfo& set, AppProfile& profile,
                               const std::string& path);

}  // namespace brunvel::testing
