// The fit screen's layout, pane table, tints, paging, hover texts and image names.
#include "screens/fit/fit_screen_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data/values/core_capacities.h"

namespace brunvel {

namespace {

// Works out the screen's geometry, colours, paging, hover texts and image names from its arguments
// alone. FitScreenLayoutCompute places the plot area, which PaneRects divides among the panes that
// PanesShown allows and in which StatusBoxRect sets its box. StatusHoverText picks one of these
// templates by code, with entry 0 for a code out of range, and replaces %I0..%I9 and %R0..%R9 by
// the caller's integers and reals, so the digits must match the order in which the caller fills
// its arrays.
const std::array<const char*, 7> kHoverTexts{
    "No further information available",
    "The CHECK GRID alert appears when the Claverie (finite-element) simulation detects a negative\r\n"
    "or illegal concentration near the meniscus or cell base.\r\n"
    "From then on the simulation makes no progress: it only takes tiny time steps, so the fit seems to hang.\r\n"
    "\r\n"
    "Brunvel detected negative or illegal (NaN) concentrations in run %I4, species %I5, time %R0 sec,\r\n"
    "starting at radius %I6 (%R1 cm), %I7 (%R2 cm) after smoothing\r\n"
    "nNegConc=%I0 nNaN=%I1  nNegConcTot=%I2 nNaNTot=%I3\r\n"
    "The number of errors appears near the top of the screen.\r\n"
    "\r\n"
    "The usual cause is a simulation grid that is too coarse: use more points between meniscus and base\r\n"
    "on the control screen, or a denser grid under \"Advanced.../Claverie control/Grid spacing\".\r\n"
    "\r\n"
    "Fitted parameters need sensible limits: a molar mass should not come near 0 (a lower limit of 100 is fine).\r\n"
    "Change the limits by shift-clicking the parameters on the control screen.\r\n"
    "\r\n"
    "Some kinetic systems are too ill-conditioned to be fitted even on a fine grid.",
    "When solving simultaneously for the radial concentrations and non-ideal contribution,\r\n"
    "the maximum number of iterations was exceeded in run %I0 (error %I1) at point %I3.\r\n"
    "Concentration tolerance was %R0, and meniscus concentrations were %R1 %R2 %R3 %R4.",
    "For run %I0, species %I1, at some radii (starting at %I2), the calculated concentrations had illegal values.\r\n"
    "This can be caused, for the ideal case, by thr exponential factor being too large,\r\n"
    "or in the non-ideal case, by an inability to solve for the reference concentration.\r\n"
    "If the general log is enabled, you can get details of the parameters at the first such error.",
    "When iterating to calculate the equilibrium concentrations at\r\n"
    "the meniscus for a non-ideal system, the maximum number of iterations, %I1, was exceeded for run %I0.",
    "While doing F-statistics, one of the fits had chi^2 less than that for the original fit.\r\n"
    "This most likely means the original fit was not the best fit, which can happen if there are multiple\r\n"
    "minima in the fitting criterion.\r\n"
    "\r\n"
    "Please make sure that the original fit found the global minimum:\r\n"
    "1. restart the fit from the best-fit values with the other fit method (Simplex after Levenberg-Marquardt);\r\n"
    "2. fit with perturbations, which jog the parameters after a minimum is reached;\r\n"
    "3. fit again from much different initial guesses.",
    "Conservation of mass failed for run %I0. There are %I1 components; component 1 concentration was %R1 mol/L.\r\n"
    "Total component 1 in cell is %R0",
};

constexpr size_t kMaxHoverChars = 2047;

// Masking after the shift drops any sign bits, so a negative colour also gives 0..255.
int Byte(int32_t colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

// Halves round away from zero: 5 at scale 1.5 gives 8. Sizes and offsets are rounded one by one
// and then added, so an item keeps its size wherever it stands, though the sum can differ by a
// pixel from rounding once.
int ScaledPixels(double n, double scale) { return static_cast<int>(std::lround(n * scale)); }

FitScreenLayout FitScreenLayoutCompute(int width, int height, int lineHeight, double scale) {
  const auto S = [scale](double n) { return ScaledPixels(n, scale); };
  FitScreenLayout l;
  l.headerLeft = S(10);
  l.headerTop = S(5);
  // Room for seven lines and 6 unscaled pixels: a line height of 16 gives 118.
  l.listHeight = 7 * lineHeight + 6;
  l.listTop = height - l.listHeight;
  l.plotArea = {S(5), 5 * lineHeight + l.headerTop + S(5), width - S(5), height - l.listHeight - S(5)};
  l.stopRect = {width - S(80), S(10), width - S(80) + S(50), S(10) + S(30)};
  l.toolbarRect = {width - S(184), S(50), width - S(184) + S(174), S(77)};
  // The controls are chained from the right edge: the toggles are placed from the toolbar and the
  // arrows from the toggles, so moving the toolbar moves them all. At width 1000 and scale 1 the
  // left edges are 816, 776 and 741.
  const int toggleLeft = l.toolbarRect.left - S(15) - S(25);
  l.toggleRect = {toggleLeft, S(40), toggleLeft + S(25), S(54)};
  // The bottom is the top plus three toggle heights: with a toggle from 40 to 54 it is 3 * 54 - 2
  // * 40 = 82.
  l.togglesRect = {toggleLeft, S(40), toggleLeft + S(25), 3 * l.toggleRect.bottom - 2 * l.toggleRect.top};
  const int arrowsLeft = toggleLeft - S(35);
  l.arrowsRect = {arrowsLeft, S(47), arrowsLeft + S(25), S(77)};
  return l;
}

int PanesShown(bool kineticCalcRun, int32_t maxRunsToPlot, int32_t runs) {
  if (kineticCalcRun) return 1;
  // The outer maximum keeps one pane even when there are no runs. A setting of 0 counts as 1.
  return std::max(1, std::min(std::clamp(maxRunsToPlot, 1, kMaxPanes), runs));
}

std::vector<int> PaneRowCounts(int panes) {
  // The clamp means no row is ever empty, which PaneRects relies on when it divides by the row
  // sizes.
  panes = std::clamp(panes, 1, kMaxPanes);
  if (panes <= 3) return {panes};
  // The lower row takes the odd pane: 5 panes split into 2 above and 3 below.
  return {panes / 2, panes - panes / 2};
}

std::vector<PixelRect> PaneRects(const PixelRect& plotArea, int panes) {
  const std::vector<int> rows = PaneRowCounts(panes);
  const int rowHeight = (plotArea.bottom - plotArea.top) / static_cast<int>(rows.size());
  std::vector<PixelRect> rects;
  for (size_t row = 0; row < rows.size(); ++row) {
    const int top = plotArea.top + static_cast<int>(row) * rowHeight;
    // Each row divides the full width by its own count, so panes in a shorter row are wider.
    // Whole-pixel division leaves the remainder unused at the right: 1000 pixels for 3 panes gives
    // 333 each and 1 over.
    const int paneWidth = (plotArea.right - plotArea.left) / rows[row];
    for (int k = 0; k < rows[row]; ++k) {
      const int left = plotArea.left + k * paneWidth;
      rects.push_back({left, top, left + paneWidth, top + rowHeight});
    }
  }
  return rects;
}

PixelRect StatusBoxRect(const PixelRect& plotArea, int widestLine, int linesHeight, bool mouseOverLine, double scale) {
  const auto S = [scale](double n) { return ScaledPixels(n, scale); };
  // At scale 1 the box is 9 pixels wider than the widest line and 6 higher than the lines. The
  // extra 20 under the mouse is not scaled.
  return {plotArea.left + S(8), plotArea.top + S(47), plotArea.left + S(5) + S(12) + widestLine,
          plotArea.top + linesHeight + S(3) + S(50) + (mouseOverLine ? 20 : 0)};
}

int32_t ToggleTint(int32_t colour) {
  int32_t tint = 0;
  for (int shift : {0, 8, 16}) {
    const int v = Byte(colour, shift);
    // Dark channels go up and bright ones down: 0 becomes 128, 127 becomes 255, 128 becomes 80 and
    // 255 becomes 160. No result exceeds 255, so nothing spills into the next channel.
    tint |= (v >= 128 ? (160 * v + 160) / 256 : v + 128) << shift;
  }
  return tint;
}

int32_t ContrastColour(int32_t colour, int32_t background) {
  // The third byte counts half. White sums to 637 and gives 0, while a colour with only the third
  // byte full sums to 127 and gives the background.
  return Byte(colour, 0) + Byte(colour, 8) + Byte(colour, 16) / 2 < 255 ? background : 0;
}

int PageStep(int firstRun, bool forward, int runs, int panesShown) {
  // Paging moves by one run, not by a screenful, and -1 means there is nowhere to go. With 10 runs
  // and 4 panes, the last first run is 6.
  if (forward) return firstRun < runs - panesShown ? firstRun + 1 : -1;
  return firstRun > 0 ? firstRun - 1 : -1;
}

std::string StatusHoverText(int code, const std::array<int32_t, 10>& integers, const std::array<double, 10>& reals) {
  const std::string_view text = kHoverTexts[code >= 0 && code < 7 ? static_cast<size_t>(code) : 0];
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      result += text[i];
      continue;
    }
    // The length test comes first so that a "%" near the end reads nothing past the text.
    const bool placeholder = i + 2 < text.size() && (text[i + 1] == 'I' || text[i + 1] == 'R') &&
                             text[i + 2] >= '0' && text[i + 2] <= '9';
    if (!placeholder) continue;  // any other "%" is removed
    const size_t d = static_cast<size_t>(text[i + 2] - '0');
    char number[64];
    if (text[i + 1] == 'I') {
      std::snprintf(number, sizeof number, "%d", integers[d]);
      result += number;
    } else if (reals[d] != NO_VALUE) {
      std::snprintf(number, sizeof number, "%le", reals[d]);
      result += number;
    }
    // Skips the letter and digit even when the real was NO_VALUE and printed nothing, so "(%R1
    // cm)" then reads "( cm)".
    i += 2;
  }
  // The limit applies to the finished text, since the inserted numbers can lengthen it.
  if (result.size() > kMaxHoverChars) result.resize(kMaxHoverChars);
  return result;
}

std::string ScreenImageName(std::string_view reportPath, int n) {
  if (reportPath.empty()) return {};
  const size_t dot = reportPath.rfind('.');
  // Without a dot, rfind gives npos and the whole path is kept.
  std::string name(reportPath.substr(0, dot));
  if (n >= 2) {
    // Images 0 and 1 get no letter; 2 gives "a", 27 "z", 28 "A" and 53 "Z", after which 54 starts
    // again at "a".
    const int letter = (n - 2) % 52;
    name += static_cast<char>(letter < 26 ? 'a' + letter : 'A' + letter - 26);
  }
  return name;
}

}  // namespace brunvel
