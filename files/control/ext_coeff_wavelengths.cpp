// Wavelength lists from extinction-coefficient files.
#include "files/control/ext_coeff_wavelengths.h"

#include <algorithm>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "core/data/services/prompt_services.h"
#include "files/control/extinction_coeff_file.h"

namespace brunvel {

namespace {

// Builds the wavelength lists of a multi-wavelength simulation: ExtCoeffFilesRead merges the codes
// of the species' files, SimulatedWavelengths turns them into the run's list, and
// ExtCoeffWavelengthsGet picks a data set's share of a list. The selection bits hold list
// positions, not wavelengths, so they fit only the list they were set for.
constexpr int32_t kDefaultFirstCode = 1850;
constexpr int32_t kDefaultStep = 3;

}  // namespace

std::vector<int32_t> DefaultExtCoeffWavelengths() {
  std::vector<int32_t> codes(kExtCoeffEntries);
  for (int32_t i = 0; i < kExtCoeffEntries; ++i) codes[static_cast<size_t>(i)] = kDefaultFirstCode + kDefaultStep * i;
  return codes;
}

std::vector<int32_t> ExtCoeffFilesRead(const std::vector<std::string>& paths, int32_t& errors) {
  errors = 0;
  std::set<int32_t> codes;
  bool anyRead = false;
  // The table is 30 kB: on the heap, as this may run on a worker.
  auto table = std::make_unique<ExtCoeffTable>();
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    // A skipped path is no error, so a list of nothing but skipped paths gives the default codes
    // with errors at 0.
    if (path.empty() || path.front() == '[') continue;
    int32_t count = 0;
    int32_t lowest = 0;
    const int32_t code = ExtCoeffFileRead(path, count, *table, lowest);
    if (code != 0) {
      CoreMessageShow(PromptIcon::Error,
                      fmt::format("Error {} reading extinction coefficient file for species {}.\nFull path was {}", code,
                                  i + 1, path));
      ++errors;
      continue;
    }
    anyRead = true;
    // Only the first count rows belong to this file; the table is reused, and later rows can still
    // hold keys of a file read before.
    for (int32_t k = 0; k < count; ++k) codes.insert((*table)[static_cast<size_t>(k)].wavelengthKey);
  }
  if (!anyRead) return DefaultExtCoeffWavelengths();
  return {codes.begin(), codes.end()};
}

std::vector<int32_t> FirstCellExtCoeffWavelengths(const ControlFileRecord& record, int speciesCount) {
  const int n = std::clamp(speciesCount, 0, kControlSpecies);
  std::vector<std::string> paths(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) paths[static_cast<size_t>(i)] = record.extCoeffPath[static_cast<size_t>(i)][0];
  // The count is dropped here; a failed file shows only through its message box.
  int32_t errors = 0;
  return ExtCoeffFilesRead(paths, errors);
}

std::vector<uint16_t> WavelengthsFromExtCoeff(const ControlData& data) {
  return SimulatedWavelengths(FirstCellExtCoeffWavelengths(data.record(), data.currentModel().speciesCount));
}

std::vector<uint16_t> ExtCoeffWavelengthsGet(const ControlFileRecord& record, int dataSet,
                                             const std::vector<uint16_t>& allWavelengths) {
  std::vector<uint16_t> selected;
  if (dataSet < 0 || dataSet >= kControlDataSets) return selected;
  const ControlBitSet& bits = record.wavelengthsToFit[static_cast<size_t>(dataSet)];
  // Stops at the shorter of list and selection, so surplus bits or wavelengths are ignored.
  for (size_t i = 0; i < allWavelengths.size() && static_cast<int32_t>(i) < bits.bitCount; ++i)
    if (bits.Test(static_cast<int>(i))) selected.push_back(allWavelengths[i]);
  return selected;
}

ExtCoeffWavelengthsReader ExtCoeffWavelengthsReaderFor(const ControlData& data) {
  // Holds data by reference, so data must outlive the reader. The species count is taken at each
  // call and follows a change of model, while the paths come from the record passed in.
  return [&data](const ControlFileRecord& record) {
    return FirstCellExtCoeffWavelengths(record, data.currentModel().speciesCount);
  };
}

}  // namespace brunvel
