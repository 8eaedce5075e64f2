// The plan and loop of the scan-file export.
#include "screens/preprocessor/scan_file_export.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "config/directory_questions.h"
#include "files/xli_scan_export.h"
#include "util/file_name_checks.h"

namespace brunvel {

// Writes selected scans of a run as text files and prepares the names, numbers and messages around
// that. ScanFilesExport first settles the wavelength columns and their folders, then walks the
// scan range of the chosen group and hands each scan and column to XliScanFilesWrite. The range,
// column, offset and description helpers decide what each call receives. StartNumberRefusal and
// NamePartsRefusal check typed input separately; ScanFilesExport does not call them itself.
std::string ExportDefaultExtension(const CellInfo& info) {
  // The length is bounded by the array, so a path that fills it without a terminating NUL is not
  // read past its end.
  const std::string path(info.scanFilePath, strnlen(info.scanFilePath, sizeof info.scanFilePath));
  if (!path.empty()) return path.size() <= 3 ? path : path.substr(path.size() - 3);
  std::string type = "xx";
  switch (info.dataType) {
    case 'E':
    case 'P':
      type = "IP";
      break;
    case 'F':
      type = "FI";
      break;
    case 'I':
      type = "IN";
      break;
    case 'R':
      type = "RA";
      break;
    default:
      break;
  }
  const std::string extension = type + (info.simInfoLength != 0 ? std::string("S") : std::to_string(info.cellNum));
  // Only a cell number of several digits is cut here: "RA" with cell 12 gives "RA1".
  return extension.substr(0, 3);
}

std::pair<int, int> ExportScanRange(const CellScanData2& run, int group) {
  const int scans = run.ScanCount();
  const BlankInfo& info = run.blankInfo;
  // Without blanks the group is ignored and every scan goes out.
  if ((run.cellInfo.flags & kCellEquilibrium) == 0 || info.nBlankScans == 0) return {0, scans - 1};
  const int data = info.nDataScans;
  if (group == kExportData) return {0, data - 1};
  // The scans lie as data, then blanks, then data minus blank. With 10 data scans and blank sets
  // of 2 and 3, data is 0-9, the sets are 10-11 and 12-14, and the corrected scans start at 15.
  if (group == kExportDataMinusBlank) return {data + info.nBlankScans, scans - 1};
  const int set = group - kExportBlankSet1;
  // An unknown group gives last below first, an empty range that the export loop passes over.
  if (set < 0 || set >= BlankInfo::kMaxBlankSets) return {0, -1};
  int first = data;
  for (int k = 0; k < set; ++k) first += info.blankSets[k].nScans;
  // An empty blank set also ends one below its start; the minimum keeps the end inside the run.
  return {first, std::min(first + info.blankSets[set].nScans - 1, scans - 1)};
}

std::string ExportDescription(int group, const std::string& description) {
  if (group == kExportDataMinusBlank) return description + " - blank(s)";
  if (group >= kExportBlankSet1) return "Blank set " + std::to_string(group - kExportBlankSet1 + 1);
  return description;
}

std::vector<ColumnPair> ExportPairsOfScan(const CellScanData2& run, int scan, const std::vector<ColumnPair>& pairs) {
  // In a multi-wavelength run each scan is written at every pair; below, exactly one pair is
  // returned.
  if (run.IsMultiWavelength()) return pairs;
  const CentrifugeParams* params = run.ScanParams(scan);
  const int wavelength = params != nullptr ? static_cast<int>(params->waveLengthNm) : 0;
  // A run without a wavelength map still has its one column.
  if (pairs.empty()) return {{0, static_cast<int32_t>(std::lround(params != nullptr ? params->waveLengthNm * 10 : 0))}};
  // Pairs are first read as tenths of a nanometre: 2800 / 10 matches a scan at 280. Failing that,
  // they are read as whole nanometres and scaled up, and as a last resort the first pair is taken.
  for (const ColumnPair& pair : pairs)
    if (pair.wavelength / 10 == wavelength) return {pair};
  for (const ColumnPair& pair : pairs)
    if (pair.wavelength == wavelength) return {{pair.column, pair.wavelength * 10}};
  return {pairs.front()};
}

double ExportSignalOffset(const CellScanData2& run, int scan, int column, bool corrected) {
  if (!corrected || scan < 0 || scan >= run.ScanCount()) return 0.0;
  const ScanRecord& record = run.scans[static_cast<size_t>(scan)];
  if (column < 0 || column >= static_cast<int>(record.columns.size())) return 0.0;
  const ScanColumn& c = record.columns[static_cast<size_t>(column)];
  // The sign is negative because the writer gets this as an amount to add: a jitter of 0.02 and a
  // fringe shift of 1 give -1.02.
  return -(static_cast<double>(c.jitterAdjust) + c.fringeShift);
}

std::string ExportExampleName(const std::string& prefix, int digits, const std::string& suffix, bool wavelengthPart,
                              const std::string& extension) {
  const std::string sample = "0000001234";
  // Up to three digits are taken from the front of "1234", more from the end of the padded sample:
  // 3 gives "123", 5 gives "01234" and 0 no number at all.
  const int d = std::clamp(digits, 0, 10);
  const std::string number = d > 3 ? sample.substr(sample.size() - static_cast<size_t>(d))
                                   : std::string("1234").substr(0, static_cast<size_t>(d));
  return prefix + number + suffix + (wavelengthPart ? "_234nm" : "") + "." + extension;
}

std::optional<std::string> StartNumberRefusal(const std::string& text, int digits, int& value) {
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(start, &end, 10);
  // Three digits allow up to 999 and zero digits only 0. The clamp at nine keeps the limit, and so
  // the accepted value, within an int.
  const long long limit = static_cast<long long>(std::pow(10.0, std::clamp(digits, 0, 9))) - 1;
  // A blank field counts as 0, and is tested before the parse result, which would refuse it.
  const bool empty = text.find_first_not_of(" \t") == std::string::npos;
  if (empty) {
    value = 0;
    return std::nullopt;
  }
  // Refuses text without digits, anything left after the number, even a trailing blank, and a
  // number too large for long long. A refusal leaves value unchanged.
  if (end == start || *end != '\0' || errno != 0)
    return fmt::sprintf("\"%s\" is not a valid number. Use digits only.", text);
  if (number < 0 || number > limit) return fmt::sprintf("Starting scan number must be 0-%d", limit);
  value = static_cast<int>(number);
  return std::nullopt;
}

std::optional<std::string> NamePartsRefusal(const std::string& prefix, const std::string& suffix,
                                            const std::string& extension) {
  if (extension.empty()) return std::string("Please give the scan files an extension.");
  // The writer's own rule for names, so that what passes here is written.
  for (const std::string* part : {&prefix, &suffix, &extension}) {
    // An empty prefix or suffix is allowed. The NUL test is needed because c_str() would hide
    // whatever follows a NUL from FileNameValid.
    if (!part->empty() && (part->find('\0') != std::string::npos || !FileNameValid(part->c_str())))
      return "The prefix, suffix and extension must be usable in file names: none of < > : \" / \\ | ? * and "
             "no control characters.";
  }
  return std::nullopt;
}

ScanExportResult ScanFilesExport(const CellScanData2& run, const ScanExportChoice& choice,
                                 const std::string& description, const ExportFolderCheck& folderCheck) {
  ScanExportResult result;
  std::vector<ColumnPair> pairs;
  if (choice.selectedWavelengths) {
    run.WavelengthsFromMask(run.wavelengthsToPlot, pairs);
  } else {
    run.WavelengthPairsGet(pairs);
  }
  std::vector<std::pair<int, std::string>> folders;  // wavelength, folder
  // The folders are settled before the first file, so a negative code returns with nothing
  // written.
  if (choice.separateDirectories) {
    bool ask = true;  // until the user answers "Yes for all"
    for (const ColumnPair& pair : pairs) {
      const std::string folder =
          choice.directory + "/" + WavelengthText(static_cast<uint16_t>(pair.wavelength)) + " nm";
      const int code = folderCheck(ask, folder);
      if (code < 0) return result;
      if (code == kOutputFolderUseForAll) ask = false;
      folders.emplace_back(pair.wavelength, folder);
    }
  }
  const auto [first, last] = ExportScanRange(run, choice.group);
  XliExportSettings settings;
  settings.digits = choice.digits;
  settings.prefix = choice.prefix;
  settings.suffix = choice.suffix;
  settings.extension = choice.extension;
  settings.description = ExportDescription(choice.group, description);
  settings.cellNumber = run.cellInfo.cellNum;
  settings.wavelengthInName = choice.wavelengthInName;
  settings.keepDeletedPoints = !choice.removeDeletedPoints;
  bool overwriteAll = choice.overwriteAll;
  int number = choice.startNumber;
  for (int scan = std::max(first, 0); scan <= last && scan < run.ScanCount(); ++scan) {
    // Skipped before the counter rises, so new numbers have no gap: from 5, with the second of
    // three scans deleted, the files get 5 and 6.
    if (choice.removeDeletedScans && run.cellInfo.badScanSet.contains(static_cast<int16_t>(scan))) continue;
    for (const ColumnPair& pair : ExportPairsOfScan(run, scan, pairs)) {
      settings.signalOffset = ExportSignalOffset(run, scan, pair.column, choice.corrected);
      settings.directory = choice.directory;
      // A pair without a folder of its own stays in the chosen directory.
      for (const auto& [wavelength, folder] : folders)
        if (wavelength == pair.wavelength) settings.directory = folder;
      const int fileNumber = choice.originalNumbers ? run.ScanNumber(scan) : number;
      const int32_t written = XliScanFilesWrite(run, scan, pair.column, static_cast<uint16_t>(pair.wavelength),
                                                fileNumber, overwriteAll, settings);
      if (written == kXliWritten) ++result.written;
      // A negative code ends the whole export, keeping the count so far. Other codes besides
      // kXliWritten are not counted, and the loop goes on.
      if (written < 0) {
        result.stopped = true;
        result.failed = written == kXliWriteFailed;
        return result;
      }
    }
    // Rises once per scan, so all wavelengths of a scan share one number.
    ++number;
  }
  return result;
}

std::string ExportResultMessage(const ScanExportResult& result, const std::string& directory) {
  if (result.written == 0) return "No scan files were written";
  // The failure is tested first because a failed write also sets stopped, and would otherwise read
  // as a cancel.
  return fmt::sprintf("%d scan files written into directory %s", result.written, directory) +
         (result.failed ? "\nbefore a file could not be written" : result.stopped ? "\nbefore Cancel" : "");
}

}  // namespace brunvel
