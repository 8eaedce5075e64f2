// The file lists of scan-file sets chosen by name: a RunID set gathered from
// its folder stage by stage, and a set given as a list of names.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "files/file_info.h"

namespace brunvel {

// One listed file of a set chosen file by file.
struct ScanFileEntry {
  std::string fileName;
  int8_t stage = 1;
  int16_t scanIndex = 0;   // position of the scan in the run
  int16_t scanNumber = 0;  // from the file name
  int16_t wavelength = 0;  // 0.1 nm
};

// Every file of directory whose name begins like firstName up to its first
// "-", parses as a RunID name, has extension (any case) and is of no excluded
// stage, in name order; the scan index grows whenever the stage or the scan
// number changes. Returns the number of distinct wavelengths from 200.0 to
// 800.0 nm (others never index the count).
int RunIdScanFilesFind(const std::string& directory, const std::string& firstName, const std::string& extension,
                       const std::set<int>& excludedStages, std::vector<ScanFileEntry>& entries);

// Tells of every scan that lacks some of the set's wavelengths; returns all
// wavelengths of the list (0.1 nm).
std::set<uint16_t> RunIdMissingWavelengthsWarn(const std::vector<ScanFileEntry>& entries);

// The list of a RunID set after the stage question: stages of one or two
// files may be left out, asking again after each pass that left one out.
std::vector<ScanFileEntry> RunIdSetList(const CFileInfo& set);

// The entries of a set chosen as names (set.names); the scan range of the set
// is taken from them when it fits.
std::vector<ScanFileEntry> NamedSetList(CFileInfo& set);

// Each wavelength (0.1 nm) as "{}.{}" followed by one blank, ascending.
std::string WavelengthListText(const std::set<uint16_t>& wavelengths);

}  // namespace brunvel
