/*
 * Draws fit panes from made-up runs into an image and checks single pixels, colours and whole
 * panes. PlotPanesDraw receives only a painter and settings; the data reach it through global
 * tables and a registered set of pointers. Each test therefore calls Prepare before Render, and
 * TearDown withdraws the registration afterwards. The last test measures the painting time and
 * sets no limit on it.
 */
#include "ui/fitting/fit_panes.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <iostream>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/run_info.h"
#include "tests/support/gui/window_test_kit.h"

namespace {

using namespace brunvel;

// Runs of one or two plotted scans whose radii go from 6 to 7 cm and whose
// observed signal is the radius minus 6; the calculated curve is given.
class FitPanesTest : public ::testing::Test {
 protected:
  // Needs at least two points, since the radius step divides by points - 1, and at most two scans,
  // since each run owns two curve slots: a third scan of the first run would land in slot 2, the
  // second run's first.
  void Prepare(int runs, int points, int scans) {
    runs_ = runs;
    points_ = points;
    radii_.assign(static_cast<size_t>(runs * scans * points), 0.0);
    observed_.assign(radii_.size(), 0.0);
    for (int r = 0; r < runs; ++r) {
      for (int s = 0; s < scans; ++s) {
        for (int i = 0; i < points; ++i) {
          // Points vary fastest, then scans, then runs: with 2 scans of 101 points, point 5 of the
          // second run's first scan is at (1 * 2 + 0) * 101 + 5 = 207.
          const size_t at = (static_cast<size_t>(r) * scans + s) * points + i;
          radii_[at] = 6.0 + static_cast<double>(i) / (points - 1);
          observed_[at] = radii_[at] - 6.0;
          // The curve slots have a fixed length whatever the number of points, so more points than
          // kCalcPointsPerSlot would run into the next slot.
          FITPLOTS::CALCCURVES[static_cast<size_t>(2 * r + s) * FITPLOTS::kCalcPointsPerSlot + i] =
              static_cast<float>(observed_[at]);
        }
        FITPLOTS::CALCCURVEMIN[static_cast<size_t>(2 * r + s)] = 0.0f;
        FITPLOTS::CALCCURVEMAX[static_cast<size_t>(2 * r + s)] = 1.0f;
        COMMON_UNCLASSIFIED::PLOTSCAN(s + 1, r + 1) = s + 1;
        RUNINFO::NSTART(s + 1, r + 1) = 1;
        RUNINFO::NCUTOFF(s + 1, r + 1) = points;
      }
      // The table is global, so a second scan left by an earlier test has to be cleared or it
      // would still count as plotted.
      if (scans == 1) COMMON_UNCLASSIFIED::PLOTSCAN(2, r + 1) = 0;
      RUNINFO::RRANGE0(r + 1) = 6.0;
      RUNINFO::RRANGE1(r + 1) = 7.0;
    }
    RUNINFO::NRUNS = runs;
    // Raw pointers into the fixture's vectors are registered, so the vectors must not be resized
    // after this.
    FitRunDataRegistered = FitRunData{observed_.data(), radii_.data(), points, scans, 1};
  }
  void TearDown() override {
    // Dropped here, before the vectors it points into are destroyed with the fixture.
    FitRunDataRegistered = FitRunData{};
    RUNINFO::NRUNS = 0;
    FITPLOTS::RunIsMultiWavelength[0] = 0;
    FITPLOTS::PlottedWavelength[0] = 0;
  }
  QImage Render(const PaneDrawSettings& settings, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlotPanesDraw(painter, settings);
    return image;
  }

