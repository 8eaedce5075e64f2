// The F-statistics list and plot windows: the list's columns and rows from
// the status table, the "Show plot" button mirrored by the plot window's
// close box, the F calculator, and the plot following the window's size with
// its caption font growing.
#include "ui/fit/fit_fstat_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "screens/fit/fit_status_rows.h"
#include "screens/fit/fstat_plot_state.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/fit/fcalculator_dlg.h"
#include "ui/fit/fit_fstat_plot_window.h"
#include "ui/fit/fstat_plot_redraw.h"

namespace brunvel {
namespace {

using testing::Child;

class FStatWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    list_.PlotWindowSet(&plot_);
    list_.show();
    testing::Settle();
  }
  QPushButton& ShowPlot() { return *list_.showPlotButton(); }

  CFitFStatWindow list_{nullptr};
  CFitFStatPlotWindow plot_{nullptr};
};

TEST_F(FStatWindows, ListHasItsColumnsAndOneRowPerTableLine) {
  QTreeWidget* list = Child<QTreeWidget>(list_, CFitFStatWindow::kValueList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list_.windowTitle(), "F-statistics");
  const QStringList captions{"Variable", "Dir", "Max", "Iter", "Value", "F", "Result"};
  ASSERT_EQ(list->columnCount(), captions.size());
  for (int c = 0; c < captions.size(); ++c) EXPECT_EQ(list->headerItem()->text(c), captions[c]);
  const int valueWidth = QFontMetrics(list->font()).horizontalAdvance("-1.234567890123456E+99");
  const int widths[] = {60, 25, 35, 35, valueWidth, valueWidth, 120};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(list->columnWidth(c), widths[c]) << c;
  EXPECT_NE(Child<QPushButton>(list_, CFitFStatWindow::kCalculatorButton), nullptr);

  // The rows keep the table's order; missing cells stay empty.
  list_.RowsSet(FStatTableRows("s1\tLow\t16\t3\t4.1E+00\t1.2\tConverged\ns1\tHigh\t16\t1\n   "));
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "s1");
  EXPECT_EQ(list->topLevelItem(0)->text(6), "Converged");
  EXPECT_EQ(list->topLevelItem(1)->text(1), "High");
  EXPECT_EQ(list->topLevelItem(1)->text(4), "");
  testing::Screenshot(list_, "fit_fstat_window");
  list_.RowsSet({});
  EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(FStatWindows, ShowPlotTogglesAndTheCloseBoxResetsTheButton) {
  EXPECT_EQ(ShowPlot().text(), "Show plot");
  ShowPlot().click();
  EXPECT_TRUE(plot_.isVisible());
  EXPECT_EQ(ShowPlot().text(), "Hide plot");
  ShowPlot().click();
  EXPECT_FALSE(plot_.isVisible());
  EXPECT_EQ(ShowPlot().text(), "Show plot");

  ShowPlot().click();
  plot_.reject();  // the close box or Escape
  EXPECT_FALSE(plot_.isVisible());
  EXPECT_EQ(ShowPlot().text(), "Show plot");
  ShowPlot().click();  // shown again, not hidden a second time
  EXPECT_TRUE(plot_.isVisible());
  EXPECT_EQ(ShowPlot().text(), "Hide plot");
  // The close box proper, through the window's close event.
  plot_.close();
  EXPECT_FALSE(plot_.isVisible());
  EXPECT_EQ(ShowPlot().text(), "Show plot");
  ShowPlot().click();
  EXPECT_TRUE(plot_.isVisible());
  EXPECT_EQ(ShowPlot().text(), "Hide plot");
  ShowPlot().click();
  EXPECT_FALSE(plot_.isVisible());

  // The core's own show leaves the caption alone, and the button still shows.
  plot_.show();
  EXPECT_EQ(ShowPlot().text(), "Show plot");
  ShowPlot().click();
  EXPECT_TRUE(plot_.isVisible());
  EXPECT_EQ(ShowPlot().text(), "Hide plot");
}

