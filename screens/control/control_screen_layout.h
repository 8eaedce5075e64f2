// What the fitting control screen shows for the kind of work it was opened
// for: its title, the default button's caption, which controls a calculator
// hides or disables, its size from the preferences, the criterion buttons and
// the control file's path as shown in its box.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

// The four kinds of work of one screen.
enum class AnalysisType { kFit = 0, kSimulate = 1, kEquilibriumCalculation = 2, kKineticCalculation = 3 };

// "Control parameters for fitting run", "Equilibrium calculations" or
// "Kinetic calculations", three blanks, "Brunvel", a blank and the date stamp.
std::string ControlScreenTitle(bool equilibriumCalculator, bool kineticCalculator, const std::string& dateStamp);

// The caption of the default button for an analysis type given as its code.
std::string DefaultButtonCaption(int analysisType);

// What an analysis type shows: the criterion group, the simulation page, the
// analysis page, and the "Ext coeff by cell" button on its row.
struct AnalysisTypeLayout {
  bool criterionEnabled = false;
  bool simulationPageShown = false;
  bool analysisPageShown = false;
  bool extByCellShown = false;
  std::string defaultButton;
};
AnalysisTypeLayout AnalysisTypeLayoutFor(int analysisType);

// The fitting controls of the screen: point count, hints, legends, the
// analyse/simulate pair, the parameter labels and boxes.
std::vector<int> FittingControlIds();
// What the kinetic calculator hides: the fitting controls, the page frame,
// "Use deleted points" and the criterion group (the molecular-parameter
// layout then shows the first row again).
std::vector<int> KineticCalculatorHiddenIds();
// What the equilibrium calculator disables besides the fitting controls: the
// kf and kr labels and the kf and kr boxes.
std::vector<int> RateConstantIds();

// A designed dimension times a size preference, the product taken in single
// precision and rounded half away from zero; a factor of 0 or less keeps the
// designed size.
int ScaledDimension(int designed, float factor);

// The heights of the screen's two panes within `total` pixels: the model's
// parameters above as much as they want and the page of the work below the
// rest, where that leaves the page at least three fifths or all it wants;
// otherwise the page takes what it wants up to three fifths and the
// parameters the rest, scrolled.
struct PaneHeights {
  int parameters = 0;
  int page = 0;
};
PaneHeights PaneHeightsShare(int total, int parametersWanted, int pageWanted);

// The margins between the page frame and a page centred in it: half the
// width difference on the left (rounded toward zero), the rest on the right.
std::array<int, 2> PageMargins(int frameWidth, int pageWidth);

// Criterion buttons 0 "Chi-square", 1 "Standard deviation", 2 "Sum of
// absolute deviations", -1 none, from the stored criterion, and back. With no
// button chosen the stored criterion is kept, so a file with a criterion no
// button shows stays as it was.
int CriterionChoiceFromMinimize(int32_t minimize);
int32_t MinimizeFromCriterionChoice(int choice, int32_t storedMinimize);

// The control file's path as its box shows it: a file in a folder directly
// below the data directory loses the data directory and its separator (the
// prefix); any other path shows in full. Either separator counts, and folder
// names are compared exactly.
struct ControlPathShown {
  std::string text;
  int32_t prefixLength = 0;
};
ControlPathShown ControlFilePathShown(const std::string& dataDirectory, const std::string& controlFilePath);
// The full path from the shown text: the hidden prefix of the old path again,
// unless the user typed a whole path.
std::string ControlFilePathFromShown(const std::string& oldPath, int32_t prefixLength, const std::string& shown);

// The clock of the start-up timing report: a steady clock in milliseconds,
// read by the main window as it hands over and by the screen's start-up.
int64_t StartupClockMilliseconds();

// The start-up timing report: a header, three lines of the main window's
// clock readings, one line per start-up reading and the total; differences in
// milliseconds and seconds.
std::vector<std::string> StartupTimingLines(const std::array<int64_t, 3>& launchTicks,
                                            const std::vector<int64_t>& readings);

}  // namespace brunvel
