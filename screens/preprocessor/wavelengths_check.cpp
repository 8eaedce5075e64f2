// The multi-wavelength consistency check of a run just read.
#include "screens/preprocessor/wavelengths_check.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/data/services/prompt_services.h"
#include "screens/preprocessor/preprocessor_texts.h"
#include "util/box_list.h"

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

// The good scans that fail one check, with what the question says of each.
struct ScanFault {
  int index;
  int number;
  std::string detail;  // the missing wavelengths, or the count of wavelengths held
};

// Asks once about every scan of one kind of fault: a single scan in the
// words of its own question, several in one question that lists them. Yes
// leaves them all out (latest first, so the earlier indices stay).
bool LeaveOutAsked(CellScanData2& run, const std::vector<ScanFault>& faults, const std::string& single,
                   const std::string& severalHead, const std::string& severalTail) {
  std::string text = single;
  if (faults.size() > 1) {
    std::vector<std::string> lines;
    for (const ScanFault& fault : faults) lines.push_back(fmt::format("Scan {}: {}", fault.number, fault.detail));
    text = severalHead + "\n" + BoxListText(lines, 12) + "\n\n" + severalTail;
  }
  const bool yes = AskYesNo(text);
  if (yes)
    for (auto fault = faults.rbegin(); fault != faults.rend(); ++fault) ScanRemove(run, fault->index);
  return yes;
}

std::vector<int> SortedColumns(const ScanRecord& scan) {
  std::vector<int> columns;
  for (const ScanColumn& column : scan.columns) columns.push_back(column.column);
  std::sort(columns.begin(), columns.end());
  return columns;
}

}  // namespace

int WavelengthsCheck(CellScanData2& run) {
  int expected = 0;
  for (const auto& [wavelength, column] : run.wavelengthColumns) {
    if (column != expected) {
      CoreMessageShow(PromptIcon::Error, "Wavelengths not assigned in order\n\nPlease notify Brunvel's developers.");
      break;
    }
    ++expected;
  }
  const int n = run.IsMultiWavelength() ? run.WavelengthCount() : 1;
  const auto good = [&run](int s) { return !run.cellInfo.badScanSet.contains(static_cast<int16_t>(s)); };
  int result = 0;
  // Scans missing wavelengths: one question for all of them, as one cause
  // (a wavelength the instrument skipped) usually runs through a whole set.
  std::vector<ScanFault> missing;
  for (int s = 0; s < run.ScanCount(); ++s) {
    if (!good(s)) continue;
    const std::vector<int> columns = SortedColumns(run.scans[static_cast<size_t>(s)]);
    std::string list;
    int count = 0;
    for (int c = 0; c < n; ++c)
      if (!std::binary_search(columns.begin(), columns.end(), c)) {
        list += run.WavelengthTextAt(c) + " ";
        ++count;
      }
    if (count > 0)
      missing.push_back({s, run.scans[static_cast<size_t>(s)].params.scanNum,
                         PluralOf("wavelength", count) + " " + list + "nm"});
  }
  if (!missing.empty()) {
    const ScanFault& first = missing.front();
    const bool yes = LeaveOutAsked(
        run, missing,
        fmt::format("Scan {} of this set is missing {}.\n\nIgnore this scan during this analysis only, but leave the "
                    "scan files?\n\nThe alternative is for you to manually remove all the other files (i e, other "
                    "wavelengths) for scan {} from this directory.",
                    first.number, first.detail, first.number),
        fmt::format("{} scans of this set are missing wavelengths:", missing.size()),
        "Ignore these scans during this analysis only, but leave the scan files?\n\nThe alternative is for you to "
        "manually remove all the other files (i e, other wavelengths) for these scans from this directory.");
    result = yes ? 1 : 2;
  }
  std::vector<ScanFault> miscounted;
  for (int s = 0; s < run.ScanCount(); ++s) {
    const int count = static_cast<int>(run.scans[static_cast<size_t>(s)].columns.size());
    if (good(s) && count != n)
      miscounted.push_back({s, run.scans[static_cast<size_t>(s)].params.scanNum,
                            fmt::format("{} {}", count, PluralOf("wavelength", count))});
  }
  if (!miscounted.empty()) {
    const ScanFault& first = miscounted.front();
    const bool yes = LeaveOutAsked(
        run, miscounted,
        fmt::format("Scan {} of this set has {}, instead of {}\n\nIgnore this scan, but leave the scan files?\nThe "
                    "alternative is to remove all the other files for scan {} from this directory.",
                    first.number, first.detail, n, first.number),
        fmt::format("{} scans of this set do not have {} {}:", miscounted.size(), n, PluralOf("wavelength", n)),
        "Ignore these scans, but leave the scan files?\nThe alternative is to remove all the other files for these "
        "scans from this directory.");
    result = yes ? 1 : 2;
  }
  return result;
}

}  // namespace brunvel