TEST_F(FStatWindows, TheCalculatorButtonRunsTheCalculator) {
  bool shown = false;
  testing::WhenShown<FCalculatorDlg>([&](FCalculatorDlg& dialog) {
    shown = true;
    dialog.reject();
  });
  Child<QPushButton>(list_, CFitFStatWindow::kCalculatorButton)->click();
  EXPECT_TRUE(shown);
}

TEST_F(FStatWindows, PlotFollowsTheWindowAndStopsAtTheSizingFrame) {
  plot_.show();
  testing::Settle();
  EXPECT_EQ(plot_.windowTitle(), "F-statistics plot");
  const QRect plot0 = plot_.plot()->geometry();
  const QSize client0 = plot_.size();
  const QRect f0 = plot_.yCaption()->geometry();
  const QRect x0 = plot_.xCaption()->geometry();
  EXPECT_EQ(plot_.xCaption()->text(), "Difference from best-fit parameter");

  plot_.resize(client0.width() + 200, client0.height() + 100);
  testing::Settle();
  const QRect plot1 = plot_.plot()->geometry();
  EXPECT_EQ(plot1.topLeft(), plot0.topLeft());
  EXPECT_EQ(plot1.width(), plot0.width() + 200);
  EXPECT_EQ(plot1.height(), plot0.height() + 100);
  const QRect f1 = plot_.yCaption()->geometry();
  EXPECT_EQ(f1.left(), 0);
  EXPECT_EQ(f1.size(), f0.size());
  EXPECT_EQ(f1.top(), (plot1.top() + plot1.top() + plot1.height()) / 2 - f0.height() / 2);
  EXPECT_EQ(plot_.xCaption()->geometry(), x0);  // the x caption stays
  EXPECT_EQ(plot_.plot()->width, plot1.width());  // the plot attached again at its new size

  plot_.resize(10, 10);
  testing::Settle();
  EXPECT_EQ(plot_.size(), plot_.sizingFrame()->size());
  EXPECT_EQ(plot_.minimumSize(), plot_.sizingFrame()->size());
}

TEST_F(FStatWindows, CaptionFontGrowsWithThePlot) {
  FStatPlotState state;
  state.CurveSet({{-1.0, 0.0, 1.0}, {2.0, 1.0, 2.0}});
  FStatPointsRecord points;
  points.x = {-0.5, 0.5};
  points.y = {1.25, 1.25};
  points.colour = 0x0000FF;
  state.PointsAdd(points);
  plot_.show();
  FStatPlotRedraw(plot_.Target(), state);
  EXPECT_EQ(plot_.xCaption()->font().pointSize(), 10);
  EXPECT_TRUE(plot_.xCaption()->font().bold());
  testing::Screenshot(plot_, "fit_fstat_plot_window");
  // The offsets are labelled along the bottom edge, above the x-axis caption;
  // the top edge, away from the F labels, carries only its ticks. Both edges
  // have the same ticks, so the labels are the difference in dark pixels.
  const QImage image = plot_.plot()->grab().toImage();
  const int band = plot_.plot()->labelTickLength;
  const auto dark = [&image](int top, int rows) {
    int count = 0;
    for (int y = top; y < top + rows; ++y)
      for (int x = image.width() / 4; x < 3 * image.width() / 4; ++x) count += qGray(image.pixel(x, y)) < 128;
    return count;
  };
  const int top = dark(0, band), bottom = dark(image.height() - band, band);
  EXPECT_GT(bottom, top + 100) << "top " << top << ", bottom " << bottom;

  plot_.resize(2 * plot_.initialWidth(), plot_.height());
  testing::Settle();
  FStatPlotRedraw(plot_.Target(), state);
  EXPECT_EQ(plot_.xCaption()->font().pointSize(), 15);  // growth (2 + 1) / 2 = 1.5
}

}  // namespace
}  // namespace brunvel
