// The Quorbin dialog's decisions without widgets: the curve buttons' states
// from the preference digits, the masks handed to the analysis, how its
// boxes are read, its colour table, and the result state that decides
// whether leaving asks to save.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"

namespace brunvel {

class CellScanData2;

// The scans an analysis may take, one bit each (scan k: bit k % 32 of word k / 32).
using QuorbinScanBits = std::array<uint32_t, kScanBitWords>;

// The face colours of the ten curve buttons (w, n, Y1, Y2, z, z+1 of plots 1
// and 2, then Hy, z, w, z+1 of plot 3), then the colour of plot 4's points;
// 0x00BBGGRR.
inline constexpr std::array<uint32_t, 11> kQuorbinColours = {0x0000FF, 0xFF0000, 0x404080, 0xFF0080, 0x00FF00, 0x0080FF,
                                                             0x000000, 0x00FF00, 0x0000FF, 0x0080FF, 0x0000FF};

// The latched state of `count` buttons from a preference value whose decimal
// digits, read from the left, belong to the buttons in order: the last digit
// to the last button; a digit other than 0 latches. Only the last `count`
// digits count.
template <size_t count>
std::array<bool, count> QuorbinButtonDigits(int32_t value) {
  std::array<bool, count> on{};
  for (size_t k = count; k-- > 0;) {
    on[k] = value % 10 != 0;
    value /= 10;
  }
  return on;
}

// The mask of latched buttons: bit 1 for the first, 2 for the second, ...
template <size_t count>
int32_t QuorbinButtonMask(const std::array<bool, count>& on) {
  int32_t mask = 0;
  for (size_t k = 0; k < count; ++k) mask |= on[k] ? 1 << k : 0;
  return mask;
}

// A box's leading base-10 integer or decimal number; 0 when it has none.
int32_t QuorbinLeadingInt(const std::string& text);
double QuorbinLeadingDouble(const std::string& text);

struct QuorbinBoxTexts {
  std::string points, nMer, y0, sigma1, range, max12, min12, max3, min3, cScale;
};

struct QuorbinBoxValues {
  int32_t points = 0;
  int32_t nMer = 0;
  bool y0Given = false;
  double y0 = 0.0;  // 0 when not given
  bool sigma1Given = false;
  double sigma1 = 0.0;
  double range = 0.0;
  double min12 = 0.0, max12 = 0.0, min3 = 0.0, max3 = 0.0;
  double cScale = 0.0;  // NO_VALUE when empty or "[none]"
};

// An empty y0 or sigma1 box means not given; cScale reads as TextToDouble.
QuorbinBoxValues QuorbinBoxesRead(const QuorbinBoxTexts& texts);

// Why the boxes cannot be analysed (a range of data outside 0 - the largest
// range); empty when they can.
std::string QuorbinBoxesRefusal(const QuorbinBoxValues& values);

// Whether a result exists and whether it was written to the files.
class QuorbinResultState {
 public:
  bool exists() const { return exists_; }
  bool saved() const { return saved_; }
  // An experiment change forgets the result (saved stays as it was).
  void ExperimentChanged() { exists_ = false; }
  // An analysis that ended with a message changes nothing.
  void AnalysisEnded(bool withMessage, bool filesWritten);
  // Leaving asks the save question only for a result not yet written.
  bool LeavingAsks() const { return exists_ && !saved_; }

 private:
  bool exists_ = false;
  bool saved_ = false;
};

// One entry of the dialog's scan list: a scan of the file (index from 0)
// named with its own number (as the file numbers it) and speed, with the
// wavelength it is analysed at when the file holds several, and with its
// speed stage when the file holds several ("Scan 8 at 16,000 rpm, 280.0 nm
// (speed 2 of 3)").
struct QuorbinScanChoice {
  int scan = 0;
  std::string text;
};
// The file's scans in order, bad scans left out. Scans farther apart in
// wavelength than the tolerance (nm, the preference sameWavelengthTolerance)
// are at several wavelengths.
std::vector<QuorbinScanChoice> QuorbinScanChoices(const CellScanData2& run, double sameWavelengthTolerance);
// The same for the cell data file at path, read without a message. A file
// that cannot be read gives no scans and the one message that says why (the
// reader's own, or the text of its code): such a file is not analysed.
struct QuorbinFileScans {
  std::vector<QuorbinScanChoice> choices;
  std::string refusal;  // empty when the file was read
};
QuorbinFileScans QuorbinFileScanChoices(const std::string& path, double sameWavelengthTolerance);
// The entry a newly chosen file starts on: its last scan, the one nearest
// equilibrium (the first scans of a speed are often taken before the
// gradient has formed). -1 when there is none.
int QuorbinDefaultScanChoice(const std::vector<QuorbinScanChoice>& choices);
// The analysis's scan mask for one scan: the analysis takes the first scan
// its mask holds.
QuorbinScanBits QuorbinScanMask(int scan);

// The folder the tables and plot file of a cell data file go to: its
// experiment folder, as the run folders are read elsewhere. A file in a run
// folder (experiment, date folder, time folder, where the preprocessor
// stores it) has it two folders up; any other file lies in its experiment
// folder itself.
std::string QuorbinOutputFolder(const std::string& cellDataPath);

// The message that names the table and plot files an analysis of the cell
// data file wrote into `outputFolder`.
std::string QuorbinFilesWrittenText(const std::string& cellDataPath, const std::string& outputFolder);

// "Quorbin equilibrium analysis   Brunvel <version>".
std::string QuorbinCaption(const std::string& version);

}  // namespace brunvel
