#include "ui/fit/fit_panes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

#include "core/claverie/writers/sim_plot_update.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/kinetic_plot_data.h"
#include "core/data/records/run_info.h"
#include "screens/fit/fit_screen_layout.h"
#include "tests/support/gui/window_test_kit.h"

namespace {

using namespace brunvel;

// Runs of one or two plotted scans whose radii go from 6 to 7 cm and whose
// observed signal is the radius minus 6; the calculated curve is given.
class FitPanesTest : public ::testing::Test {
 protected:
  void Prepare(int runs, int points, int scans) {
    runs_ = runs;
    points_ = points;
    radii_.assign(static_cast<size_t>(runs * scans * points), 0.0);
    observed_.assign(radii_.size(), 0.0);
    for (int r = 0; r < runs; ++r) {
      for (int s = 0; s < scans; ++s) {
        for (int i = 0; i < points; ++i) {
          const size_t at = (static_cast<size_t>(r) * scans + s) * points + i;
          radii_[at] = 6.0 + static_cast<double>(i) / (points - 1);
          observed_[at] = radii_[at] - 6.0;
          COMMON_UNCLASSIFIED::PLOTCURVES(i + 1, s + 1, r + 1) = static_cast<float>(observed_[at]);
        }
        COMMON_UNCLASSIFIED::PLOTYMIN(s + 1, r + 1) = 0.0f;
        COMMON_UNCLASSIFIED::PLOTYMAX(s + 1, r + 1) = 1.0f;
        COMMON_UNCLASSIFIED::PLOTSCAN(s + 1, r + 1) = s + 1;
        RUNINFO::NSTART(s + 1, r + 1) = 1;
        RUNINFO::NCUTOFF(s + 1, r + 1) = points;
      }
      if (scans == 1) COMMON_UNCLASSIFIED::PLOTSCAN(2, r + 1) = 0;
      RUNINFO::RRANGE0(r + 1) = 6.0;
      RUNINFO::RRANGE1(r + 1) = 7.0;
    }
    RUNINFO::NRUNS = runs;
    FitRunDataRegistered = FitRunData{observed_.data(), radii_.data(), points, scans, 1};
  }
  void TearDown() override {
    FitRunDataRegistered = FitRunData{};
    RUNINFO::NRUNS = 0;
    FITPLOTS::RunIsMultiWavelength[0] = 0;
    FITPLOTS::PlottedWavelength[0] = 0;
    FITPLOTS::RUNFITSTATISTIC.fill(NO_VALUE);
  }
  QImage Render(const PaneDrawSettings& settings, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlotPanesDraw(painter, settings, FitPlotSnapshotOfMode(settings.plotMode));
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
  settings.style.obsColor = 0x0000FF;  // red
  settings.plotFlags = {true, false, false};
  settings.plotArea = {0, 0, 200, 104};
  const QImage image = Render(settings, {200, 104});
  // value 0.5 at radius 6.5: range [-0.02, 1.02] over 104 pixels puts it at 52
  EXPECT_EQ(image.pixelColor(100, 52), QColor(255, 0, 0));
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
  settings.xAxisStyle = 2;
  settings.yAxisStyle = 1;
  settings.style.ticksColor = 0x000000;
  settings.style.showCellNumPlots = true;
  settings.style.cellNumPos = 5;
  settings.style.cellNumColor = 0xFFFFFF;
  settings.style.cellNumBkgndColor = 0x00FFFF;  // yellow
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

  FITPLOTS::RunIsMultiWavelength[0] = 1;
  FITPLOTS::PlottedWavelength[0] = -1;
  const QImage prompt = Render(settings, {400, 104});
  EXPECT_NE(prompt.copy(0, 0, 200, 104), image.copy(0, 0, 200, 104));
  EXPECT_EQ(prompt.copy(200, 0, 200, 104), image.copy(200, 0, 200, 104));  // the second run is unchanged
}

// Three narrow panes of a radial range of 6.88 to 7.12 cm (ticks every
// 0.02 cm, once labelled on every tick) under a description, as a fit of
// three equilibrium cells shows them with each fit statistic at the bottom
// left: the axis labels stand clear of one another and of the statistic,
// whole in their pane and below its description, and each axis still
// carries labels.
TEST_F(FitPanesTest, AxisLabelsOfNarrowPanesStandClearOfOneAnotherAndTheFitStatisticBelowTheDescription) {
  Prepare(3, 101, 1);
  for (int r = 1; r <= 3; ++r) {
    RUNINFO::RRANGE0(r) = 6.88;
    RUNINFO::RRANGE1(r) = 7.12;
    RUNINFO::RUNDESCRIPTION(r) = "Eq test M=50000 vbar 0.73 cell " + std::to_string(r);
    RUNINFO::RUNDATE(r) = "20261216";
    RUNINFO::RUNTIME(r) = "132012";
    FITPLOTS::RUNFITSTATISTIC[static_cast<size_t>(r - 1)] = 0.819208;
  }
  PaneDrawSettings settings;
  settings.style.labelPlots = true;
  settings.style.showCellStatPlots = true;
  settings.style.fitStatPos = 13;               // bottom left, where the y axis has its "0"
  settings.style.fitStatBkgndColor = 0x80C0FF;  // salmon
  settings.xAxisStyle = 1;
  settings.yAxisStyle = 2;
  settings.panes = 3;
  settings.plotArea = {0, 0, 660, 300};
  QImage image(660, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  PaneDrawResult result;
  int description = 0;
  {
    QPainter painter(&image);
    description = painter.fontMetrics().height() + 2;
    result = PlotPanesDraw(painter, settings, FitPlotSnapshotOfMode(settings.plotMode));
  }
  brunvel::testing::Screenshot(image, "fit_panes_narrow_axis_labels");
  const std::vector<PixelRect> panes = PaneRects(settings.plotArea, 3);
  const std::vector<QRect>& labels = result.axisLabels;
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_FALSE(labels[i].intersects(labels[j])) << "labels " << i << " and " << j << " overlap";
  for (const PixelRect& pane : panes) {
    const QRect below(QPoint(pane.left, pane.top + description), QPoint(pane.right, pane.bottom));
    int inPane = 0, onX = 0;
    for (const QRect& label : labels) {
      if (!label.intersects(QRect(QPoint(pane.left, pane.top), QPoint(pane.right, pane.bottom)))) continue;
      ++inPane;
      EXPECT_TRUE(below.contains(label)) << "a label at " << label.x() << "," << label.y() << " leaves its pane";
      if (label.bottom() > (pane.top + pane.bottom) / 2 && label.width() > label.height()) ++onX;
      for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
          ASSERT_NE(image.pixelColor(x, y), QColor(255, 192, 128)) << "the fit statistic covers a label";
    }
    EXPECT_GE(inPane, 4) << "a pane keeps labels on both axes";
    EXPECT_GE(onX, 1) << "the x axis keeps a label";
  }
}

// Mode 3: the n-mer weights as markers against the n-mer number and the
// cumulative line, both on the scale of the first table.
TEST_F(FitPanesTest, TheEquilibriumCalculatorPlotsNmersAgainstTheirNumber) {
  Prepare(1, 10, 1);
  std::vector<double> nmers(10, 0.0);
  NmerResultsRegistered = NmerResults{nmers.data(), 10};
  for (int n = 1; n <= 10; ++n) {
    COMMON_UNCLASSIFIED::PLOTCURVES(n, 1, 1) = 0.5f;
    COMMON_UNCLASSIFIED::PLOTCURVES(n, 2, 1) = 0.25f;
  }
  COMMON_UNCLASSIFIED::PLOTYMIN(1, 1) = COMMON_UNCLASSIFIED::PLOTYMIN(2, 1) = 0.0f;
  COMMON_UNCLASSIFIED::PLOTYMAX(1, 1) = COMMON_UNCLASSIFIED::PLOTYMAX(2, 1) = 1.0f;
  PaneDrawSettings settings;
  settings.plotMode = 3;
  settings.style.obsColor = 0x0000FF;     // red markers
  settings.style.eqCalcColor = 0x00FF00;  // green line
  settings.style.fitExpScreenPointSize = 1;
  settings.plotArea = {0, 0, 180, 104};
  const QImage image = Render(settings, {180, 104});
  // x: 1..10 over 180 pixels (20 per n-mer); y: [-0.02, 1.02] over 104 pixels
  EXPECT_EQ(image.pixelColor(80, 52), QColor(255, 0, 0));  // n-mer 5 at 0.5
  EXPECT_EQ(image.pixelColor(50, 77), QColor(0, 255, 0));  // the line at 0.25
  settings.plotFlags = {false, true, true};
  EXPECT_EQ(Render(settings, {180, 104}).pixelColor(80, 52), QColor(Qt::white));
  NmerResultsRegistered = NmerResults{};
}

// Mode 4: one curve per species over time in the curve colour cycle, a
// hidden curve left out, and the legend's bullets placed clear of the curves.
TEST_F(FitPanesTest, TheKineticCalculatorDrawsItsCurvesAndLegend) {
  const std::vector<double> times{0.0, 5.0, 10.0};
  const std::vector<double> values{0.0, 0.5, 1.0, /* species 2 */ 1.0, 1.0, 1.0};
  std::vector<CalcLegendEntry> legends(2);
  KINETICPLOT::CONCTIMECOURSEEXPORT = [&] {
    return ConcTimeCourseView{3, 2, times.data(), values.data(), 2, legends.data()};
  };
  for (int s = 0; s < 2; ++s) {
    CalcLegendEntry& entry = legends[static_cast<size_t>(s)];
    entry.text = s == 0 ? u"A" : u"B";
    entry.identifier = s;
    entry.x = 0;
    entry.y = 18 * s;
    entry.penStyle = 0;
    entry.sampleOffset = 120;
    entry.sampleLength = 40;
  }
  PaneDrawSettings settings;
  settings.plotMode = 4;
  settings.plotArea = {0, 0, 600, 300};
  settings.curveVisible.fill(1);
  QImage image(600, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  PaneDrawResult result;
  {
    QPainter painter(&image);
    result = PlotPanesDraw(painter, settings, FitPlotSnapshotOfMode(settings.plotMode));
  }
  brunvel::testing::Screenshot(image, "fit_panes_kinetic");
  ASSERT_EQ(result.legendBoxes.size(), 2u);
  // species 2 (red) runs level near the top, species 1 (black) rises across
  // the pane: both on the axis' scale [0, 1]
  const auto redIn = [](const QImage& picture, int x) {
    for (int y = 0; y < 30; ++y)
      if (picture.pixelColor(x, y) == QColor(255, 0, 0)) return true;
    return false;
  };
  EXPECT_TRUE(redIn(image, 20));
  EXPECT_EQ(image.pixelColor(300, 150), QColor(0, 0, 0));
  // The legend started at (150, 30) but the red curve lies there: it moved down.
  EXPECT_GT(result.legendBoxes[0].top(), 30);
  settings.curveVisible[1] = 0;
  const QImage hidden = Render(settings, {600, 300});
  EXPECT_FALSE(redIn(hidden, 20));
  KINETICPLOT::CONCTIMECOURSEEXPORT = nullptr;
}

// A decays from 1e-5 to 5e-6 M while B forms from 0 to 2.5e-6 M: the axis
// covers [0, 1e-5] widened by 2 % each way, [-2e-7, 1.02e-5], so over 300
// pixels A's 7.5e-6 at mid-time stands at (1.02e-5 - 7.5e-6) / 1.04e-5 * 300
// = 77.9 and its last value 5e-6 at mid-height (150), not on the bottom edge.
TEST_F(FitPanesTest, EveryKineticCurveStandsOnTheAxisScale) {
  const std::vector<double> times{0.0, 5.0, 10.0};
  const std::vector<double> values{1e-5, 7.5e-6, 5e-6, /* B */ 0.0, 1.25e-6, 2.5e-6};
  KINETICPLOT::CONCTIMECOURSEEXPORT = [&] { return ConcTimeCourseView{3, 2, times.data(), values.data()}; };
  PaneDrawSettings settings;
  settings.plotMode = 4;
  settings.plotArea = {0, 0, 600, 300};
  settings.curveVisible.fill(1);
  const QImage image = Render(settings, {600, 300});
  const auto blackNear = [&](int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
      if (image.pixelColor(x, y + dy) == QColor(0, 0, 0)) return true;
    return false;
  };
  EXPECT_TRUE(blackNear(300, 78));
  EXPECT_TRUE(blackNear(594, 150)) << "A ends at 5e-6 M, half the axis";
  for (int y = 200; y < 285; ++y) EXPECT_NE(image.pixelColor(594, y), QColor(0, 0, 0)) << y;  // above the zero line
  KINETICPLOT::CONCTIMECOURSEEXPORT = nullptr;
}

// Mode 2: a running simulation's two curves from its own buffers (the scan
// before in the first curve colour, the scan just simulated in the second)
// over the radii of its grid from the meniscus it set; no observed points.
TEST_F(FitPanesTest, ASimulationDrawsItsLastTwoScansFromTheMeniscus) {
  Prepare(1, 101, 1);
  COMMON_UNCLASSIFIED::PLOTSCAN(1, 1) = 0;  // a simulation plots no data scans
  RUNINFO::RRANGE0(1) = 5.5;                // wider than the grid: the meniscus decides
  for (int i = 0; i < 101; ++i) {
    const double r = radii_[static_cast<size_t>(i)];
    SIMPLOTDATA::SIMPLOTPREVSCAN(i + 1, 1) = r >= 6.25 ? 1.0f : 0.0f;
    SIMPLOTDATA::SIMPLOTSCAN(i + 1, 1) = r >= 6.5 ? 1.0f : 0.0f;
  }
  SIMPLOTDATA::SIMPLOTYMIN(1, 1) = SIMPLOTDATA::SIMPLOTYMIN(2, 1) = 0.0f;
  SIMPLOTDATA::SIMPLOTYMAX(1, 1) = SIMPLOTDATA::SIMPLOTYMAX(2, 1) = 1.0f;
  SIMPLOTDATA::SIMPLOTXMIN(1) = 6.0f;
  PaneDrawSettings settings;
  settings.plotMode = 2;
  settings.style.obsColor = 0x0000FF;     // red: must not appear
  settings.style.fitExpScreenPointSize = 3;
  settings.style.calc0Color = 0x00FF00;   // green: the scan before
  settings.style.calc1Color = 0xFF0000;   // blue: the current scan
  settings.style.calc0Width = settings.style.calc1Width = 1;
  settings.plotArea = {0, 0, 200, 104};
  const QImage image = Render(settings, {200, 104});
  brunvel::testing::Screenshot(image, "fit_panes_simulation");
  // x: 6..7 cm over 200 pixels. The scan before is scaled to [-0.02, 1.02]
  // over 104 pixels (1 at row 2), the current scan to both ranges widened
  // once more, [-0.0408, 1.0408] (0 at row 100, 1 at row 4).
  const auto rowOf = [&](int x, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
      if (image.pixelColor(x, y) == colour) return y;
    return -1;
  };
  const QColor before(0, 255, 0), current(0, 0, 255);
  // At 6.4 cm the earlier boundary has passed and the current one has not.
  EXPECT_EQ(rowOf(80, before), 2);
  EXPECT_NEAR(rowOf(80, current), 100, 1);
  // At 6.75 cm both are on the plateau.
  EXPECT_EQ(rowOf(150, before), 2);
  EXPECT_NEAR(rowOf(150, current), 4, 1);
  EXPECT_EQ(rowOf(20, current), rowOf(80, current));  // drawn from the meniscus on
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 104; ++y) ASSERT_NE(image.pixelColor(x, y), QColor(255, 0, 0)) << x << "," << y;
}

// Twelve panes of two series of 10,000 points each: every pane gets its
// curves (bench/fit_panes_bench.cpp measures how long the painting takes).
TEST_F(FitPanesTest, TwelvePanesOfTwentyThousandPointsEachGetTheirCurves) {
  Prepare(12, 10000, 2);
  PaneDrawSettings settings;
  settings.style.obsColor = 0x0000FF;
  settings.style.calc0Color = 0x00FF00;
  settings.style.resColor = 0xFF0000;
  settings.panes = 12;
  settings.plotArea = {0, 0, 1600, 900};
  const QImage image = Render(settings, {1600, 900});
  brunvel::testing::Screenshot(image, "fit_panes_twelve");
  const std::vector<PixelRect> panes = PaneRects(settings.plotArea, settings.panes);
  ASSERT_EQ(panes.size(), 12u);
  for (size_t pane = 0; pane < panes.size(); ++pane) {
    int calculated = 0;
    int residuals = 0;
    for (int x = panes[pane].left; x < panes[pane].right; ++x)
      for (int y = panes[pane].top; y < panes[pane].bottom; ++y) {
        const QColor colour = image.pixelColor(x, y);
        calculated += colour == QColor(0, 255, 0) ? 1 : 0;
        residuals += colour == QColor(0, 0, 255) ? 1 : 0;
      }
    // Each curve crosses the pane from side to side.
    const int width = panes[pane].right - panes[pane].left;
    EXPECT_GE(calculated, width / 2) << "pane " << pane;
    EXPECT_GE(residuals, width / 2) << "pane " << pane;
  }
}

}  // namespace
