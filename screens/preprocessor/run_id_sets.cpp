// File lists of RunID sets and of sets chosen by name.
#include "screens/preprocessor/run_id_sets.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "core/data/values/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "files/cell_scan_data.h"
#include "files/run_id_names.h"
#include "files/simulation/sim_info_file.h"
#include "screens/preprocessor/preprocessor_texts.h"
#include "util/box_list.h"

namespace brunvel {

namespace {

// Turns scan files into ScanFileEntry rows holding stage, scan index, scan number and wavelength,
// either from a folder search or from a list of names. RunIdSetList repeats RunIdScanFilesFind
// with a growing set of excluded stages until a pass excludes nothing. NamedSetList keeps the
// order of the names it is given and also writes the scan range back into the set.
// RunIdMissingWavelengthsWarn works on a finished list and compares each scan with the union of
// all wavelengths. Wavelengths are held in tenths of a nanometre, so 280 nm is 2800.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The part after the last "." without the dot itself; empty when the name has no dot.
std::string ExtensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The scan number of a classic name: the digits that end nearest before the last ".".
int ClassicScanNumber(const std::string& name) {
  const size_t dot = name.rfind('.');
  size_t end = dot == std::string::npos ? name.size() : dot;
  while (end > 0 && !std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
  // A name without digits gives -1. NamedSetList stores it as the scan index, and its range test
  // then leaves the set's range alone if such a name is first or last.
  if (begin == end) return -1;
  // At most the last six digits count, so std::stoi stays within an int: digits 1200000045 are cut
  // to 000045 and give 45.
  begin = std::max(begin, end - std::min<size_t>(end - begin, 6));
  return std::stoi(name.substr(begin, end - begin));
}

}  // namespace

int RunIdScanFilesFind(const std::string& directory, const std::string& firstName, const std::string& extension,
                       const std::set<int>& excludedStages, std::vector<ScanFileEntry>& entries) {
  entries.clear();
  const size_t dash = firstName.find('-');
  // The prefix keeps the dash, so a stage or scan part after it does not narrow the search.
  // Without a dash the whole name must match, in any case.
  const std::string prefix = Upper(dash == std::string::npos ? firstName : firstName.substr(0, dash + 1));
  std::vector<std::string> names;
  // With an error code passed, a folder that cannot be opened gives an empty loop instead of an
  // exception; the list is then empty and the result 0.
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = item.path().filename().string();
    if (Upper(name.substr(0, prefix.size())) == prefix) names.push_back(name);
  }
  // The folder iterator promises no order, and the index step below compares a file only with the
  // one before it, so it relies on this sort.
  std::sort(names.begin(), names.end());
  // One bit for each tenth from 2000 to 8000, both ends included; 280 nm is 2800 and sets bit 800.
  // A wavelength found in many scans sets the same bit and counts once.
  std::bitset<6001> marked;
  int index = -1, lastStage = -1, lastScan = -1;
  for (const std::string& name : names) {
    RunIdFields fields;
    if (RunIdFileNameParse(name, fields) != 0) continue;
    if (Upper(ExtensionOf(name)) != Upper(extension)) continue;
    if (excludedStages.contains(fields.sNumber)) continue;
    // Excluded stages were skipped above, so they leave no gap in the index. Files of stage 1 scan
    // 1 at two wavelengths, stage 1 scan 2 and stage 2 scan 1 get 0, 0, 1, 2.
    if (fields.sNumber != lastStage || fields.scanNumber != lastScan) ++index;
    lastStage = fields.sNumber;
    lastScan = fields.scanNumber;
    ScanFileEntry entry;
    entry.fileName = name;
    entry.stage = static_cast<int8_t>(fields.sNumber);
    entry.scanIndex = static_cast<int16_t>(index);
    entry.scanNumber = static_cast<int16_t>(fields.scanNumber);
    // A negative wavelength becomes 0, which lies outside the counted range; the file is still
    // listed.
    entry.wavelength = static_cast<int16_t>(std::max(fields.wavelength, 0) * 10);
    if (entry.wavelength >= 2000 && entry.wavelength <= 8000) marked.set(static_cast<size_t>(entry.wavelength - 2000));
    entries.push_back(entry);
  }
  return static_cast<int>(marked.count());
}

std::string WavelengthListText(const std::set<uint16_t>& wavelengths) {
  std::string text;
  for (uint16_t w : wavelengths) text += WavelengthText(w) + " ";
  return text;
}

std::set<uint16_t> RunIdMissingWavelengthsWarn(const std::vector<ScanFileEntry>& entries) {
  std::set<uint16_t> all;
  std::map<std::pair<int, int>, std::pair<int, std::set<uint16_t>>> perScan;  // (stage, index) -> number, wavelengths
  for (const ScanFileEntry& entry : entries) {
    all.insert(static_cast<uint16_t>(entry.wavelength));
    // The first file of a scan creates its record; later ones find it again, so the iterator is
    // valid either way and the wavelength is added to the same set.
    auto [it, added] = perScan.try_emplace({entry.stage, entry.scanIndex}, entry.scanNumber, std::set<uint16_t>{});
    it->second.second.insert(static_cast<uint16_t>(entry.wavelength));
  }
  // One notice for the whole set, however many scans lack wavelengths.
  std::vector<std::string> lacking;
  std::string single;
  for (const auto& [key, scan] : perScan) {
    std::set<uint16_t> missing;
    // Both sets are sorted, as set_difference requires. With 2600 and 2800 in the list, a scan
    // that has only 2800 is missing 2600.
    std::set_difference(all.begin(), all.end(), scan.second.begin(), scan.second.end(),
                        std::inserter(missing, missing.end()));
    if (missing.empty()) continue;
    lacking.push_back(fmt::format("Scan {}: {}nm", scan.first, WavelengthListText(missing)));
    if (lacking.size() == 1)
      single = fmt::format("Be aware that scan {} is missing the wavelength {}nm.\n\nYou'll be able to ignore the "
                           "scan after all scans are loaded.",
                           scan.first, WavelengthListText(missing));
  }
  if (lacking.size() == 1) CoreMessageShow(PromptIcon::Information, single);
  if (lacking.size() > 1)
    CoreMessageShow(PromptIcon::Information,
                    fmt::format("Be aware that {} scans are missing wavelengths:\n{}\n\nYou'll be able to ignore "
                                "these scans after all scans are loaded.",
                                lacking.size(), BoxListText(lacking, 12)));
  return all;
}

// Each pass lists the folder afresh, so scan indices are renumbered without the excluded stages.
// The loop ends because a further pass needs a newly excluded stage, and an excluded stage is not
// listed again. A stage kept with "No" is asked about again if another stage was excluded in the
// same pass.
std::vector<ScanFileEntry> RunIdSetList(const CFileInfo& set) {
  std::set<int> excluded;
  std::vector<ScanFileEntry> entries;
  for (;;) {
    RunIdScanFilesFind(set.directory, set.baseName + "." + set.extension, set.extension, excluded, entries);
    std::map<int, int> perStage;
    for (const ScanFileEntry& entry : entries) {
      // Files of stages outside 1 to 19 are kept but never asked about.
      if (entry.stage >= 1 && entry.stage <= 19) ++perStage[entry.stage];
    }
    bool excludedAny = false;
    for (const auto& [stage, files] : perStage) {
      if (files != 1 && files != 2) continue;
      const std::string question =
          fmt::format("WARNING: Stage {} has only {} scan{}. Do you want to exclude {} stage (recommended)?", stage,
                      files, files == 1 ? "" : "s", files == 1 ? "this" : "these");
      if (CoreAsk(question, PromptButtons::YesNo, PromptIcon::Warning) == PromptAnswer::Yes) {
        excluded.insert(stage);
        excludedAny = true;
      }
    }
    if (!excludedAny) return entries;
  }
}

std::vector<ScanFileEntry> NamedSetList(CFileInfo& set) {
  std::vector<ScanFileEntry> entries;
  int index = -1, lastNumber = -1;
  for (const std::string& name : set.names) {
    // A simulation's information file is picked with its scans by their
    // shared extension; it is read as the run's simulation record, not as a scan.
    if (IsSimInfoFileName(name)) continue;
    ScanFileEntry entry;
    entry.fileName = name;
    RunIdFields fields;
    if (name.size() > 23 && Upper(name.substr(0, 5)) == "RUNID" && RunIdFileNameParse(name, fields) == 0) {
      // The index rises when the scan number differs from that of the previous RunID name, so the
      // wavelengths of one scan share an index if their names follow each other.
      if (fields.scanNumber != lastNumber) ++index;
      lastNumber = fields.scanNumber;
      entry.scanNumber = static_cast<int16_t>(fields.scanNumber);
      entry.scanIndex = static_cast<int16_t>(index);
      entry.wavelength = static_cast<int16_t>(std::max(fields.wavelength, 0) * 10);
    } else {
      // For a classic name the number in the name serves as the index too, and the wavelength
      // stays 0.
      const int number = ClassicScanNumber(name);
      entry.scanNumber = static_cast<int16_t>(number);
      entry.scanIndex = static_cast<int16_t>(number);
    }
    entries.push_back(entry);
  }
  if (!entries.empty()) {
    const int first = entries.front().scanIndex, last = entries.back().scanIndex;
    // The range comes from the first and last entries, not from a minimum and maximum. Names 12 to
    // 40 in order set 12 and 40; a descending list, a negative index or too wide a span leaves the
    // set's fields as they were.
    if (first >= 0 && last >= first && last - first <= kMaxScans) {
      set.firstScan = first;
      set.lastScan = last;
      set.startScan = first;
    }
  }
  return entries;
}

}  // namespace brunvel
