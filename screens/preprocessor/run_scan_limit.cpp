// Cutting a scan-file set to the scans one run holds, and saying so.
#include "screens/preprocessor/run_scan_limit.h"

#include <fmt/format.h>

#include "core/data/values/core_capacities.h"

namespace brunvel {

std::string RunScanLimitApply(const CFileInfo& set, std::vector<ScanFileEntry>& files) {
  if (files.empty()) {
    // The set was cut by the span of its scan numbers, which may have gaps:
    // the text names numbers, never counts of scans.
    if (set.lastScanInFolder <= set.lastScan) return {};
    return fmt::format(
        "The folder {} holds scans numbered {} - {}, and one run takes scans whose numbers span at most {}.\n\nThe "
        "scans numbered {} - {} are read; those numbered above {} are left out. To preprocess them, pick their files "
        "with Browse.",
        set.directory, set.firstScan, set.lastScanInFolder, kMaxScans, set.firstScan, set.lastScan, set.lastScan);
  }
  // The files of one scan (a RunID scan's wavelengths) follow each other.
  int scans = 0;
  size_t kept = 0;
  for (; kept < files.size(); ++kept) {
    if (kept == 0 || files[kept].scanIndex != files[kept - 1].scanIndex) ++scans;
    if (scans > kMaxScans) break;
  }
  if (kept == files.size()) return {};
  const std::string text = fmt::format(
      "The {} files chosen hold more than the {} scans one run holds.\n\nThe first {} scans are read, up to the file "
      "{}; the {} files from {} on are left out. To preprocess them, pick them with Browse.",
      files.size(), kMaxScans, kMaxScans, files[kept - 1].fileName, files.size() - kept, files[kept].fileName);
  files.resize(kept);
  return text;
}

}  // namespace brunvel
