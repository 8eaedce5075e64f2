// Small text services: the keywords of the control files, display names of
// units and formats, the titles of the work areas, and the program's version
// texts and identification line that head its files, reports and windows.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// The program's version: 794 shows as v7.94; release kind 2 ("RC", see
// ReleaseKindNames) number 1; build 29531 of 2024-10-22.
inline constexpr int32_t kProgramVersion = 794;
inline constexpr int32_t kReleaseKind = 2;
inline constexpr int32_t kReleaseNumber = 1;
inline constexpr int32_t kBuildNumber = 29531;
inline constexpr int32_t kBuildYear = 2024;
inline constexpr int32_t kBuildMonth = 10;
inline constexpr int32_t kBuildDay = 22;

}  // namespace brunvel

// "CONST" when held constant, else "FITLOG" on a logarithmic scale, else "FIT".
std::string ControlKeywordText(bool heldConstant, bool logScale);

// Concentration units 0 g/L, 1 mol/L, 2 scan units, other unknown.
std::string ConcUnitsKeyword(int code);    // "GPerL", "MolPerL", "ScanUn", "UnknownC"
const char* ConcUnitsName(int code);       // "g/L", "mol/L", "scan units", "unknown"
std::string ConcUnitsShortName(int code);  // "g/L", "mol/L", "unknown", "???"

std::string ValueSourceText(int code);        // 0 "input", 3 "ratio", other "???"
std::string IsodesmicModelKeyword(int code);  // "ISODES", "ISOENR", "ISOENL", "ISOENLR", "ISODES2", other "???"

// Multi-wavelength scan-file format, the code taken as a signed byte: "Tovmar (1)", "Unknown (7)".
std::string ScanFileFormatName(int code);

// The title of work area n (0 "Preprocess centrifuge data" ... 9 "Exit Brunvel"); empty for others.
std::string HelpTopicTitle(int n);

// "v7.94RC1".
std::string VersionText();
// "v%d.%02d" of n (0: the program's own); above 100000, of n - 100000 followed by "d".
std::string VersionNumberText(int n);

// The program identification line: version and build, platform, architecture,
// build date and operating system from HostInfo, joined by blanks:
// "v7.94RC1.29531 unk platform x64 2024-10-22 Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)".
std::string DateStampText();

// Fills a blank-padded fixed text of the numerical core with "Brunvel " and the
// identification line, cut to size; no terminator is written.
void ProgramTitleForCore(char* buffer, int size);

// The length of a zero-terminated text.
int StringLengthGet(const char* text);
