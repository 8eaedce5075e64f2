// The header's tab stops leave each column room for its widest entry.
#include "ui/fit/fit_screen_tab_stops.h"

#include <gtest/gtest.h>

#include <QFont>

namespace brunvel {
namespace {

// Measures sample texts in the same font at three pixel sizes and compares them with the computed
// stops, so the check follows the font's real widths.
TEST(FitScreenTabStops, EveryColumnHoldsItsWidestEntryInAnyFontSize) {
  for (const int pixels : {9, 12, 24}) {
    QFont font;
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    const QList<qreal> stops = FitScreenTabStops(metrics);
    ASSERT_EQ(stops.size(), 12);
    EXPECT_GT(stops[0], metrics.horizontalAdvance("8888"));
    for (const char* first : {"Iter", "init", "curr", "99999"})
      EXPECT_GE(stops[0], metrics.horizontalAdvance(first)) << first;
    const int value = metrics.horizontalAdvance(" 8.88888888E+88");
    // Stops are cumulative positions, so twelve of them give eleven column widths, each exactly
    // one pixel more than the sample number.
    for (int k = 1; k < stops.size(); ++k) EXPECT_EQ(stops[k] - stops[k - 1], value + 1) << k;
  }
}

}  // namespace
}  // namespace brunvel
