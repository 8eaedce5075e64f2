// The preprocessor's explanatory texts.
#include "screens/preprocessor/preprocessor_tips.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/printf.h>

#include "files/cell_scan_data.h"
#include "screens/preprocessor/jitter_adjust.h"
#include "screens/preprocessor/point_deletion.h"

namespace brunvel {

// Builds the texts shown beside the preprocessor's controls and plot, and the lists of control
// numbers that follow its step of work. The run texts read a const CellScanData2 and keep nothing,
// so they must be built again after the run changes. For the mouse, HitSearch tries the offsets of
// HitSearchOffsets until hitAt gives a label, and PlotPointTip unpacks such a label into the
// description of one point. Indices of stages, scans and points count from 0 inside. Speeds get a
// padded lower group, so 500 becomes "0,500".
std::string SpeedText(int rpm) { return fmt::sprintf("%d,%03d", rpm / 1000, rpm % 1000); }

// A scan is judged by its first column alone, so a multi-wavelength scan with points there is not
// counted even if another column is empty.
std::string EmptyScansWarning(const CellScanData2& run, int stage) {
  const int first = StageFirstScan(run, stage), count = StageScanCount(run, stage);
  int empty = 0;
  for (int s = first; s < first + count; ++s) {
    const ScanRecord& scan = run.scans[static_cast<size_t>(s)];
    // The test for columns guards columns[0]; a scan without any column adds nothing to the count.
    empty += !scan.columns.empty() && scan.columns[0].points.empty();
  }
  if (empty == 0) return {};
  return fmt::sprintf("WARNING: %d of the %d scans contain no data points", empty, count);
}

std::string StageScanNumbersText(const CellScanData2& run, int stage) {
  const int first = StageFirstScan(run, stage), count = StageScanCount(run, stage);
  // A stage without scans names none.
  if (count == 0) return {};
  // The count is at least 1 here; with 0 the second index would fall on the scan before the stage.
  int a = run.ScanNumber(first), b = run.ScanNumber(first + count - 1);
  // In this format both ends drop by the number of scans before the stage: with first = 10,
  // numbers 11 and 20 become "1 - 10".
  if (run.mwlFormat == kMwlRunIdFiles) a -= first, b -= first;
  return fmt::sprintf("%d - %d", a, b);
}

std::string SpeedTableTip(const CellScanData2& run) {
  std::string text = "    Speed #Sc  1st";
  const int stages = CellInfoStageCount(run.cellInfo);
  // An empty run has no scan 0 to ask for its number. The rows add each stage's first index to
  // this number, which takes the numbering as gapless: first number 5 and a stage starting at
  // index 10 show 15.
  const int firstNumber = run.ScanCount() > 0 ? run.ScanNumber(0) : 0;
  for (int k = 0; k < stages; ++k)
    text += fmt::sprintf("\n%2d%7d%6d%6d", k + 1, run.cellInfo.speedForScans[k], StageScanCount(run, k),
                         firstNumber + StageFirstScan(run, k));
  return text + fmt::sprintf("\nTotal scans%6d", run.ScanCount());
}

// The explanation always comes back; the table is added only when BadPointsCollect reports marks,
// so a run without deletions shows no bare heading.
std::string DeletedPointsTip(const CellScanData2& run) {
  std::string text = "Number of points manually deleted by the user in this set of scans.";
  if (CellInfoStageCount(run.cellInfo) > 1) text += "\n<this speed> / <all speeds>";
  std::vector<DeletedPointEntry> marks;
  if (run.BadPointsCollect(marks) == 0) return text;
  text += fmt::sprintf("\n\n%6s %6s    %s   %5s   %9s   %9s", "Speed", "Scan", "WL", "iPt", "r", "y");
  for (const DeletedPointEntry& mark : marks) {
    // A negative speed index is raised to 0, so such a scan is listed under the first speed
    // instead of reading before the array.
    const int speed = run.cellInfo.speedForScans[std::max(run.SpeedIndexOfScan(mark.scan), 0)];
    // Scan and point are moved from 0-based to 1-based for the user. The scan is given by its
    // place in the run, not through ScanNumber as in PlotPointTip.
    text += fmt::sprintf("\n%6d %6d       %s   %5d   %f   %f", speed, mark.scan + 1, run.WavelengthTextAt(mark.column),
                         mark.point + 1, mark.radius, mark.signal);
  }
  return text;
}

std::string BlankSetsTip(const CellScanData2& run) {
  // Blank sets are described only for equilibrium runs; other runs get an empty tip.
  if ((run.cellInfo.flags & kCellEquilibrium) == 0) return {};
  const BlankInfo& info = run.blankInfo;
  if (info.nBlankSets == 0)
    return "This cell data file has no blanks yet.\nClick Add to add a set of blanks.\n\nA set of blanks is a group "
           "of consecutively-numbered scans in the same directory.";
  std::string text = fmt::sprintf("This cell data file contains %d blank set%s.\n\nSet Scans File",
                                  static_cast<int>(info.nBlankSets), info.nBlankSets > 1 ? "s" : "");
  // The loop stops at the capacity of blankSets even if nBlankSets is larger, while the sentence
  // above gives the count as stored.
  for (int b = 0; b < std::min<int>(info.nBlankSets, BlankInfo::kMaxBlankSets); ++b)
    text += fmt::sprintf("\n%3d %8d       %s", b + 1, info.blankSets[b].nScans, info.blankSets[b].sourcePath);
  return text;
}

std::string FixedTip(int control) {
  // Controls that work together share one text, so a change of wording here reaches all their
  // entries in the map.
  static const char* const kScalingTip =
      "These affect the scaling for the plots on the screen\n\"Plot\" (or Enter) uses the values in the boxes as the "
      "min/max for plotting.\n\"Scale\" determines the min/max for the data as adjusted";
  static const char* const kFitKindTip = "One of these must be chosen,\nto determine how the data is to be fitted.";
  static const std::map<int, std::string> tips = {
      {1007, "Magnification of the plotted data; clicking\non the plot changes the magnification."},
      {1022, "Meniscus may be typed here, followed by Enter"},
      {1026, "Cell base may be typed here, followed by Enter."},
      {1027, "Locate the radius at which to do the jitter adjustment."},
      {1035, "Create or update a cell data file, containing all the scans\nand your choices for the parameters on "
             "this screen."},
      {1204, "Range to fit may be typed here, followed by Enter."},
      {1205, "Range to fit may be typed here, followed by Enter."},
      {1213, "Specify the range of data to be included\nin simulation with least-squares fitting."},
      {1216, "Identify a cell data (run) file, normally in a non-standard location,\nto be processed. Files in the "
             "standard folders\n(i e, User_data/<experiment>/<date>/<time>) appear in the drop-down list."},
      {1217, "Identify a set of centrifuge scan files, normally in a non-standard location,\nto be processed. Files in "
             "the standard folders\n(i e, User_data/<experiment>/<date>/<time>) appear in the drop-down list."},
      {1214, "Locate the base of the cell."},
      {1225, "Locate the meniscus"},
      {1229, "Radius at which to do the jitter adjustment may be typed here, followed by Enter."},
      {1230, "Radius to be used for removing integral fringe\njumps may be typed here, followed by Enter."},
      {2507, "This chooses which scan files will be displayed on this screen\nIf you suspect a bad scan, you can use "
             "this function to see which one."},
      {2936, kScalingTip},
      {2937, kScalingTip},
      {2938, kScalingTip},
      {2939, kScalingTip},
      {2941, kScalingTip},
      {2942, kScalingTip},
      {3090, "Number of points to average for the jitter adjustment."},
      {3105, "Undo any previous jitter adjustment."},
      {3119, "Select individual points to be removed from\nfurther processing for this set of scans."},
      {3126, kFitKindTip},
      {3306, "Add or edit the conditions of the experiment."},
      {3316, kFitKindTip},
      {3608, "Change the size of points in the plot.\nTop -> larger hollow circles;\nbottom -> larger filled circles."},
      {3694, "Access online help for Brunvel"},
      {5564, "Examine details of the current .abr file [developer only]"},
      {5565, "Chek equilibrium [developer only]"},
      {5665, "Combine sample + reference intensity scans to absorbance scans"},
      {5751, "Toggles intensity scan data between pseudo-absorbance and pseudo-emittance"},
  };
  // The map is const and shared by all calls, so an unknown number is looked up with find and
  // answered with an empty text, without adding an entry.
  const auto found = tips.find(control);
  return found == tips.end() ? std::string() : found->second;
}

// Built once, on the first call, and returned by reference. The square of 11 by 11 offsets has 121
// places; leaving out eight gives 113 entries, each listed once.
const std::vector<std::pair<int, int>>& HitSearchOffsets() {
  static const std::vector<std::pair<int, int>> offsets = [] {
    // Nearest first; at one distance each (a, b) with a >= b >= 0, larger a
    // first, in its mirror images: (a, 0) on the axes, (a, a) on the diagonals.
    std::vector<std::pair<int, int>> list;
    // Going through the squared distances in rising order sorts the list by itself. The last
    // value, 50, is the corner (5, 5).
    for (int d2 = 0; d2 <= 50; ++d2) {
      // Only the pair (3, 1) has squared distance 10, so this drops exactly its eight mirror
      // images.
      if (d2 == 10) continue;
      // Counting a down settles the order where two pairs share a distance: at 25 the four images
      // of (5, 0) come before the eight of (4, 3).
      for (int a = 5; a >= 0; --a) {
        for (int b = 0; b <= a; ++b) {
          if (a * a + b * b != d2) continue;
          std::vector<std::pair<int, int>> images;
          // The cases are kept apart because the eight images of the general case would repeat
          // offsets when b is 0 or a equals b.
          if (a == 0) {
            images = {{0, 0}};
          } else if (b == 0) {
            images = {{a, 0}, {-a, 0}, {0, a}, {0, -a}};
          } else if (a == b) {
            images = {{a, a}, {a, -a}, {-a, a}, {-a, -a}};
          } else {
            images = {{a, b}, {a, -b}, {-a, b}, {-a, -b}, {b, a}, {b, -a}, {-b, a}, {-b, -a}};
          }
          list.insert(list.end(), images.begin(), images.end());
        }
      }
    }
    return list;
  }();
  return offsets;
}

// The order of the offsets decides between neighbouring points, since the first label found wins.
// hitAt must accept positions outside the plot: with x = 2 it can be asked for x = -3.
int64_t HitSearch(int x, int y, const std::function<int64_t(int, int)>& hitAt) {
  for (const auto& [dx, dy] : HitSearchOffsets()) {
    const int64_t label = hitAt(x + dx, y + dy);
    if (label != -1) return label;
  }
  return -1;
}

std::string PlotPointTip(const CellScanData2& run, int64_t label, int stage, bool temperatures, bool developer) {
  if (temperatures) return "Scan identification is not available for temperature plots";
  // The label holds three 16-bit fields: point in the lowest, scan above it, then column.
  // 0x000100020003 is column 1, scan 2, point 3.
  const int point = static_cast<int>(label & 0xFFFF);
  const int scan = static_cast<int>((label >> 16) & 0xFFFF);
  const int column = static_cast<int>((label >> 32) & 0xFFFF);
  float r = 0.0f, y = 0.0f, d = 0.0f;
  // A negative result means the label leads to no point; the tip is then a bare "+". The values r,
  // y and d are used only after this test.
  if (run.PointGet(scan, column, point, r, y, d) < 0) return "+";
  std::string deviation;
  // A deviation more than ten times the signal is written with three significant digits, others
  // with three decimals: y = 0.001 and d = 0.02 give "±0.02", y = 0.5 and d = 0.012 give "±0.012".
  // Without a positive deviation nothing is added.
  if (d > 0.0f) deviation = fmt::sprintf(std::fabs(d) > 10.0f * std::fabs(y) ? "±%.3g" : "±%.3f", d);
  const std::string pointText = developer ? fmt::sprintf(" iR = %d", point) : std::string();
  const std::string wavelength = run.IsMultiWavelength() ? fmt::sprintf(", %s nm", run.WavelengthTextAt(column)) : "";
  const int number = run.ScanNumber(scan);
  if ((run.cellInfo.flags & kCellEquilibrium) != 0) {
    // The role depends on the place within the stage, where data scans come first, then the blank
    // sets in order; what lies beyond them is "Corrected".
    const int position = scan - StageFirstScan(run, stage);
    const BlankInfo& info = run.blankInfo;
    std::string role = "Corrected";
    if (position < info.nDataScans) {
      role = "Data";
    } else {
      int end = info.nDataScans;
      for (int b = 0; b < std::min<int>(info.nBlankSets, BlankInfo::kMaxBlankSets); ++b) {
        // end is the first position after blank set b. With 3 data scans and two sets of 2,
        // positions 3 and 4 are set 1, 5 and 6 are set 2, and 7 stays "Corrected".
        end += info.blankSets[b].nScans;
        if (position < end) {
          role = fmt::sprintf("Blank set %d", b + 1);
          break;
        }
      }
    }
    return fmt::sprintf("%s scan %d%s\nr=%f y=%f%s%s", role, number, wavelength, r, y, deviation, pointText);
  }
  return fmt::sprintf("Scan %d%s\nr=%f y=%f%s%s", number, wavelength, r, y, deviation, pointText);
}

// The texts quote button captions, so they must change together with the captions on the screen.
PlacementGuidance PlacementGuidanceFor(PlacementKind kind) {
  switch (kind) {
    case PlacementKind::Meniscus:
      return {"Locating the meniscus",
              "1) Position the mouse in the main plot window.\n2) Click and hold down the left mouse button.\n3) Drag "
              "to the meniscus location.\n4) Release the left mouse button.\nIf you make a mistake, click the "
              "\"Meniscus\" button to start over.",
              {1, 85, 120, 12, 15}};
    case PlacementKind::CellBase:
      return {"Locating the cell base",
              "1) Position the mouse in the main plot window.\n2) Click and hold down the left mouse button.\n3) Drag "
              "to the cell base location.\n4) Release the left mouse button.\nIf you make a mistake, click the \"Cell "
              "base\" button to start over.",
              {3, 5, 30, 12, 15}};
    case PlacementKind::FitRange:
      return {"Locating the range to fit",
              "1) Position the mouse in the main plot window at either end of the range.\n2) Click (this sets one end "
              "of the range) and hold down the left mouse button.\n3) Drag to the other end of the range.\n4) Release "
              "the left mouse button.\nIf you make a mistake, click the \"Range to fit\" button to start over.",
              {1, 85, 120, 12, 15}};
    case PlacementKind::Jitter:
      return {"Doing the jitter adjustment",
              "1) Put the mouse anywhere in the main plot window.\n2) Click and hold down the left mouse button.\n3) "
              "Drag to the air space adjacent to the meniscus.\n4) Release the left mouse button; the adjusted scans "
              "will be replotted.\nIf you make a mistake, click the \"Skip\" button, then \"Go\" again.",
              {1, 60, 150, 12, 20}};
    case PlacementKind::Fringe:
      return {"Doing integral fringe alignment",
              "1) Position the mouse in the main plot window.\n2) Click and hold down the left mouse button.\n3) Drag "
              "to the radius where scans are to be aligned to within one fringe.\n4) Release the left mouse "
              "button.\n5) Click the \"Subtract\" button; the aligned scans will be replotted.\nIf you make a mistake, "
              "click \"Undo\" (if you've already subtracted), then \"Locate\" again.",
              {2, 70, 50, 12, 20}};
    default:
      // A kind without guidance gives empty texts and a tail of zeros.
      return {};
  }
}

std::vector<int> StepControls(int step) {
  // Entry k holds what step k + 1 adds, so a control belongs in the list of the first step that
  // may use it.
  static const std::vector<int> steps[] = {
      {1216, 1217, 1215, 1004, 1005, 1003, 1021},
      {1002, 3317, 3126, 3316},
      {2993, 2994, 2507, 2941, 2942, 3608, 3320, 3319, 2937, 2936, 2939, 2938,
       1034, 3119, 1007, 1035, 3124, 3306, 1231, 3314, 3105, 3090, 1027, 1229},
      {1225, 1022, 1023},
      {1226, 1026, 1214, 1227, 1228, 1204, 1205, 1213},
  };
  std::vector<int> controls;
  if (step < 1 || step > 7) return controls;
  // Lists add up: step 3 returns the first three. There are only five, so steps 6 and 7 return the
  // same controls as step 5; the limit keeps the index inside the array.
  for (int k = 0; k < std::min(step, 5); ++k) controls.insert(controls.end(), steps[k].begin(), steps[k].end());
  return controls;
}

// A control added to a list in StepControls must be added here too, or it would stay enabled after
// going back to an earlier step. Six numbers here, such as 1232 and 3318, are in none of those
// lists.
const std::vector<int>& StepControlledControls() {
  static const std::vector<int> controls = {3608, 1216, 1217, 1226, 1004, 1005, 1227, 1228, 1232, 1215, 3318,
                                            3327, 1231, 3314, 1023, 3320, 3317, 3319, 1034, 1026, 1214, 1003,
                                            1021, 1002, 3316, 3306, 1204, 1205, 1213, 3105, 3090, 1230, 1032,
                                            1229, 1030, 1027, 1007, 1022, 1225, 3124, 3119, 2941, 2942, 3126,
                                            2507, 2993, 2994, 1035, 2937, 2936, 2939, 2938};
  return controls;
}

// Step 0 is valid here, although StepControls returns nothing for it.
std::vector<int> AttentionLabels(int step) {
  switch (step) {
    case 0:
      return {3328};
    case 1:
      return {1004, 1005};
    case 2:
      return {3317};
    case 3:
      return {3314};
    default:
      return {};
  }
}

}  // namespace brunvel
