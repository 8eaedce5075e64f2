// The multi-wavelength consistency check of a run just read.
#include "screens/preprocessor/wavelengths_check.h"

#include <algorithm>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "core/data/services/prompt_services.h"
#include "screens/preprocessor/preprocessor_texts.h"

namespace brunvel {

namespace {

bool AskYesNo(const std::string& text) { return CoreYesNo(text, PromptIcon::Error); }

// Deletes scan s; the bad-scan marks and selections of later scans move down with them.
void ScanRemove(CellScanData2& run, int s) {
  run.ScanDelete(s);
  std::set<int16_t> bad;
  for (int16_t b : run.cellInfo.badScanSet) {
    if (b < s) bad.insert(b);
    if (b > s) bad.insert(static_cast<int16_t>(b - 1));
  }
  run.cellInfo.badScanSet = std::move(bad);
  if (s < static_cast<int>(run.selectedScans.size())) run.selectedScans.erase(run.selectedScans.begin() + s);
}

}  // namespace

int WavelengthsCheck(CellScanData2& run) {
  int result = 0;
  int expected = 0;
  for (const auto& [wavelength, column] : run.wavelengthColumns) {
    if (column != expected) {
      CoreMessageShow(PromptIcon::Error, "Wavelengths not assigned in order\n\nPlease notify Brunvel's developers.");
      break;
    }
    ++expected;
  }
  const int n = run.IsMultiWavelength() ? run.WavelengthCount() : 1;
  for (int s = 0; s < run.ScanCount();) {
    const ScanRecord& scan = run.scans[static_cast<size_t>(s)];
    if (run.cellInfo.badScanSet.contains(static_cast<int16_t>(s))) {
      ++s;
      continue;
    }
    std::vector<int> columns;
    for (const ScanColumn& column : scan.columns) columns.push_back(column.column);
    std::sort(columns.begin(), columns.end());
    const int number = scan.params.scanNum;
    std::vector<int> missing;
    for (int c = 0; c < n; ++c)
      if (!std::binary_search(columns.begin(), columns.end(), c)) missing.push_back(c);
    if (!missing.empty()) {
      std::string list;
      for (int c : missing) list += run.WavelengthTextAt(c) + " ";
      const bool yes = AskYesNo(fmt::format(
          "Scan {} of this set is missing {} {}nm.\n\nIgnore this scan during this analysis only, but leave the scan "
          "files?\n\nThe alternative is for you to manually remove all the other files (i e, other wavelengths) for "
          "scan {} from this directory.",
          number, PluralOf("wavelength", static_cast<int>(missing.size())), list, number));
      result = yes ? 1 : 2;
      if (yes) {
        ScanRemove(run, s);
        continue;  // the next scan has moved into this place
      }
    }
    const int count = static_cast<int>(scan.columns.size());
    if (count != n) {
      const bool yes = AskYesNo(fmt::format(
          "Scan {} of this set has {} {}, instead of {}\n\nIgnore this scan, but leave the scan files?\nThe "
          "alternative is to remove all the other files for scan {} from this directory.",
          number, count, PluralOf("wavelength", count), n, number));
      result = yes ? 1 : 2;
      if (yes) {
        ScanRemove(run, s);
        continue;
      }
    }
    ++s;
  }
  return result;
}

}  // namespace brunvel
