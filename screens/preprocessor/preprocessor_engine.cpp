// The preprocessor's state and its main road: choosing and reading data,
// choosing the run type, asking about and storing unsaved work.
#include "screens/preprocessor/preprocessor_engine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "config/preference_set.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "files/binary_scan_files.h"
#include "files/blank_scan_count_check.h"
#include "files/cell_data_file_messages.h"
#include "files/cell_data_file_writer.h"
#include "files/simulation/sim_info_file.h"
#include "platform/app_profile.h"
#include "screens/preprocessor/cell_file_name_rules.h"
#include "screens/preprocessor/experiment_file_lists.h"
#include "screens/preprocessor/run_scan_limit.h"
#include "screens/preprocessor/stored_run_view.h"
#include "screens/preprocessor/unplaced_speeds.h"
#include "screens/preprocessor/wavelengths_check.h"

namespace brunvel {

namespace {

constexpr const char* kSection = "Preprocessor";
constexpr const char* kNoFilesFound = "(no files found)";
constexpr const char* kRunTypeMissing = "You must choose the type of run (sedimentation velocity/equilibrium)";
constexpr int kCurrentCellFileVersion = 19;
// The read's code when the user would not leave out a scan lacking wavelengths.
constexpr int kWavelengthsRefused = 6;

// The code of a read that left every file out: nothing was loaded.
constexpr int kNoScanLoaded = 10;

// What the text reader may change in a run before a file's fault shows:
// taken before each file that starts a new scan, put back when that file is
// left out, so a file that is not loaded leaves no trace (no scan, no
// wavelength column, no optics letter or description of its own).
struct RunBeforeFile {
  explicit RunBeforeFile(const CellScanData2& run)
      : scans(run.scans.size()),
        mwlFormat(run.mwlFormat),
        scanFileType(run.scanFileType),
        fileIndex(run.fileIndex),
        title(run.title),
        cellInfo(run.cellInfo),
        columnWavelengths(run.columnWavelengths),
        wavelengthColumns(run.wavelengthColumns),
        selectedScans(run.selectedScans) {}
  void Restore(CellScanData2& run) const {
    run.scans.erase(run.scans.begin() + static_cast<std::ptrdiff_t>(std::min(scans, run.scans.size())),
                    run.scans.end());
    run.mwlFormat = mwlFormat;
    run.scanFileType = scanFileType;
    run.fileIndex = fileIndex;
    run.title = title;
    run.cellInfo = cellInfo;
    run.columnWavelengths = columnWavelengths;
    run.wavelengthColumns = wavelengthColumns;
    run.selectedScans = selectedScans;
  }
  size_t scans;
  uint8_t mwlFormat;
  int32_t scanFileType;
  CellFileIndex fileIndex;
  CellTitle title;
  CellInfo cellInfo;
  std::map<uint16_t, uint16_t> columnWavelengths;
  std::map<uint16_t, uint16_t> wavelengthColumns;
  std::vector<bool> selectedScans;
};

// One message naming every empty file of a read, a few names a line so
// that a long list stays readable and is never cut at a line's width.
PromptRequest EmptyFilesTold(const std::vector<std::string>& names) {
  constexpr size_t kNamesPerLine = 8;
  std::string text = names.size() == 1 ? "Scan file " + names[0] + " is empty, so it is not loaded."
                                       : "These " + std::to_string(names.size()) +
                                             " scan files are empty, so they are not loaded:";
  if (names.size() > 1) {
    for (size_t i = 0; i < names.size(); ++i)
      text += (i % kNamesPerLine == 0 ? "\n" : ", ") + names[i];
  }
  text += "\nTo load " + std::string(names.size() == 1 ? "it" : "them") +
          ", add at least 2 header lines, or replace each with a valid scan file, then load the set again.";
  ReadDiagnostics one;
  ReadDiagnosticAdd(one, PromptIcon::Error, std::move(text));
  return one.front();
}

// Why the text reader's result leaves a file out of its set; empty when its
// points are kept. The reader names a file too large or not opened itself.
std::string LeftOutReason(int code) {
  switch (code) {
    case kScanFileRead:
    case kScanFileBadRadius:
    case kScanFileTooManyPoints:
      return {};
    case kScanFileBadParameters:
      return "its line 2 does not hold the centrifuge parameters";
    case kScanFileWavelengthOutside:
      return "its wavelength is outside 0 - 9999.9 nm";
    case kScanFileOpenFailed:
      return "it cannot be opened";
    case kScanFileTooLarge:
      return "it is too large";
    case kScanFileEmpty:
      return "it is empty";
    case kScanFileImplausibleHeader:
      return "its line 2 holds a value no centrifuge writes";
    case kScanFileRadiiNotIncreasing:
      return "its radii do not increase";
    default:
      return "the reader gave code " + std::to_string(code);
  }
}

}  // namespace

PreprocessorSettings PreprocessorSettingsFromPreferences(const PreferenceSet& preferences,
                                                         const ExperimentDatabase& database) {
  PreprocessorSettings settings;
  settings.speedTolerance = preferences.speedTolerance;
  settings.sameWavelengthTolerance = preferences.sameWavelengthTolerance;
  settings.plotInitMax = preferences.plotInitMax;
  settings.compressRunFiles = preferences.compressRunFiles;
  settings.noWarnAbrFormatChange = preferences.noWarnAbrFormatChange;
  settings.nameAbrChoice = preferences.nameAbrChoice;
  settings.experimentInfoNewFiles = preferences.experimentInfoNewFiles;
  settings.experimentInfoOldFiles = preferences.experimentInfoOldFiles;
  settings.job = CellDataJobSettingsFromPreferences(preferences, database);
  return settings;
}

std::string PreprocessorStartingFolder(AppProfile& profile, const std::string& dataDir) {
  return StartingDataFolder(dataDir, profile.ProfileStringGet(kSection, "Experiment", ""),
                            profile.ProfileStringGet(kSection, "CellData", ""),
                            profile.ProfileStringGet(kSection, "centDataBrowseDir", ""));
}

PreprocessorEngine::PreprocessorEngine(PreprocessorSettings settings, AppProfile* profile, PreprocessorView* view)
    : templateCellInfo(settings.job.read.defaultCellInfo),
      settings_(std::move(settings)),
      profile_(profile),
      view_(view) {}

PreprocessorEngine::~PreprocessorEngine() = default;

void PreprocessorEngine::ProfileRead() {
  if (profile_ == nullptr) return;
  experimentName = profile_->ProfileStringGet(kSection, "Experiment", "");
  lastCellData = profile_->ProfileStringGet(kSection, "CellData", "");
  lastCentrifuge = profile_->ProfileIntGet(kSection, "Centrifuge", -1);
  cellDataBrowseDir = profile_->ProfileStringGet(kSection, "cellDataBrowseDir", "");
  centDataBrowseDir = profile_->ProfileStringGet(kSection, "centDataBrowseDir", "");
}

void PreprocessorEngine::ExperimentChoose(const std::string& name, const std::string& folder) {
  experimentName = name;
  experimentFolder = folder;
  if (profile_ != nullptr) profile_->ProfileStringWrite(kSection, "Experiment", experimentName);
}

void PreprocessorEngine::ProfileWrite() {
  if (profile_ == nullptr) return;
  profile_->ProfileStringWrite(kSection, "CellData", lastCellData);
  profile_->ProfileIntWrite(kSection, "Centrifuge", lastCentrifuge);
  profile_->ProfileStringWrite(kSection, "cellDataBrowseDir", cellDataBrowseDir);
  profile_->ProfileStringWrite(kSection, "centDataBrowseDir", centDataBrowseDir);
}

void PreprocessorEngine::RunInstall(std::unique_ptr<CellScanData2> run) { SlotRunSet(currentSlot_, std::move(run)); }

void PreprocessorEngine::SlotRunSet(int slot, std::unique_ptr<CellScanData2> run) {
  if (view_ != nullptr && runs_[slot] != nullptr) view_->RunRelease(runs_[slot].get());
  runs_[slot] = std::move(run);
}

std::optional<CFileInfo> PreprocessorEngine::NewDataPrepare(const CFileInfo* chosen, const std::string& itemText,
                                                            bool ask) {
  // Cancel keeps everything as it was, new data included.
  if (ask && !ChangesStoreAsk("before reading in new data")) return std::nullopt;
  if (view_ != nullptr) view_->ValuesTake();
  templateCellInfo = settings_.job.read.defaultCellInfo;
  CFileInfo result;
  if (chosen == nullptr || itemText == kNoFilesFound) return result;
  result = *chosen;
  if ((result.sourceKind == 4 || result.sourceKind == 7) && !itemText.empty() && itemText[0] >= '1' &&
      itemText[0] <= '8' && itemText[0] != '6') {
    result.sourceKind = itemText[0] - '0';
  }
  if (result.sourceKind == 2 || result.sourceKind == 3) templateCellInfo.flags |= kCellIntensity;
  return result;
}

bool PreprocessorEngine::EmptyScanAsk(int scanIndex, const ScanRecord& scan, CellInfo& info,
                                      std::vector<bool>* selected) {
  const int points = scan.params.nPoints;
  if (points >= 20) return false;
  if (CoreAsk(EmptyScanQuestionText(scan.params.scanNum, points), PromptButtons::YesNo, PromptIcon::Warning) !=
      PromptAnswer::Yes) {
    return false;
  }
  info.badScanSet.insert(static_cast<int16_t>(scanIndex));
  // Indices past the plotted-scan bits never index them.
  if (scanIndex >= 0 && scanIndex < CellInfo::kScansToPlotBits)
    info.scansToPlot[scanIndex / 32] &= ~(1u << (scanIndex % 32));
  if (selected != nullptr && scanIndex >= 0 && scanIndex < static_cast<int>(selected->size()))
    (*selected)[static_cast<size_t>(scanIndex)] = false;
  return true;
}

int PreprocessorEngine::CentDataSelect(const CFileInfo* chosen, const std::string& itemText, int comboIndex) {
  if (chosen == nullptr || itemText == kNoFilesFound) {
    if (view_ != nullptr) view_->QuestionSound();
    return -1;
  }
  // A blank or a reference is read beside the run, which stays: no question.
  const std::optional<CFileInfo> prepared = NewDataPrepare(chosen, itemText, currentSlot_ == 0);
  if (!prepared.has_value()) return -1;
  CFileInfo set = *prepared;
  if (set.sourceKind == 0) {
    if (view_ != nullptr) view_->QuestionSound();
    return -1;
  }
  auto run = std::make_unique<CellScanData2>(templateCellInfo);
  run->MwlFormatSet(static_cast<uint8_t>(set.mwlFormat));

  std::vector<ScanFileEntry> files;
  runTime.reset();
  if (set.names.empty()) {
    if (set.runDate != 0) runTime = static_cast<std::time_t>(set.runDate);
    run->cellInfo.scan0Number = static_cast<int16_t>(set.firstScan);
    if (set.mwlFormat == kMwlMwrsSet) {
      run->cellInfo.cellNum = static_cast<int8_t>(set.cellNumber);
    } else if (!set.extension.empty()) {
      run->cellInfo.cellNum = static_cast<int8_t>(set.extension.back() - '0');
    }
    if (set.mwlFormat == kMwlRunIdFiles) {
      files = RunIdSetList(set);
      run->WavelengthMapsRebuild(RunIdMissingWavelengthsWarn(files));
    }
  } else {
    files = NamedSetList(set);
    if (!files.empty()) run->cellInfo.scan0Number = files.front().scanIndex;
  }
  const std::string cutTold = RunScanLimitApply(set, files);
  int result = CentDataRead(*run, 0, set, files);
  // A sample set with its reference: both are read, then compared.
  if (result == 0 && set.sourceKind == 7) result = ReferencePair(*run, set, files);
  if (result != 0) return result;  // the previous run and set stay
  if (!cutTold.empty()) CoreMessageShow(PromptIcon::Information, cutTold);

  SlotRunSet(currentSlot_, std::move(run));
  CellScanData2& current = *runs_[currentSlot_];
  currentSet = set;
  lastCellData.clear();
  lastCentrifuge = comboIndex;
  centDataBrowseDir = set.directory;
  ProfileWrite();
  SpeedQuestion(current);
  // A blank keeps the path of its scans: its blank set records where it came from.
  if (!BlankReading()) current.sourceName = "cent scan files";
  current.sourceKind = kSourceCentNormal;
  changes = 0;
  runTypeChosen = false;
  current.cellInfo.flags &= static_cast<uint8_t>(~kCellEquilibrium);
  if (current.ScanCount() > 0) current.cellInfo.speedForScans[0] = current.scans[0].params.speedRpm;
  description = current.title.descr[0] != 0 ? std::string(current.title.descr) : description;
  speedIndex = 0;
  plotRanges = PlotRangesCompute();
  editedLimits = plotRanges;
  // A set of scan files has no placements yet.
  for (PlacementKind kind : {PlacementKind::Meniscus, PlacementKind::Jitter, PlacementKind::Fringe,
                             PlacementKind::CellBase, PlacementKind::FitRange})
    PlacementClear(current.cellInfo, kind, -1);
  SlotReadFinish();
  if (view_ != nullptr) view_->RunShow();
  return 0;
}

int PreprocessorEngine::CentDataRead(CellScanData2& run, int stage, CFileInfo& set,
                                     const std::vector<ScanFileEntry>& files) {
  speedIndex = stage;
  const CFileInfo kept = set;
  if (view_ != nullptr) {
    const int range = files.empty() ? set.lastScan - set.firstScan + 1 : static_cast<int>(files.size());
    view_->ProgressShow(set.sourceKind == 3 ? "Reading reference scan files" : "Reading centrifuge data files", range);
  }
  run.cellInfo.badScanSet.clear();
  int result = ScanFilesRead(run, set, files);
  if (result == 0) {
    // A multi-wavelength set keeps all of its columns; a single-wavelength
    // set of several wavelengths offers them.
    if ((run.cellInfo.flags & kCellMultiWavelength) == 0) WavelengthChoice(run, set, kept);
    // Equilibrium record: every scan a data scan.
    const int scans = run.ScanCount();
    run.cellInfo.nDataScans = scans < 256 ? static_cast<uint8_t>(scans) : 0;
    run.blankInfo = BlankInfo{};
    run.blankInfo.blankFlags = 1;
    run.blankInfo.nDataScans = run.cellInfo.nDataScans;
    for (int s = 0; s < run.blankInfo.nDataScans; ++s) run.blankInfo.dataScansToAverage[s / 32] |= 1u << (s % 32);
    run.sourceName = set.ScanFilePath(0).substr(0, 300);
    const std::string scanPath = set.ScanFilePath(0).substr(0, sizeof run.cellInfo.scanFilePath - 1);
    std::memset(run.cellInfo.scanFilePath, 0, sizeof run.cellInfo.scanFilePath);
    std::memcpy(run.cellInfo.scanFilePath, scanPath.data(), scanPath.size());
    PlotScanBitsInit(run.cellInfo, true);
    run.SelectionClear();
    run.wavelengthsToPlot.assign(static_cast<size_t>(std::max(run.WavelengthCount(), 1)), false);
    run.wavelengthsToPlot[static_cast<size_t>(run.IsMultiWavelength() ? run.WavelengthCount() / 2 : 0)] = true;
  }
  if (view_ != nullptr) view_->ProgressHide();
  return result;
}

int PreprocessorEngine::ScanFilesRead(CellScanData2& run, CFileInfo& set, const std::vector<ScanFileEntry>& files) {
  std::string upper = set.extension;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  simulated = upper == "IPS" || upper == "RAS" || upper == "FIS" || upper == "MWS";
  if (simulated) {
    SimInfoFileRead(set.directory, set.extension, run.simInfo, run.simControlFilePath, run.simModelName);
    run.cellInfo.simInfoLength = SimInfoRecord::kBytes;
  } else {
    run.simInfo = SimInfoRecord{};
    run.simControlFilePath.clear();
    run.simModelName.clear();
    run.cellInfo.simInfoLength = 0;
  }
  plotRanges = PlotRanges{};
  const bool intensity = set.sourceKind >= 2 && set.sourceKind <= 4;
  const bool runId = set.mwlFormat == kMwlRunIdFiles;
  if (runId) run.cellInfo.flags |= kCellMultiWavelength;

  const int count = files.empty() ? set.lastScan - set.firstScan + 1 : static_cast<int>(files.size());
  if (count <= 0) return kScanFileNotFound;
  // Binary multi-wavelength files: one scan per file, every wavelength a column.
  if (set.mwlFormat == kMwlMwrsSet || set.mwlFormat == kMwlMwFiles || set.mwlFormat == kMwlMwFilesV12) {
    // Detector counts: integer intensities at equispaced radii.
    run.fileIndex.fileFormatFlags |= kIndexRawSignalInteger | kIndexRawRadiiEquispaced;
    run.cellInfo.flags |= kCellIntensity;
    run.cellInfo.dataType = 'I';
    run.cellInfo.scan0Number = 9999;  // the reader keeps the lowest scan number read
    for (int position = 0; position < count; ++position) {
      if (view_ != nullptr) view_->ProgressStep();
      const std::string path = files.empty() ? set.ScanFilePath(position)
                                             : set.directory + "/" + files[static_cast<size_t>(position)].fileName;
      const int before = run.ScanCount();
      const int32_t code = MwlScanFileRead(run, path);
      if (code == kMwlScanFileBad) return code;
      if (run.ScanCount() == before) continue;  // told by the reader; the set goes on without it
      if (run.scans.back().params.speedRpm == 0) {
        run.scans.pop_back();
        continue;
      }
      EmptyScanAsk(run.ScanCount() - 1, run.scans.back(), run.cellInfo, &run.selectedScans);
    }
    if (WavelengthsCheck(run) == 2) return kWavelengthsRefused;
    run.SpeedStagesFind(meanSpeed_, settings_.speedTolerance);
    run.cellInfo.numScansTaken = static_cast<int16_t>(run.ScanCount());
    run.BadScanFlagsUpdate();
    if (!runTime.has_value()) {
      struct stat status {};
      if (::stat((files.empty() ? set.ScanFilePath(0) : set.directory + "/" + files[0].fileName).c_str(), &status) == 0)
        runTime = status.st_mtime;
    }
    return 0;
  }
  int filesPerScan = 1;
  if (runId && !files.empty()) {
    std::map<int, int> perScan;
    for (const ScanFileEntry& entry : files) filesPerScan = std::max(filesPerScan, ++perScan[entry.scanIndex]);
  }
  int32_t interference = 0;
  int previousIndex = -1;
  int groupMaxPoints = 0;
  // The omega-squared-t of the scan being read: its first file gives it, and
  // each further wavelength of the scan is timed against it and keeps it as
  // the scan's own.
  float scanW2t = 0.0f;
  // What the files of the set told, in one box once the folder is read, however many files told something.
  ReadDiagnostics told;
  int leftOut = 0;
  // Empty files are named together, however many there are.
  std::vector<std::string> emptyFiles;
  // The heading says what the run holds now: nothing after a stop, or which files are in it.
  const auto tellAndReturn = [&](int code) {
    if (!emptyFiles.empty()) told.insert(told.begin(), EmptyFilesTold(emptyFiles));
    emptyFiles.clear();
    std::string outcome = "what could not be read was skipped; every good point of the files is loaded.";
    if (code != 0)
      outcome = "nothing is loaded.";
    else if (leftOut > 0)
      outcome = "the files named below as not loaded were left out; every good point of the others is loaded.";
    ReadDiagnosticsShowTogether("Reading the scan files in " + set.directory + ":\n" + outcome, told);
    told.clear();
    return code;
  };
  // The description is that of the last file loaded, never of one left out.
  std::optional<std::string> loadedDescription;
  for (int position = 0; position < count; ++position) {
    const ScanFileEntry* entry = files.empty() ? nullptr : &files[static_cast<size_t>(position)];
    ScanFileReadRequest request;
    request.path = entry != nullptr ? set.directory + "/" + entry->fileName : set.ScanFilePath(position);
    request.sourceKind = intensity ? set.sourceKind : kSourceCentNormal;
    request.mwlFormat = static_cast<uint8_t>(set.mwlFormat);
    request.nWavelengths = runId ? filesPerScan : 1;
    request.wavelengthMin = 0.0f;
    request.wavelengthMax = 9999.9f;
    const bool newScan = entry == nullptr || !runId || entry->scanIndex != previousIndex;
    if (newScan) {
      groupMaxPoints = 0;
      if (view_ != nullptr) view_->ProgressStep();
    }
    request.scanIndex = newScan ? run.ScanCount() : run.ScanCount() - 1;
    request.wavelengthColumn = runId ? -1 : 0;
    if (entry != nullptr) previousIndex = entry->scanIndex;
    int scanNumber = set.firstScan + position;
    if (entry != nullptr) scanNumber = entry->scanNumber;
    float w2t = newScan ? 0.0f : scanW2t;
    // A file that starts a scan can be left out whole; a further wavelength
    // of a scan already read cannot, so its fault ends the read.
    const bool ownScan = newScan || !runId;
    const RunBeforeFile before(run);
    WindowlessScanFileScreen fileScreen;
    const int code = CentrifugeScanFileReadCollected(fileScreen, request, run, interference, w2t, told);
    if (newScan) scanW2t = w2t;
    const std::string name = request.FileName();
    if (code == kScanFileNotFound) {
      tellAndReturn(code);
      CoreMessageShow(PromptIcon::Error, "Scan file " + name +
                                             " is missing.\n\nTo proceed, create a file with that name, with no "
                                             "points (2 header lines only), then try loading the dataset again.");
      return code;
    }
    // A bad radius or too many points end only that file's points, as the
    // reader's message says: the set goes on with every good point.
    std::string reason = LeftOutReason(code);
    if (reason.empty() && ownScan && run.ScanCount() > 0 && run.scans.back().params.speedRpm == 0)
      reason = "its speed is 0 rpm";
    if (!reason.empty()) {
      if (!ownScan) return tellAndReturn(code != kScanFileRead ? code : kScanFileBadParameters);
      before.Restore(run);
      ++leftOut;
      if (code == kScanFileEmpty) {
        emptyFiles.push_back(BytesShown(name, QuotedText::Name));
        continue;
      }
      // These files are named with their reason by the reader.
      if (code != kScanFileTooLarge && code != kScanFileOpenFailed && code != kScanFileImplausibleHeader &&
          code != kScanFileRadiiNotIncreasing)
        ReadDiagnosticAdd(told, PromptIcon::Error, "File " + BytesShown(name, QuotedText::Name) + " is not loaded: " +
                                                       reason + ".");
      continue;
    }
    if (run.ScanCount() == 0) continue;
    if (!fileScreen.description.empty()) loadedDescription = fileScreen.description;
    ScanRecord& scan = run.scans.back();
    scan.params.scanNum = static_cast<int16_t>(scanNumber);
    // Each scan keeps its own point count: the largest of its own files.
    int points = 0;
    for (const ScanColumn& column : scan.columns) points = std::max(points, static_cast<int>(column.points.size()));
    groupMaxPoints = std::max(groupMaxPoints, points);
    scan.params.nPoints = static_cast<int16_t>(groupMaxPoints);
    if (scan.params.speedRpm == 0) {
      run.scans.pop_back();
      continue;
    }
    if (newScan || !runId) EmptyScanAsk(run.ScanCount() - 1, scan, run.cellInfo, &run.selectedScans);
  }
  if (run.ScanCount() == 0 && leftOut > 0) return tellAndReturn(kNoScanLoaded);
  tellAndReturn(0);
  if (runId && WavelengthsCheck(run) == 2) return kWavelengthsRefused;
  run.SpeedStagesFind(meanSpeed_, settings_.speedTolerance);
  run.cellInfo.numScansTaken = static_cast<int16_t>(run.ScanCount());
  if (interference > 0) {
    CoreMessageShow(PromptIcon::Information,
                    fmt::sprintf("Warning: %d entries in column 3 were ignored,\n"
                                 "because interference data cannot have standard deviations in the scan file.",
                                 interference));
  }
  run.BadScanFlagsUpdate();
  if (view_ == nullptr && loadedDescription.has_value()) description = *loadedDescription;
  // The run's time is that of its first scan file when the set names none.
  if (!runTime.has_value()) {
    struct stat status {};
    const std::string first = files.empty() ? set.ScanFilePath(0) : set.directory + "/" + files[0].fileName;
    if (::stat(first.c_str(), &status) == 0) runTime = status.st_mtime;
  }
  return 0;
}

void PreprocessorEngine::WavelengthChoice(CellScanData2& run, CFileInfo& set, const CFileInfo& kept) {
  const double tolerance = settings_.sameWavelengthTolerance;
  std::vector<float> wavelengths;
  std::vector<int> counts;
  int others = 0;
  // Every speed's scans: the choice keeps or drops the scans of all of them.
  for (int s = 0; s < run.ScanCount(); ++s) {
    const float w = run.scans[static_cast<size_t>(s)].params.waveLengthNm;
    auto it = std::find_if(wavelengths.begin(), wavelengths.end(),
                           [&](float listed) { return std::fabs(listed - w) <= tolerance; });
    if (it != wavelengths.end()) {
      ++counts[static_cast<size_t>(it - wavelengths.begin())];
    } else if (wavelengths.size() < 10) {
      wavelengths.push_back(w);
      counts.push_back(1);
    } else {
      ++others;
    }
  }
  offeredWavelengths = static_cast<int>(wavelengths.size());
  shownWavelength = wavelengths.empty() ? 0.0f : wavelengths.front();
  if (wavelengths.size() <= 1 || tolerance < 0.0 || view_ == nullptr) return;
  const std::optional<int> choice = view_->WavelengthChoose(wavelengths, counts, others);
  if (!choice.has_value()) return;  // Cancel keeps all scans
  if (*choice == 4) {
    run.cellInfo.flags |= kCellSingleRunAllWavelengths;
    return;
  }
  if (*choice < 0 || *choice >= static_cast<int>(wavelengths.size())) return;
  const float w = wavelengths[static_cast<size_t>(*choice)];
  shownWavelength = w;
  const float low = static_cast<float>(w - tolerance), high = static_cast<float>(w + tolerance);
  // The bad-scan marks follow their scans to their new places.
  std::set<int16_t> bad;
  int16_t place = 0;
  for (int s = 0; s < run.ScanCount(); ++s) {
    const float at = run.scans[static_cast<size_t>(s)].params.waveLengthNm;
    if (at < low || at > high) continue;
    if (run.cellInfo.badScanSet.contains(static_cast<int16_t>(s))) bad.insert(place);
    ++place;
  }
  run.ScansKeepAtWavelength(low, high);
  run.cellInfo.badScanSet = std::move(bad);
  run.SpeedStagesFind(meanSpeed_, settings_.speedTolerance);
  run.cellInfo.numScansTaken = static_cast<int16_t>(run.ScanCount());
  run.BadScanFlagsUpdate();
  set = kept;
}

void PreprocessorEngine::SpeedQuestion(CellScanData2& run) {
  if (CellInfoStageCount(run.cellInfo) <= 1 || run.ScanCount() < 2) return;
  int lowest = 0, highest = 0;
  const int mean = run.SpeedAverageSet(false, lowest, highest);
  // The spread of the whole run, whichever way the speed went.
  const int spread = std::abs(run.scans.back().params.speedRpm - run.scans.front().params.speedRpm);
  if (spread > 2 * settings_.speedTolerance || lowest == highest) return;
  const std::string text = fmt::format(
      "Scans are not all the same speed, but are in range {} - {}, with an average of {:.2f} RPM.\n\nShould these "
      "scans be considered as a single speed, with the nominal speed set to {} RPM?\n\nYou can avoid this message by "
      "changing the speed tolerance in Preferences / Preprocessor.",
      lowest, highest, meanSpeed_, mean);
  if (CoreAsk(text, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) return;
  run.SpeedAverageSet(true, lowest, highest);
  run.cellInfo.speedRpm = mean;
  run.cellInfo.nSpeeds = 1;
  run.cellInfo.scanAtSpeed[0] = 0;
  run.cellInfo.speedForScans[0] = mean;
  PlotScanBitsInit(run.cellInfo, true);
}

void PreprocessorEngine::PlotScanBitsInit(CellInfo& info, bool plotStart) const {
  std::fill(std::begin(info.scansToPlot), std::end(info.scansToPlot), 0u);
  const int stages = CellInfoStageCount(info);
  const int m = std::max(settings_.plotInitMax, 1);
  for (int k = 0; k < stages; ++k) {
    const int start = info.scanAtSpeed[k];
    const int end = k + 1 < stages ? info.scanAtSpeed[k + 1] : info.numScansTaken;
    const int length = end - start;
    if (length <= 0) continue;
    const float step = static_cast<float>(length) / static_cast<float>(plotStart ? std::max(m - 1, 1) : m);
    const int whole = std::max(static_cast<int>(step), 1);
    const float fraction = step - static_cast<float>(static_cast<int>(step));
    float carry = 0.0f;
    int position = start;
    int covered = 0;
    for (int visited = 0; visited < m && covered < length && position < end; ++visited) {
      if (!info.badScanSet.contains(static_cast<int16_t>(position)) && position < CellInfo::kScansToPlotBits)
        info.scansToPlot[position / 32] |= 1u << (position % 32);
      if (carry >= 1.0f) {
        ++position;
        ++covered;
        carry -= 1.0f;
      }
      position += whole;
      covered += whole;
      carry += fraction;
    }
  }
}

bool PreprocessorEngine::RunTypeSet(bool equilibrium) {
  CellScanData2* run = CurrentRun();
  const bool was = run != nullptr && (run->cellInfo.flags & kCellEquilibrium) != 0;
  // Too many scans for an equilibrium run: the box says so, and the run, its
  // type and whether one was chosen stay as the user had them.
  if (run != nullptr && equilibrium && !was && !BlankScanCountCheck(run, nullptr)) return false;
  runTypeChosen = true;
  if (run == nullptr) return true;
  if (was != equilibrium) changes |= kChangeRunType;
  if (!equilibrium) {
    run->cellInfo.flags &= static_cast<uint8_t>(~kCellEquilibrium);
    run->blankInfo.nBlankSets = 0;
    return true;
  }
  if (was) return true;
  run->cellInfo.flags |= kCellEquilibrium;
  const int scans = run->ScanCount();
  run->blankInfo = BlankInfo{};
  run->blankInfo.blankFlags = 1;
  run->blankInfo.nDataScans = static_cast<uint16_t>(std::min(scans, 0xFFFF));
  // No blanks, and every data scan selected.
  for (int s = 0; s < run->blankInfo.nDataScans; ++s) run->blankInfo.dataScansToAverage[s / 32] |= 1u << (s % 32);
  return true;
}

std::unique_ptr<CellDataReadRequest> PreprocessorEngine::CellDataReadBegin(const CFileInfo* chosen,
                                                                            const std::string& itemText) {
  // A developer's comparison read is for this call only, whether it reads or not.
  const bool comparison = std::exchange(testRead, false);
  if (chosen == nullptr || itemText == kNoFilesFound) {
    if (view_ != nullptr) view_->QuestionSound();
    return nullptr;
  }
  const std::optional<CFileInfo> prepared = NewDataPrepare(chosen, itemText, currentSlot_ == 0);
  if (!prepared.has_value()) return nullptr;
  if (prepared->sourceKind == 0) {
    if (view_ != nullptr) view_->QuestionSound();
    return nullptr;
  }
  const std::string path = prepared->ScanFilePath(0);
  std::error_code error;
  (void)std::filesystem::file_size(path, error);
  if (error) {
    CoreMessageShow(PromptIcon::Error, "file_size: " + path + "\n" + error.message());
    return nullptr;
  }
  auto request = std::make_unique<CellDataReadRequest>();
  request->previousSet = currentSet;
  currentSet = *prepared;
  // The profile names the last data that were read: this file once the
  // loader has taken it, so a refused file is never offered at the next start.
  cellDataBrowseDir = prepared->directory;
  ProfileWrite();
  if (view_ != nullptr) view_->ProgressShow("Reading cell data file", 100);
  request->path = path;
  request->slot = comparison ? 1 : currentSlot_;
  request->database = settings_.job.experimentDatabase;
  return request;
}

void PreprocessorEngine::CellDataReadRun(CellDataReadRequest& request) {
  uint32_t status = 0;
  request.result = CellDataFileLoad(request.path, true, false, true, true, request.tagBits, request.run, status,
                                    nullptr, request.progress, request.database);
  request.changes |= status & (kChangeConvertedToSingle | kChangeMwlRepair);
}

int PreprocessorEngine::CellDataReadComplete(std::unique_ptr<CellDataReadRequest> request) {
  if (view_ != nullptr) view_->ProgressHide();
  const int result = request->result;
  if (result != 0 && !CellDataReadCodeShown(result))
    CoreMessageShow(PromptIcon::Error, CellDataReadCodeText(result, request->path));
  if ((result != 0 && result != 7) || request->run == nullptr) {
    // The previous run and set stay.
    currentSet = request->previousSet;
    return result;
  }
  lastCellData = request->path;
  lastCentrifuge = -1;
  ProfileWrite();
  if (request->slot != currentSlot_) {
    // The developer's second run, read for comparison only: it waits in its
    // slot and the run shown keeps its set, its changes and its texts.
    SlotRunSet(request->slot, std::move(request->run));
    currentSet = request->previousSet;
    return result;
  }
  SlotRunSet(request->slot, std::move(request->run));
  CellScanData2& run = *runs_[request->slot];
  loadedTagBits = request->tagBits;
  loadedFormatVersion = run.cellInfo.inputCellInfoVersion != 0 ? run.cellInfo.inputCellInfoVersion
                                                                  : kCurrentCellFileVersion;
  changes = request->changes;
  if (run.cellInfo.inputCellInfoVersion != 0 && run.cellInfo.inputCellInfoVersion != kCurrentCellFileVersion)
    changes |= kChangeOlderFormat;
  int first = run.cellInfo.scan0Number;
  if (first >= 0 && run.ScanCount() >= first && run.ScanCount() - first <= kMaxScans) {
    currentSet.firstScan = first;
    currentSet.startScan = first;
    currentSet.lastScan = run.ScanCount();
    currentSet.rangeSet = 1;
  }
  run.wavelengthsToPlot.assign(static_cast<size_t>(std::max(run.WavelengthCount(), 1)), false);
  run.wavelengthsToPlot[static_cast<size_t>(run.IsMultiWavelength() ? run.WavelengthCount() / 2 : 0)] = true;
  speedIndex = 0;
  run.sourceName = request->path;
  run.sourceKind = kSourceRun;
  runTypeChosen = true;
  description = std::string(run.title.descr, strnlen(run.title.descr, sizeof run.title.descr));
  runTime = RunTimeFromTitle(run.title.centrifugeRunDate, run.title.centrifugeRunTime);
  simulated = run.cellInfo.simInfoLength > 0;
  // A file without a plot scale of its own (a simulated or deconvolved run,
  // one of an early version) is scaled to its data. The user changed nothing
  // by opening it, so closing it asks nothing; a scale the user then sets
  // counts as a change as ever.
  const std::optional<PlotRanges> stored = StoredPlotScale(run);
  plotRanges = stored ? *stored : PlotRangesCompute();
  editedLimits = plotRanges;
  SlotReadFinish();
  if (view_ != nullptr) view_->RunShow();
  return result;
}

int PreprocessorEngine::CellDataRead(const CFileInfo* chosen, const std::string& itemText) {
  std::unique_ptr<CellDataReadRequest> request = CellDataReadBegin(chosen, itemText);
  if (request == nullptr) return -1;
  CellDataReadRun(*request);
  return CellDataReadComplete(std::move(request));
}

bool PreprocessorEngine::ChangesStoreAsk(const std::string& reason) {
  CellScanData2* run = CurrentRun();
  if (currentSet.sourceKind == 0 || run == nullptr) return true;
  if (view_ != nullptr) view_->ValuesTake();
  const std::string title(run->title.descr, strnlen(run->title.descr, sizeof run->title.descr));
  if (description != title) changes |= kChangeDescription;
  if (PlotLimitsDiffer(editedLimits, plotRanges)) changes |= kChangePlotScale;
  if (run->IsMultiWavelength() && deconvolutionPanel_ != nullptr && deconvolutionPanel_->ChangedSinceShown() &&
      DeconvolutionDiffers(deconvolutionPanel_->InputsRead(), *run)) {
    changes |= kChangeDeconvolution;
  }
  if (changes == 0) return true;
  bool asked = false;
  if (!reason.empty()) {
    const PromptAnswer answer =
        CoreAsk(ChangeListText(changes) + "Do you want to write out the data you just processed " + reason + "?",
            PromptButtons::YesNoCancel, PromptIcon::Warning);
    if (answer == PromptAnswer::Cancel) return false;
    if (answer == PromptAnswer::No) return true;
    asked = true;
  }
  if (!asked && (changes & kChangeOlderFormat) != 0 && !settings_.noWarnAbrFormatChange) {
    const std::string text = fmt::format(
        "Input file is an older format ({});\noutput file will be the current version ({}, requires Brunvel "
        "v{}.{:02} or later to read).\n\nOK to proceed with storing the file in the newer version?",
        loadedFormatVersion, kCurrentCellFileVersion, 790 / 100, 790 % 100);
    if (CoreAsk(text, PromptButtons::YesNo, PromptIcon::Warning) != PromptAnswer::Yes) return false;
  }
  if (!runTypeChosen) {
    CoreMessageShow(PromptIcon::Warning, kRunTypeMissing);
    return false;
  }
  std::string path;
  if (!RunFileStore(path, false, settings_.compressRunFiles)) return false;
  changes = 0;
  return true;
}

void PreprocessorEngine::LimitsApply() {
  if (PlotLimitsDiffer(editedLimits, plotRanges)) changes |= kChangePlotScale;
  plotRanges = editedLimits;
}

bool PreprocessorEngine::RunFileNameMake(std::string& path, bool keepDeconvolution, bool& compress) {
  CellScanData2* run = CurrentRun();
  if (run == nullptr) return false;
  if (view_ != nullptr) view_->ValuesTake();
  if (deconvolutionPanel_ != nullptr && deconvolutionPanel_->HasWindow())
    DeconvolutionCopy(deconvolutionPanel_->InputsRead(), *run);
  else if (!keepDeconvolution)
    run->nDeconvSpecies = 0;
  if (run->ScanCount() == static_cast<int>(run->cellInfo.badScanSet.size()) &&
      CoreAsk("are no scans\n\nDo you want to store the run file anyways?", PromptButtons::YesNo,
          PromptIcon::Question) != PromptAnswer::Yes) {
    return false;
  }
  if (view_ != nullptr && !SpeedsPlacedCheck(*run)) return false;
  CFileInfo target = currentSet;
  if (currentSet.sourceKind == kSourceRun) {
    // A cell data file goes back to its own path.
    path = target.ScanFilePath(0);
    return true;
  }
  if (view_ == nullptr) {
    target.Clear();
    target.TypeSet(kSourceRun);
    target.PathSplit(path);
    path = target.ScanFilePath(0);
    return true;
  }
  const std::optional<CellFileNameChoice> choice =
      view_->CellFileNameAsk(NamePrefix(), NameSuffixInitial(), currentSet.directory, compress);
  if (!choice.has_value()) return false;
  compress = choice->compress;
  nameSuffix = choice->suffix;
  path = choice->directory + "/" + choice->fileName;
  ExperimentInfoAfterName(*run);
  return true;
}

bool PreprocessorEngine::SpeedsPlacedCheck(const CellScanData2& run) {
  if ((run.cellInfo.flags & kCellEquilibrium) == 0) return true;
  const std::vector<UnplacedSpeed> unplaced = UnplacedSpeedsFind(run.cellInfo);
  if (unplaced.empty()) return true;
  CoreMessageShow(PromptIcon::Warning, UnplacedSpeedsText(unplaced, CellInfoStageCount(run.cellInfo)));
  // The user places them where they are missing: the first such speed shows.
  speedIndex = unplaced.front().stage;
  plotRanges = PlotRangesCompute();
  editedLimits = plotRanges;
  view_->RunShow();
  return false;
}

void PreprocessorEngine::ExperimentInfoAfterName(CellScanData2& run) {
  if (settings_.experimentInfoNewFiles) {
    if (view_->ExperimentConditionsEdit(run.ExperimentInfoReset())) {
      changes |= kChangeExperimentInfo;
      run.cellInfo.flags |= kCellExperimentInfo;
    }
  } else if (settings_.experimentInfoOldFiles && (run.cellInfo.flags & kCellExperimentInfo) == 0 &&
             CoreAsk("This run file contains no experiment data; do you want to add it?\n\n\"Experiment data\" is a set "
                 "of values, such as buffer components,\nthat describe the conditions under which your centrifuge run "
                 "was done",
                 PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes) {
    view_->ExperimentConditionsEdit(run.experimentalInfo);
  }
}

std::string PreprocessorEngine::NameSuffixInitial() const {
  const CellScanData2* run = CurrentRun();
  if (run == nullptr || run->IsMultiWavelength() || offeredWavelengths <= 1) return nameSuffix;
  return WavelengthSuffixApply(nameSuffix, shownWavelength);
}

int PreprocessorEngine::ReferencePair(CellScanData2& run, const CFileInfo& set,
                                      const std::vector<ScanFileEntry>& files) {
  CFileInfo reference = set;
  std::string name = reference.baseName + "." + reference.extension;
  std::replace(name.begin(), name.end(), 'A', 'B');
  reference.NameSet(name);
  reference.startScan = reference.firstScan;
  reference.sourceKind = kSourceCentIntRef;
  std::vector<ScanFileEntry> referenceFiles = files;
  for (ScanFileEntry& entry : referenceFiles) std::replace(entry.fileName.begin(), entry.fileName.end(), 'A', 'B');
  CellScanData2 second(templateCellInfo);
  second.MwlFormatSet(static_cast<uint8_t>(reference.mwlFormat));
  const int result = CentDataRead(second, speedIndex, reference, referenceFiles);
  if (result != 0) return result;
  // No at "proceed anyway": nothing read.
  return run.ScanSetsCompare(second) < 0 ? -1 : 0;
}


std::string PreprocessorEngine::NamePrefix() const {
  const CellScanData2* run = CurrentRun();
  if (settings_.nameAbrChoice == 2) return {};
  if (settings_.nameAbrChoice == 1) {
    const std::string source = run != nullptr ? std::string(run->cellInfo.scanFilePath,
                                                            strnlen(run->cellInfo.scanFilePath,
                                                                    sizeof run->cellInfo.scanFilePath))
                                              : std::string();
    const std::string name = std::filesystem::path(source).stem().string();
    std::string upper = name.substr(0, 5);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper == "RUNID") {
      size_t end = 5;
      while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
      return name.substr(0, end);
    }
    std::string prefix;
    for (char c : description) {
      if (std::string_view("\\/:*?\"<>| ").find(c) == std::string_view::npos) prefix += c;
    }
    return prefix.substr(0, 225);
  }
  char date[16] = {};
  if (runTime.has_value()) {
    std::tm tm{};
    localtime_r(&*runTime, &tm);
    std::strftime(date, sizeof date, "%Y%m%d", &tm);
  }
  return date;
}

bool PreprocessorEngine::RunFileStore(std::string& path, bool keepDeconvolution, bool compress) {
  if (!RunFileNameMake(path, keepDeconvolution, compress)) return false;
  if (!RunWrite(*CurrentRun(), path, compress)) return false;
  changes = 0;
  return true;
}

bool PreprocessorEngine::RunFileStore(CellScanData2& run, std::string& path, bool compress) {
  return RunWrite(run, path, compress);
}

bool PreprocessorEngine::RunWrite(CellScanData2& run, const std::string& path, bool compress) {
  CellDataWriteRequest request;
  request.description = description;
  request.runTime = runTime;
  request.plotScaleXmin = plotRanges.xMin;
  request.plotScaleXmax = plotRanges.xMax;
  request.plotScaleYmin = plotRanges.yMin;
  request.plotScaleYmax = plotRanges.yMax;
  const auto [xStyle, yStyle] =
      plotAxisStyles.value_or(std::pair{run.cellInfo.xGridType, run.cellInfo.yGridType});
  request.xGridType = xStyle;
  request.yGridType = yStyle;
  request.compress = compress;
  request.simulated = simulated;
  request.settings = settings_.job.write;
  const CellScanData2& deleted = runs_[0] != nullptr ? *runs_[0] : run;
  std::string error;
  return CellDataFileWrite(request, run, deleted, path, error, settings_.job.experimentDatabase);
}

PlotRanges PreprocessorEngine::PlotRangesCompute() const {
  PlotRanges ranges;
  const CellScanData2* run = CurrentRun();
  if (run == nullptr) return ranges;
  const CellInfo& info = run->cellInfo;
  const int stages = CellInfoStageCount(info);
  int first = 0, end = run->ScanCount();
  if (speedIndex >= 0 && speedIndex < stages) {
    first = info.scanAtSpeed[speedIndex];
    if (speedIndex + 1 < stages) end = info.scanAtSpeed[speedIndex + 1];
  }
  for (int s = first; s < end && s < run->ScanCount(); ++s) {
    if (s >= CellInfo::kScansToPlotBits || (info.scansToPlot[s / 32] & (1u << (s % 32))) == 0) continue;
    const ScanRecord& scan = run->scans[static_cast<size_t>(s)];
    for (size_t j = 0; j < run->wavelengthsToPlot.size(); ++j) {
      if (!run->wavelengthsToPlot[j]) continue;
      const int col = static_cast<int>(j);
      if (run->PointCount(s, col) <= 0) continue;
      ExtremeRecord rMin{0, 0, 0, 1e10f}, rMax{0, 0, 0, -1e10f}, sMin{0, 0, 0, 1e10f}, sMax{0, 0, 0, -1e10f};
      run->ScanExtremesUpdate(s, col, rMin, rMax, sMin, sMax);
      const ScanColumn& column = scan.columns[j];
      const float g = column.jitterAdjust + column.fringeShift;
      ranges.xMin = std::min(ranges.xMin, rMin.value);
      ranges.xMax = std::max(ranges.xMax, rMax.value);
      ranges.yMin = std::min(ranges.yMin, sMin.value - g);
      ranges.yMax = std::max(ranges.yMax, std::min(sMax.value - g, std::numeric_limits<float>::max()));
    }
  }
  return ranges;
}

}  // namespace brunvel
