// Picking run files and listing what the pick points at.
#include "ui/files/run_file_pickers.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "config/experiment_folder_names.h"
#include "config/path_helpers.h"
#include "config/preference_set.h"
#include "config/run_file_kinds.h"
#include "config/run_folder_layout.h"
#include "core/data/services/prompt_services.h"
#include "ui/controls/combo_box_file.h"
#include "util/text_helpers.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {

const char* const kCellDataFileFilter = "Cell data files (*.abr)|*.abr|All files|*.*||";
const char* const kScanFileFilter =
    "Ultracentrifuge interference (nnnnnn.IPc)|*.IP1;*.IP2;*.IP3;*.IP4;*.IP5;*.IP6;*.IP7;*.IP8; *.IPS|"
    "Ultracentrifuge absorbance (nnnnnn.RAc)|*.RA1;*.RA2;*.RA3;*.RA4;*.RA5;*.RA6;*.RA7;*.RA8; *.RAS|"
    "Ultracentrifuge intensity (nnnnnn.RIc)|*.RI1;*.RI2;*.RI3;*.RI4;*.RI5;*.RI6;*.RI7;*.RI8; *.RIS|"
    "Ultracentrifuge fluorescence (nnnnnn.FIc)|*.FI1;*.FI2;*.FI3;*.FI4;*.FI5;*.FI6;*.FI7;*.FI8; *.FIS|"
    "Ultracentrifuge multi-wavelength (*.mwrs)|*.mwrs|"
    "Ultracentrifuge multi-wavelength (nnnnnn.MWc)|*.MW1;*.MW2;*.MW3;*.MW4;*.MW5;*.MW6;*.MW7;*.MW8; *.MWS|"
    "Ultracentrifuge multi-wavelength absorbance (RunIDnnn*.RAc)|"
    "RunID*.RA1;RunID*.RA2;RunID*.RA3;RunID*.RA4;RunID*.RA5;RunID*.RA6;RunID*.RA7;RunID*.RA8;RunID*.RAS|"
    "Ultracentrifuge multi-wavelength interference (RunIDnnn*.IPc)|"
    "RunID*.IP1;RunID*.IP2;RunID*.IP3;RunID*.IP4;RunID*.IP5;RunID*.IP6;RunID*.IP7;RunID*.IP8;RunID*.IPS|"
    "All files|*.*||";

// The Qt dialog reads the patterns from the last parentheses of each entry.
std::string FileDialogFilterText(const std::string& pairs) {
  const std::vector<std::string> parts = StringSplit(pairs, '|');
  std::string text;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns;
    for (std::string pattern : StringSplit(parts[i + 1], ';')) {
      StringTrimChars(pattern, " ");
      if (pattern == "*.*") pattern = "*";
      if (!pattern.empty()) patterns += (patterns.empty() ? "" : " ") + pattern;
    }
    text += (text.empty() ? "" : ";;") + parts[i] + " (" + patterns + ")";
  }
  return text;
}

namespace {

// Scan files of several cells in one pick would merge into one run under the
// last cell's description; a cell data file holds one cell, so the user picks
// the cell whose files are kept (the extension names the cell: RA1, RA2, ...).
// False when the user cancels.
bool OneCellKeep(std::vector<std::string>& names) {
  const auto extensionOf = [](const std::string& name) {
    const size_t dot = name.rfind('.');
    return StringUpper(dot == std::string::npos ? std::string() : name.substr(dot + 1));
  };
  std::vector<std::string> extensions;
  std::vector<int> counts;
  for (const std::string& name : names) {
    const std::string extension = extensionOf(name);
    const auto found = std::find(extensions.begin(), extensions.end(), extension);
    if (found == extensions.end()) {
      extensions.push_back(extension);
      counts.push_back(1);
    } else {
      ++counts[static_cast<size_t>(found - extensions.begin())];
    }
  }
  if (extensions.size() < 2) return true;
  ChoiceRequest request;
  request.caption = "Brunvel";
  request.texts = {"The files you chose belong to " + std::to_string(extensions.size()) +
                   " cells or kinds of scan.\n\nA cell data file holds the scans of one cell: choose the files "
                   "to preprocess below."};
  for (size_t k = 0; k < extensions.size(); ++k)
    request.comboChoices.push_back("*." + extensions[k] + "  (" + std::to_string(counts[k]) + " files)");
  request.buttons = {"OK", "", "", "Cancel"};
  const ChoiceAnswer answer = CoreChoice(request);
  if (answer.button != 0) return false;
  const std::string kept = extensions[static_cast<size_t>(std::clamp(answer.comboSelection, 0,
                                                                     static_cast<int>(extensions.size()) - 1))];
  std::erase_if(names, [&](const std::string& name) { return extensionOf(name) != kept; });
  return true;
}

// The scan number a picked file name starts with (after a leading channel
// letter); none for a name that starts with no number.
std::optional<int32_t> PickedScanNumber(const std::string& name) {
  const size_t start = !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) ? 1 : 0;
  if (start >= name.size() || !std::isdigit(static_cast<unsigned char>(name[start]))) return std::nullopt;
  return LeadingNumber(name, start);
}

}  // namespace