  int runs_ = 0;
  int points_ = 0;
  std::vector<double> radii_;
  std::vector<double> observed_;
};

TEST_F(FitPanesTest, ObservedPointsLieWhereTheScalesPutThem) {
  Prepare(1, 101, 1);
  PaneDrawSettings settings;
  // Style colours keep red in the lowest byte, the reverse of the usual RRGGBB order.
  settings.style.obsColor = 0x0000FF;  // red
  settings.plotFlags = {true, false, false};
  settings.plotArea = {0, 0, 200, 104};
  const QImage image = Render(settings, {200, 104});
  // value 0.5 at radius 6.5: range [-0.02, 1.02] over 104 pixels puts it at 52
  EXPECT_EQ(image.pixelColor(100, 52), QColor(255, 0, 0));
  // At y = 20 the value is 1.02 - 20 / 100 = 0.82, whose point lies near x = 164, so this pixel
  // keeps the white fill.
  EXPECT_EQ(image.pixelColor(100, 20), QColor(Qt::white));
}

TEST_F(FitPanesTest, CurvesResidualsAndTheWavelengthPromptAreDrawn) {
  Prepare(2, 101, 2);
  PaneDrawSettings settings;
  settings.style.calc0Color = 0x00FF00;
  settings.style.calc1Color = 0x00FF00;
  settings.style.resColor = 0xFF0000;  // blue
  settings.style.fitResidScreenPointSize = 3;
  settings.style.axisColor = 0x808080;
  settings.style.gridTypeX = 2;
  settings.style.gridTypeY = 1;
  settings.style.ticksColor = 0x000000;
  settings.style.showCellNumPlots = true;
  settings.style.cellNumPos = 5;
  settings.style.cellNumColor = 0xFFFFFF;
  settings.style.cellNumBkgndColor = 0x00FFFF;  // yellow
  // Two panes share 400 pixels, 200 each, so 6.5 cm falls on x = 100 in the first and the second
  // starts at x = 200.
  settings.panes = 2;
  settings.plotArea = {0, 0, 400, 104};
  const QImage image = Render(settings, {400, 104});
  brunvel::testing::Screenshot(image, "fit_panes_two_runs");
  bool green = false;
  bool blue = false;
  for (int x = 0; x < 400; ++x)
    for (int y = 0; y < 104; ++y) {
      green = green || image.pixelColor(x, y) == QColor(0, 255, 0);
      blue = blue || image.pixelColor(x, y) == QColor(0, 0, 255);
    }
  EXPECT_TRUE(green);
  EXPECT_TRUE(blue);
  EXPECT_EQ(image.pixelColor(100, 5), QColor(128, 128, 128));  // the grid line at 6.5 cm
  EXPECT_EQ(image.pixelColor(1, 52), QColor(0, 0, 0));         // a y tick on the left edge at 0.5
  EXPECT_EQ(image.pixelColor(198, 102), QColor(255, 255, 0));  // the run number at the bottom right

  // These two arrays count runs from 0, unlike the RUNINFO tables, so only the first pane may
  // change.
  FITPLOTS::RunIsMultiWavelength[0] = 1;
  FITPLOTS::PlottedWavelength[0] = -1;
  const QImage prompt = Render(settings, {400, 104});
  EXPECT_NE(prompt.copy(0, 0, 200, 104), image.copy(0, 0, 200, 104));
  EXPECT_EQ(prompt.copy(200, 0, 200, 104), image.copy(200, 0, 200, 104));  // the second run is unchanged
}

// Not a timed test: reports the paint time of twelve panes of two series of
// 10,000 points each.
TEST_F(FitPanesTest, BenchmarkTwelvePanesOfTwentyThousandPoints) {
  Prepare(12, 10000, 2);
  PaneDrawSettings settings;
  settings.style.obsColor = 0x0000FF;
  settings.style.calc0Color = 0x00FF00;
  settings.style.resColor = 0xFF0000;
  settings.panes = 12;
  settings.plotArea = {0, 0, 1600, 900};
  QElapsedTimer timer;
  // The measured time includes creating and filling the image as well as painting the 240,000
  // observed points.
  timer.start();
  const QImage image = Render(settings, {1600, 900});
  const qint64 ms = timer.elapsed();
  RecordProperty("paint_ms", static_cast<int>(ms));
  std::cout << "[ BENCHMARK ] 12 panes x 2 x 10000 points painted in " << ms << " ms\n";
  brunvel::testing::Screenshot(image, "fit_panes_twelve");
}

}  // namespace
