// The scan limit of an equilibrium run: its data scans and the scans of a
// blank read for it may each number at most 50.
#pragma once

namespace brunvel {

class CellScanData2;

inline constexpr int kMaxEquilibriumScans = 50;

// False, after telling the user, when a given run (either may be null) holds
// more than kMaxEquilibriumScans scans; the data run is checked first.
bool BlankScanCountCheck(const CellScanData2* data, const CellScanData2* blank);

}  // namespace brunvel
