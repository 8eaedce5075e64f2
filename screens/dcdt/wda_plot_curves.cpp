// The WDA plot's curves from the screen's last WDA.
#include "screens/dcdt/wda_plot_curves.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "screens/dcdt/dcdt_screen.h"
#include "screens/dcdt/plot_range_finder.h"

namespace brunvel {

namespace {

constexpr uint32_t kGAvgColour = 0xFF0000;
constexpr uint32_t kBetweenSpeeds = 0x808080;
// The markers of the radial-point curves, point j taking entry j mod 5.
constexpr std::array<int, 5> kWdaMarkers = {11, 15, 19, 23, 27};

// The pieces of one radial point's curve: a scan with no place on the log
// axis (x 0) ends a piece and the next placed scan starts another, as a line
// drawn through it would cut across the plot to the axis origin.
void RadialPiecesAdd(const WdaRadialCurves& radial, const std::vector<double>& y, bool interpolated, int marker,
                     std::span<const int32_t> speedColours, std::vector<WdaPlotCurve>& curves) {
  const std::vector<double>& x = radial.x;
  const auto placed = [&](int i) { return interpolated || x[static_cast<size_t>(i)] != 0; };
  for (const WdaRadialCurves::Piece& piece : radial.pieces) {
    const int end = std::min(piece.last, radial.last);
    for (int start = std::max(piece.first, radial.first); start <= end;) {
      if (!placed(start)) {
        ++start;
        continue;
      }
      WdaPlotCurve c;
      c.colour = piece.speed < 0 || speedColours.empty()
                     ? kBetweenSpeeds
                     : static_cast<uint32_t>(speedColours[static_cast<size_t>(piece.speed) % speedColours.size()]);
      c.marker = marker;
      c.table = piece.speed >= 0;
      // Per scan, point i of a curve is the taken scan start + i.
      c.hitIdBase = interpolated ? 0 : -start - 1;
      for (; start <= end && placed(start); ++start) {
        c.x.push_back(x[static_cast<size_t>(start)]);
        c.y.push_back(y[static_cast<size_t>(start)]);
      }
      curves.push_back(std::move(c));
    }
  }
}

}  // namespace

WdaPlotCurves WdaPlotCurvesOf(const DcdtScreen& screen, const WdaPlotChoice& choice) {
  WdaPlotCurves out;
  RangeFinder finder;
  const bool interpolated = screen.Interpolate();
  const int nR = std::min(screen.RadialPointCount(), static_cast<int>(choice.plotted.size()));
  for (const int w : screen.SelectedColumns()) {
    for (int j = 0; j < nR; ++j) {
      if (!choice.plotted[static_cast<size_t>(j)]) continue;
      const std::optional<WdaRadialCurves> radial = screen.WdaRadialCurvesOf(w, j);
      if (!radial) continue;
      const int marker = kWdaMarkers[static_cast<size_t>(j) % kWdaMarkers.size()];
      for (const auto& [values, bit] : {std::pair{&radial->sxGHat, 1}, std::pair{&radial->sxG, 2}}) {
        if (values->empty() || (choice.gPlotShow & bit) == 0) continue;
        // A scan with no place on the log axis counts as (0, 0).
        std::vector<double> y(*values);
        for (size_t i = 0; i < y.size(); ++i)
          if (radial->x[i] == 0) y[i] = 0;
        for (int i = radial->first; i <= radial->last; ++i)
          if (radial->x[static_cast<size_t>(i)] != 0)
            finder.Add(radial->x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]);
        if ((choice.wdaPlotShow & 1) != 0)
          RadialPiecesAdd(*radial, y, interpolated, marker, choice.speedColours, out.curves);
      }
    }
    if ((choice.wdaPlotShow & 2) == 0 || !interpolated) continue;
    const std::optional<WdaAverageCurves> avg = screen.WdaAveragesOf(w);
    if (!avg) continue;
    const uint32_t gHatColour =
        screen.Run()->IsMultiWavelength() ? static_cast<uint32_t>(screen.Options().wavelengthColours[w % 10]) : 0u;
    for (const auto& [values, errors, colour, bit] : {std::tuple{&avg->sxGHat, &avg->semSxGHat, gHatColour, 1},
                                                      std::tuple{&avg->sxG, &avg->semSxG, kGAvgColour, 2}}) {
      if ((choice.gPlotShow & bit) == 0) continue;
      WdaPlotCurve c;
      c.colour = colour;
      c.marker = 29;
      c.average = true;
      c.gHat = bit == 1;
      c.gridFirst = avg->first;
      c.gridLast = avg->last;
      for (size_t i = static_cast<size_t>(avg->first - 1); i < static_cast<size_t>(avg->last); ++i) {
        c.x.push_back(avg->x[i]);
        c.y.push_back((*values)[i]);
        c.yError.push_back((*errors)[i]);
      }
      finder.Add(c.x, c.y);
      if (bit == 1 && out.readOutX.empty()) {
        out.readOutX = c.x;
        out.readOutY = c.y;
      }
      out.curves.push_back(std::move(c));
    }
  }
  out.range = finder.range;
  return out;
}

}  // namespace brunvel
