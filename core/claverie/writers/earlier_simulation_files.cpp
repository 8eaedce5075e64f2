// Earlier simulations' scan sets in a folder: found by the folder's list and removed.
#include "core/claverie/writers/earlier_simulation_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "core/claverie/writers/simulated_file_ledger.h"
#include "core/claverie/writers/simulated_job_files.h"
#include "core/claverie/writers/simulated_output_files.h"

namespace brunvel {

namespace {

namespace fs = std::filesystem;

// digits decimal digits at text[at...], no more no less.
bool DigitsAt(std::string_view text, size_t at, size_t digits) {
  if (at + digits > text.size()) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                     text.begin() + static_cast<std::ptrdiff_t>(at + digits),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// "RunId" digits, then "-s", "-c", "-s", "-w", "-n" each followed by digits:
// the multi-wavelength scan files a simulation names after the instrument's.
bool RunIdStem(std::string_view stem) {
  if (!stem.starts_with("RunId")) return false;
  size_t at = 5;
  const auto number = [&] {
    const size_t start = at;
    while (at < stem.size() && std::isdigit(static_cast<unsigned char>(stem[at])) != 0) ++at;
    return at > start;
  };
  if (!number()) return false;
  for (const char letter : {'s', 'c', 's', 'w', 'n'}) {
    if (at + 2 > stem.size() || stem[at] != '-' || stem[at + 1] != letter) return false;
    at += 2;
    if (!number()) return false;
  }
  return at == stem.size();
}

// Whether name is a scan file of the simulated set whose extension is ext.
bool SimulatedScanName(std::string_view name, std::string_view ext) {
  if (name.size() <= ext.size() + 1 || !name.ends_with(ext) || name[name.size() - ext.size() - 1] != '.') return false;
  const std::string_view stem = name.substr(0, name.size() - ext.size() - 1);
  if (ext == "mws") return stem.size() == 6 && (stem[0] == 'A' || stem[0] == 'B') && DigitsAt(stem, 1, 5);
  return (stem.size() == 5 && DigitsAt(stem, 0, 5)) || RunIdStem(stem);
}

}  // namespace

std::vector<std::string> EarlierSimulationFiles(const std::string& folder) {
  const std::set<std::string> written = SimulationWroteFilesIn(folder);
  std::vector<std::string> extensions;
  for (const std::string& name : written) {
    if (name.starts_with("XLIinfo.") && name.size() > 8) extensions.push_back(name.substr(8));
  }
  std::vector<std::string> files;
  for (const std::string& name : written) {
    const bool ofSet = std::any_of(extensions.begin(), extensions.end(), [&name](const std::string& ext) {
      return name == "XLIinfo." + ext || SimulatedScanName(name, ext);
    });
    if (ofSet) files.push_back((fs::path(folder) / name).string());
  }
  return files;
}

bool SimOutputEarlierSetsRemove(const std::string& folder) {
  if (SimOutputJobRefused()) return false;
  for (const std::string& file : EarlierSimulationFiles(folder)) {
    if (SimOutputWrittenByThisJob(file)) continue;
    std::error_code ec;
    if (!fs::remove(file, ec) && ec) {
      SimOutputWriteFailed("The file " + file + " of an earlier simulation could not be removed (" + ec.message() +
                           "); its scans would be mixed with this simulation's. Nothing more was written there.");
      return false;
    }
  }
  SimulatedFileLedgerPrune(folder);
  return true;
}

}  // namespace brunvel
