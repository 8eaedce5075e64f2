// Constants several parts of the interface read, defined once: the text of an
// empty file list, the release kinds behind the version text, the starting
// value of the scan-file extensions and the logarithms that convert
// sedimentation coefficients between seconds and svedbergs and between
// natural and decimal logarithmic axes.
#pragma once

#include <array>

namespace brunvel {

// The only entry of a file list whose folder holds no file of the wanted kind.
inline constexpr char NoFilesFoundText[] = "(no files found)";

// Release kinds by index; the last one, empty, is a release.
inline constexpr std::array<const char*, 4> ReleaseKindNames = {"Alpha", "Beta", "RC", ""};

// The scan-file extensions until the preferences file is read.
inline constexpr char kScanFileExtsStart[] = "RAn,RIn,IPn,FIn,MWn,mwrs";

inline constexpr double kLnTen = 2.302585092994046;     // ln 10
inline constexpr double kLn1e13 = 29.933606208922594;  // ln 1e13: ln s* in svedbergs from ln s* in seconds
inline constexpr double kLog10E = 0.4342944819032518;   // log10 e

}  // namespace brunvel
