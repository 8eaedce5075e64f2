// Constants several parts of the interface read, defined once: the text of an
// empty file list, the release kinds behind the version text, the starting
// value of the scan-file extensions.
#pragma once

#include <array>

namespace brunvel {

// The only entry of a file list whose folder holds no file of the wanted kind.
inline constexpr char NoFilesFoundText[] = "(no files found)";

// Release kinds by index; the last one, empty, is a release.
inline constexpr std::array<const char*, 4> ReleaseKindNames = {"Alpha", "Beta", "RC", ""};

// The scan-file extensions until the preferences file is read.
inline constexpr char kScanFileExtsStart[] = "RAn,RIn,IPn,FIn,MWn,mwrs";

}  // namespace brunvel
