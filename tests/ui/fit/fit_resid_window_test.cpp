// The residuals window: the image of a fixture snapshot in its plot's data
// layer, the run choice, and the absolute limits refused when the minimum is
// not below the maximum.
#include "ui/fit/fit_resid_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include "core/data/values/core_capacities.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/plot/plot_window.h"

namespace {

using brunvel::ResidualScan;

// One run of 40 rows, each rising from -1 at the meniscus to +1 at the base.
std::shared_ptr<const brunvel::ResidualsSnapshot> Ramp(int32_t rows) {
  auto snapshot = std::make_shared<brunvel::ResidualsSnapshot>();
  snapshot->runs.resize(1);
  for (int32_t j = 0; j < rows; ++j) {
    ResidualScan scan;
    for (int32_t i = 0; i <= 100; ++i) {
      scan.radii.push_back(6.0 + i * 0.01);
      scan.residuals.push_back(-1.0 + i * 0.02);
    }
    snapshot->runs[0].push_back(scan);
  }
  return snapshot;
}

class FitResidWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<CFitResidWindow>();
    window_->show();
    brunvel::testing::Settle();
  }
  QImage Data() const { return window_->plot()->DataLayer(); }
  std::unique_ptr<CFitResidWindow> window_;
};

TEST_F(FitResidWindow, NothingBeforeItIsLoaded) {
  EXPECT_FALSE(window_->loaded());
  window_->ReplotRequest();  // no snapshot: nothing happens
  window_->PlotDataSet(nullptr);
  EXPECT_FALSE(window_->loaded());
}

TEST_F(FitResidWindow, GreyRampAcrossThePlot) {
  window_->PlotDataSet(Ramp(40));
  ASSERT_TRUE(window_->loaded());
  window_->ReplotRequest();
  const QImage image = Data();
  const int width = window_->plot()->width;
  ASSERT_GT(width, 10);
  // Left edge darkest, right edge white, on every one of the 40 rows; the row
  // below them is left as it was.
  for (const int y : {0, 20, 39}) {
    EXPECT_EQ(image.pixelColor(0, y), QColor(0, 0, 0)) << y;
    EXPECT_EQ(image.pixelColor(width - 1, y), QColor(255, 255, 255)) << y;
    EXPECT_LT(image.pixelColor(width / 4, y).red(), image.pixelColor(3 * width / 4, y).red());
  }
  EXPECT_NE(image.pixelColor(width / 4, 40), image.pixelColor(width / 4, 39));
  brunvel::testing::Screenshot(*window_, "fit_resid_window_grey");

  // Fill vert stretches the 40 rows over the plot's height.
  brunvel::testing::Child<QCheckBox>(*window_, CFitResidWindow::kFillCheck)->click();
  const int height = window_->plot()->height;
  EXPECT_EQ(Data().pixelColor(width / 4, (height / 40) * 40 - 1), Data().pixelColor(width / 4, 0));
  brunvel::testing::Child<QCheckBox>(*window_, CFitResidWindow::kFillCheck)->click();

  // A run beyond the snapshot draws nothing.
  brunvel::testing::Child<QSpinBox>(*window_, CFitResidWindow::kRunSpin)->setValue(2);
  EXPECT_EQ(brunvel::testing::Child<QSpinBox>(*window_, CFitResidWindow::kRunSpin)->value(),
            1);  // one run: the spin keeps it in range
}

TEST_F(FitResidWindow, AbsoluteLimitsNeedMinimumBelowMaximum) {
  window_->PlotDataSet(Ramp(4));
  QCheckBox* absolute = brunvel::testing::Child<QCheckBox>(*window_, CFitResidWindow::kAbsoluteCheck);
  brunvel::testing::WhenShown<CFitResidualLimits>([](CFitResidualLimits& limits) {
    brunvel::testing::Child<QLineEdit>(limits, CFitResidualLimits::kMinimumEdit)->setText("0.5");
    brunvel::testing::Child<QLineEdit>(limits, CFitResidualLimits::kMaximumEdit)->setText("0.5");
    brunvel::testing::ClickOk(limits);
  });
  absolute->click();
  EXPECT_FALSE(absolute->isChecked());

  brunvel::testing::WhenShown<CFitResidualLimits>([](CFitResidualLimits& limits) {
    brunvel::testing::Child<QLineEdit>(limits, CFitResidualLimits::kMinimumEdit)->setText("-0.01");
    brunvel::testing::Child<QLineEdit>(limits, CFitResidualLimits::kMaximumEdit)->setText("0.01");
    brunvel::testing::ClickOk(limits);
  });
  absolute->click();
  EXPECT_TRUE(absolute->isChecked());
  // Clipped at ±0.01: the left half black, the right half white.
  const int width = window_->plot()->width;
  EXPECT_EQ(Data().pixelColor(width / 4, 0), QColor(0, 0, 0));
  EXPECT_EQ(Data().pixelColor(3 * width / 4, 0), QColor(255, 255, 255));
}

}  // namespace
