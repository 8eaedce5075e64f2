// What the journeys that simulate share: the one-species model a new user
// makes first, the velocity simulation typed on the fitting control screen,
// and the reading of the scan files a simulation writes.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "models/model_record.h"

class QWidget;

namespace brunvel {
class CFitParamsDlg;
}

namespace brunvel::testing {

// The sedimentation coefficient (s) and meniscus (cm) of the simulation typed
// by SimulationType.
inline constexpr double kSimulatedS = 8e-13;
inline constexpr double kSimulatedMeniscus = 6.0;

// Types a velocity simulation of the model named "Ideal" (IdealSpeciesModelRecord) on the control screen, as
// a user does: M 400 kg/mol, s 8 S, absorbance, meniscus 6.0 and base 7.2 cm,
// 40000 rpm, loading 0.8, 8 scans of 1200 points, noise 0.005, stored as
// controlFile. Leaves the screen for the caller to store and simulate.
void SimulationType(CFitParamsDlg& screen, const std::filesystem::path& controlFile);

// A scan file as the instrument writes it: description, then "R cell temp
// rpm time w2t wavelength count", then radius, value and spread per line.
struct SimulatedScan {
  double seconds = 0.0, w2t = 0.0;
  std::vector<double> radii, values;
};
SimulatedScan SimulatedScanRead(const std::filesystem::path& path);
// The scan files below folder (named by five digits), in order.
std::vector<std::filesystem::path> SimulatedScansFind(const std::filesystem::path& folder);
// The names of the files in the folder itself (its subfolders left out): what
// a simulation left there beside the user's own files.
std::set<std::string> FileNamesIn(const std::filesystem::path& folder);
// Every file in the folder itself, hidden ones included, by name with its
// bytes; and such files written, as a user's own files put there.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder);
void FilesPut(const std::filesystem::path& folder, const std::map<std::string, std::string>& files);
// The mean of the scan's values between two radii.
double ScanMean(const SimulatedScan& scan, double from, double to);
// The radius where the smoothed scan first climbs through half its plateau.
double ScanMidpoint(const SimulatedScan& scan, double plateau);

}  // namespace brunvel::testing
