// The extinction-coefficient and noise-spectrum file names of a data set
// without widgets: the check of the typed names, the wavelengths a simulated
// run takes from the files, and the folder of a file's path.
#pragma once

#include <string>
#include <vector>

#include "files/cell_scan_data.h"

namespace brunvel {

inline constexpr char kCalculatedSpectrum[] = "[calculated from other spectra]";

enum ExtCoeffRowStatus : int { kRowEmpty = 1, kRowMissing = 2, kRowBracketed = 3, kRowFound = 4 };

struct ExtCoeffFilesChecked {
  std::vector<int> rowStatus;
  int empty = 0, missing = 0, usable = 0;
  std::vector<std::string> warnings;  // one box per missing file
  bool allUsable = false;
};

// Checks each row's text and rewrites it: empty stays empty, a text in
// brackets is kept, any other is the file's absolute path, a relative one
// taken from baseFolder (the control file's folder). kind: "Extinction
// coefficient" or "Noise spectrum", for the warnings.
ExtCoeffFilesChecked ExtCoeffFilesCheck(std::vector<std::string>& texts, const std::string& kind,
                                        const std::string& baseFolder);

// The folder part of a chosen path, kept as the next browse's start.
std::string ExtCoeffFolderOf(const std::string& path);

}  // namespace brunvel
