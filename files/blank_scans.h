// Blank scans of an equilibrium run: attaching a blank run as a blank set,
// the blank-corrected scan computed from the selected data and blank scans
// (the one computation the screen and the core's read share), and removing
// every blank again.
#pragma once

#include <cstdint>
#include <vector>

namespace brunvel {

class CellScanData2;
struct BlankInfo;

// The mean signal at radius x (column 0, linear between the enclosing points,
// the end values outside them) over scans first..first+count-1 whose bit k
// (k from 0) is set in bits. positions carries each scan's search position
// from one growing radius to the next (sized and zeroed on first use); used
// gives the number of scans averaged. 0 when none is selected.
float ScanAverageAtRadius(const CellScanData2& run, float x, int first, int count, const uint32_t* bits,
                          std::vector<int>& positions, int& used);

// Recomputes scan D + B of run (made when missing, scans beyond it dropped):
// at each radius of scan 0 the mean of the selected data scans less the
// scan-weighted mean of the selected scans of every blank set, with scan 0's
// parameters and the difference of the mean adjustments. Returns D + B + 1.
int BlankCorrectedScanCompute(BlankInfo& info, CellScanData2& run);

// Appends the scans of the newest blank set (the last recorded in info, its
// scans taken from blank at column 0 without deleted points) behind the
// blanks already in data, moves the corrected scan behind them and
// recomputes it. Returns data's new scan count.
int BlankScansMerge(BlankInfo& info, CellScanData2& data, const CellScanData2& blank);

// Attaches blank to the equilibrium run data as its next blank set: the scan
// limits are checked, a fourth set is refused silently, a blank that differs
// from the data (cell, optics, density, speed, temperature, wavelength) is
// attached only when the user says Yes. True when attached; every scan of the
// run that is not bad is then marked for plotting.
bool BlankAttach(CellScanData2& data, const CellScanData2& blank);

// Removes every blank scan and the corrected scan; the run keeps its data
// scans and no blank sets. True when there were blanks.
bool BlanksRemoveAll(CellScanData2& run);

}  // namespace brunvel