int RunFilesBrowse(const std::string& title, const std::string& initialFolder, const std::string& defaultExtension,
                   const std::string& initialFileName, const std::string& filter, RunFilePick& pick,
                   RunFileChoice& experiments, CFileInfo& set, bool multiSelect) {
  FileDialogRequest request;
  request.kind = multiSelect ? FileDialogKind::OpenSeveral : FileDialogKind::Open;
  request.caption = title;
  request.directory = initialFolder;
  request.fileName = initialFileName;
  request.filter = FileDialogFilterText(filter);
  request.defaultExtension = defaultExtension;
  const std::optional<std::vector<std::string>> paths = PromptService::FileDialogSeveral(request);
  if (!paths || paths->empty()) return 2;

  // With multi-select the names list holds the picked path, or, for several
  // files, their folder and then their names in ascending byte order. The
  // layout is recognised from the folder of the files in either case.
  std::string chosen = paths->front();
  // A pick is a new set: nothing of the set picked before stays with it (its
  // scan range would name files this pick does not hold).
  set.Clear();
  if (multiSelect && paths->size() == 1) {
    set.NameAdd(chosen);
  } else if (multiSelect) {
    std::string folder = chosen;
    PathFileName(folder);
    std::vector<std::string> names;
    for (std::string path : *paths) names.push_back(PathFileName(path));
    if (!OneCellKeep(names)) return 2;
    std::sort(names.begin(), names.end());
    set.NameAdd(folder);
    for (const std::string& name : names) set.NameAdd(name);
    chosen = folder + "/" + names.front();
  }

  const size_t separator = chosen.find_last_of('/');
  const std::string pickFolder = separator == std::string::npos ? std::string() : chosen.substr(0, separator);
  pick.pickedFileName = separator == std::string::npos ? chosen : chosen.substr(separator + 1);
  const size_t dot = pick.pickedFileName.rfind('.');
  pick.extension = dot == std::string::npos ? std::string() : pick.pickedFileName.substr(dot);

  RunFolderLayout layout;
  const bool recognised = RunFolderLayoutRecognise(pickFolder, layout);
  pick.timeFolder = layout.timeFolder;
  pick.dateFolder = layout.dateFolder;
  experiments.entries.clear();
  experiments.selected = -1;
  if (recognised) {
    thePreferences.actualPathData = layout.dataRoot;
    ExperimentFolderNamesList(layout.dataRoot, RunFileFilter(4, thePreferences.validNamePattern),
                              thePreferences.actPathModel, experiments.entries);
    for (size_t i = 0; i < experiments.entries.size(); ++i)
      if (experiments.entries[i].text == layout.experiment) experiments.selected = static_cast<int>(i);
    pick.experimentPath = layout.dataRoot + "/" + layout.experiment;
  } else {
    pick.experimentPath.clear();
    pick.timeFolder.clear();
    pick.dateFolder.clear();
  }
  set.directory = pickFolder;
  return 1;
}

void ScanFilesPickListAdd(CFileInfo& set, RunFileChoice& setList) {
  if (set.names.empty()) return;
  std::string folder = set.names[0];
  std::string name;
  if (set.names.size() == 1) {
    name = PathFileName(folder);
    set.names[0] = name;
  } else {
    set.names.erase(set.names.begin());
    name = set.names[0];
  }
  set.DirAndNameSet(folder, name);
  set.runDate = static_cast<int64_t>(std::time(nullptr));
  // The box shows the range of the scan files picked. A file of another kind
  // picked with them (the information file "XLIinfo.IPS" that a simulation
  // leaves beside its scans matches their pattern) numbers no scan.
  if (set.names.size() > 1) {
    std::optional<int32_t> first, last;
    for (const std::string& picked : set.names) {
      const std::optional<int32_t> number = PickedScanNumber(picked);
      if (!number) continue;
      first = std::min(first.value_or(*number), *number);
      last = std::max(last.value_or(*number), *number);
    }
    if (first) set.ScanRangeSet(*first, *last);
  }

  auto copy = std::make_shared<CFileInfo>(set);
  setList.entries.push_back({"List of files", copy});
  setList.selected = static_cast<int>(setList.entries.size()) - 1;
  std::string extension = copy->extension;
  StringToLower(extension);
  const int32_t kind = RunFileDataKind(extension, SampleReferenceLetter(name), copy->mwlFormat,
                                       ChannelLetterGet(name, extension), ScanTypeCode(extension));
  copy->TypeSet(kind);  // refuses 0 and 6
  set.TypeSet(1);
}

void RunFilesComboFill(RunFileChoice& list, const CFileInfo& record, const std::string& fileName) {
  list.entries.clear();
  list.selected = -1;
  RunScanOptions options;
  options.useFilter = true;
  options.filter = RunFileFilter(2, thePreferences.abrFileNamePattern);
  std::string unused;
  RunFilesScan(record.directory, options, &list.entries, nullptr, unused);
  for (size_t i = 0; i < list.entries.size(); ++i)
    if (list.entries[i].text == fileName) list.selected = static_cast<int>(i);
}

void CellDataListWithPicked(RunFileChoice& list, const CFileInfo& record, const std::string& fileName) {
  RunFilesComboFill(list, record, fileName);
  if (list.selected >= 0) return;
  list.entries.push_back({fileName, std::make_shared<CFileInfo>(record)});
  list.selected = static_cast<int>(list.entries.size()) - 1;
}

void CellDataComboShowPicked(CComboBoxFile& combo, const CFileInfo& record, const std::string& fileName) {
  RunFileChoice list;
  CellDataListWithPicked(list, record, fileName);
  combo.ListSet(list.entries);
  combo.setCurrentIndex(list.selected);
}

}  // namespace brunvel
