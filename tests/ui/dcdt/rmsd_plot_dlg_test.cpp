// The approach-to-equilibrium plot: a replot of an equilibrium run draws the
// RMSD and the angle of every scan, and each input error gives its message
// and keeps the curves and settings.
#include "ui/dcdt/rmsd_plot_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "config/preference_set.h"
#include "files/cell_scan_data.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "ui/controls/my_static.h"
#include "ui/controls/plot/layer_raster.h"
#include "ui/controls/plot/plot_window.h"

namespace {

using brunvel::testing::Child;

// Five scans numbered 11..15 at 280 nm, signal 1 + slope (r - 6) on 6..7 cm,
// the slope approaching that of the last scan.
brunvel::CellScanData2 EquilibriumRun() {
  // Scan numbers start at 11, so a mix-up of a scan's number with its zero-based index shows in
  // the results.
  brunvel::CellScanData2 run;
  const double slopes[] = {2.0, 2.5, 3.0, 3.5, 4.0};
  for (int s = 0; s < 5; ++s) {
    brunvel::ScanRecord& scan = run.ScanAppend();
    scan.params.scanNum = 11 + s;
    brunvel::ScanColumn& column = scan.columns.emplace_back();
    // Includes both ends, 65 points 1/64 cm apart, half the 1/32 the fixture sets in apprEqDr.
    // Sixty-fourths are exact in binary, so the radii carry no rounding.
    for (int k = 0; k <= 64; ++k) {
      const double r = 6.0 + k / 64.0;
      column.points.push_back({static_cast<float>(r), static_cast<float>(1.0 + slopes[s] * (r - 6.0)), 0, 0});
    }
  }
  const uint16_t wavelengths[] = {2800};
  run.WavelengthsSet(1, wavelengths);
  run.wavelengthsToPlot = {true};
  run.cellInfo.nSpeeds = 1;
  run.cellInfo.speedForScans[0] = 3000;
  // Meniscus and base lie outside the data's 6 to 7 cm, so a check can tell limits taken from the
  // cell from limits taken from the points.
  run.cellInfo.xMeniscus[0] = 5.9f;
  run.cellInfo.xCellBase[0] = 7.2f;
  return run;
}

// Counts exact matches only; a pixel blended with its background is left out. The result therefore
// serves to tell "drawn" from "not drawn", not to measure a curve.
int PixelsOf(const QImage& image, COLORREF colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (brunvel::plot::ColourRefOf(image.pixel(x, y)) == colour) ++n;
  return n;
}

// Opens the dialog on the five-scan run with known preferences. A test fills the fields with
// Range, presses the button through Replot, and then reads the dialog's public results and
// settings, while messages that would stop for the user go to answerer_.
class RmsdPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& p = brunvel::thePreferences;
    // The preferences are global, so they are copied before the first change and put back in
    // TearDown.
    saved_ = p;
    p.apprEqDr = 1.0 / 32;
    // The value is a sum of 1 for the RMSD and 2 for the angle: 3 draws both, and unticking the
    // RMSD leaves 2.
    p.apprEqPlotWhich = 3;
    // A COLORREF has red in its lowest byte, so this is red and the next one green. The two must
    // differ for PixelsOf to tell the curves apart.
    p.apprEqPlotColor = 0x0000FF;
    p.apprEqPlotColor2 = 0x008000;
    p.apprEqPlotType = 6;
    p.apprEqPlotType2 = 6;
    dialog_ = std::make_unique<RMSDPlotDlg>();
    dialog_->resize(640, 420);
    // The dialog gets a pointer to the fixture's run, so a test can change run_ after SetUp and
    // the next replot sees it.
    dialog_->cellData = &run_;
    dialog_->nScans = run_.ScanCount();
    const double radii[2] = {6.02, 6.98};
    // Scans are passed as zero-based indexes: 0 and 4 appear in the fields as scans 11 and 15.
    dialog_->FieldsShow(0, 0, {0, 4}, radii);  // as the preprocessor hands its run over
    dialog_->show();
    brunvel::testing::Settle();
  }
  void TearDown() override { brunvel::thePreferences = saved_; }
  void Set(int id, const QString& text) { Child<QLineEdit>(*dialog_, id)->setText(text); }
  void Replot() {
    // Qt ignores click() on a disabled button, and setText does not emit textEdited as typing
    // does. Enabling the button here makes the click count whatever its state.
    Child<QPushButton>(*dialog_, RMSDPlotDlg::kReplotButton)->setEnabled(true);
    Child<QPushButton>(*dialog_, RMSDPlotDlg::kReplotButton)->click();
  }
  void Range(const QString& from, const QString& to, const QString& first, const QString& last) {
    Set(RMSDPlotDlg::kRadiusFromEdit, from);
    Set(RMSDPlotDlg::kRadiusToEdit, to);
    Set(RMSDPlotDlg::kFirstScanEdit, first);
    Set(RMSDPlotDlg::kReferenceScanEdit, last);
  }

  brunvel::PreferenceSet saved_;
  brunvel::CellScanData2 run_ = EquilibriumRun();
  brunvel::testing::ScriptedAnswerer answerer_;
  brunvel::testing::ScopedCorePrompt scope_{answerer_};
  // Declared last so that it is destroyed first, while the run it points to and the prompt it may
  // use still exist.
  std::unique_ptr<RMSDPlotDlg> dialog_;
};

TEST_F(RmsdPlot, BeforeTheFirstComputationThePlotAsksForARange) {
  EXPECT_EQ(dialog_->windowTitle(), "Scans' approach to equilibrium");
  EXPECT_FALSE(Child<QPushButton>(*dialog_, RMSDPlotDlg::kReplotButton)->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(*dialog_, RMSDPlotDlg::kSpeedEdit)->isVisible());  // one speed only
  EXPECT_EQ(Child<QLineEdit>(*dialog_, RMSDPlotDlg::kFirstScanEdit)->text(), "11");
  EXPECT_EQ(Child<QLineEdit>(*dialog_, RMSDPlotDlg::kReferenceScanEdit)->text(), "15");
  EXPECT_EQ(Child<QLineEdit>(*dialog_, RMSDPlotDlg::kWavelengthEdit)->text(), "280.0");
  // An empty range must leave the radius fields blank and not show zeros.
  dialog_->RangeReplot({0, 0});
  EXPECT_TRUE(Child<QLineEdit>(*dialog_, RMSDPlotDlg::kRadiusFromEdit)->text().isEmpty());
  EXPECT_EQ(Child<CMyStatic>(*dialog_, RMSDPlotDlg::kLeftAxisLabel)->text, "RMSD");
  EXPECT_EQ(Child<CMyStatic>(*dialog_, RMSDPlotDlg::kRightAxisLabel)->text, "Angle, deg");
  for (const int id : {RMSDPlotDlg::kLeftAxisLabel, RMSDPlotDlg::kRightAxisLabel}) {
    const QRect ink = brunvel::testing::InkBounds(Child<CMyStatic>(*dialog_, id)->grab().toImage());
    // Text that reads upwards is much taller than wide; horizontal text would fail this.
    EXPECT_GT(ink.height(), 2 * ink.width()) << id << ": the axis label reads upwards";
  }
  brunvel::testing::Screenshot(*dialog_, "rmsd_plot_dlg_empty");
}

TEST_F(RmsdPlot, ReplotDrawsRmsdAndAnglePerScan) {
  Range("6.02", "6.98", "11", "15");
  Child<QCheckBox>(*dialog_, RMSDPlotDlg::kConnectPointsCheck)->setChecked(true);
  Replot();
  EXPECT_TRUE(answerer_.messages().empty());
  ASSERT_EQ(dialog_->rmsd.size(), 5u);
  ASSERT_EQ(dialog_->angle.size(), 5u);
  // The last scan is compared with itself, so both measures vanish. The others differ from its
  // slope of 4 by 2, 1.5, 1 and 0.5, which gives the falling order checked below.
  EXPECT_NEAR(dialog_->rmsd[4], 0.0, 1e-6);  // the reference itself
  EXPECT_NEAR(dialog_->angle[4], 0.0, 0.01);
  for (int s = 0; s < 4; ++s) {  // the further from the reference's slope, the larger both
    EXPECT_GT(dialog_->rmsd[s], dialog_->rmsd[s + 1]) << s;
    EXPECT_GT(dialog_->angle[s], dialog_->angle[s + 1]) << s;
  }
  EXPECT_EQ(dialog_->shownRange(), std::make_pair(0, 5));
  // The settings keep distances, not positions: scan 11 lies 4 scans before scan 15, which is the
  // run's last. Likewise the radii are kept as 0.12 cm from the meniscus and 0.22 cm from the
  // base.
  EXPECT_EQ(dialog_->settings.dScan0, 4);
  EXPECT_EQ(dialog_->settings.dScan1, 0);
  EXPECT_NEAR(dialog_->settings.dr0, 6.02 - 5.9, 1e-6);
  EXPECT_NEAR(dialog_->settings.dr1, 7.2 - 6.98, 1e-6);
  EXPECT_TRUE(dialog_->settings.connect[0]);
  EXPECT_EQ(Child<QLineEdit>(*dialog_, RMSDPlotDlg::kRadiusFromEdit)->text(), "6.020000");
  // A successful replot leaves the button disabled until an input changes.
  EXPECT_FALSE(Child<QPushButton>(*dialog_, RMSDPlotDlg::kReplotButton)->isEnabled());
  const QImage data = dialog_->plot()->DataLayer();
  EXPECT_GT(PixelsOf(data, 0x0000FF), 0);  // RMSD
  EXPECT_GT(PixelsOf(data, 0x008000), 0);  // angle
  brunvel::testing::Screenshot(*dialog_, "rmsd_plot_dlg");

  // Only the angle: the left label names it, the right one hides, no RMSD drawn.
  Child<QCheckBox>(*dialog_, RMSDPlotDlg::kShowRmsdCheck)->click();
  // Setting and labels follow the tick at once; the curves are checked only after the replot
  // below.
  EXPECT_EQ(dialog_->settings.plotWhich, 2);
  EXPECT_EQ(Child<CMyStatic>(*dialog_, RMSDPlotDlg::kLeftAxisLabel)->text, "Angle, deg");
  EXPECT_FALSE(Child<CMyStatic>(*dialog_, RMSDPlotDlg::kRightAxisLabel)->isVisible());
  Replot();
  EXPECT_EQ(PixelsOf(dialog_->plot()->DataLayer(), 0x0000FF), 0);
  EXPECT_GT(PixelsOf(dialog_->plot()->DataLayer(), 0x008000), 0);
}

TEST_F(RmsdPlot, EachInputErrorGivesItsMessageAndKeepsTheCurves) {
  // Starts from scan 12 so that the kept result has four values. A faulty case that was computed
  // after all, from scan 11, would give five and be noticed.
  Range("6.02", "6.98", "12", "15");
  Replot();
  ASSERT_EQ(dialog_->rmsd.size(), 4u);
  const std::vector<double> rmsd = dialog_->rmsd, angle = dialog_->angle;
  const RMSDPlotDlg::Settings settings = dialog_->settings;
  struct Case {
    const char *from, *to, *first, *last, *message;
  };
  // Each row breaks one rule and keeps its other fields valid. The limits in the messages come
  // from the run: its meniscus and base, and its first and last scan numbers.
  const Case cases[] = {
      {"", "6.9", "11", "15", "The range of radii to be used must be specified"},
      {"6.9", "6.1", "11", "15", "Radius 'from' must be less than radius 'to'"},
      {"5.5", "6.9", "11", "15", "Radii must be between meniscus (5.900000) and cell base (7.200000)"},
      {"6.1", "6.9", "11", "99", "Scan numbers must be 11 - 15"},
      {"6.1", "6.9", "12", "12", "The starting scan for comparison must be < the final scan which is used as reference"},
  };
  for (const Case& c : cases) {
    Range(c.from, c.to, c.first, c.last);
    // Messages accumulate over the cases, so each case must add exactly one.
    const size_t before = answerer_.messages().size();
    Replot();
    ASSERT_EQ(answerer_.messages().size(), before + 1) << c.message;
    EXPECT_EQ(answerer_.messages().back().text, c.message);
    EXPECT_EQ(dialog_->rmsd, rmsd) << c.message;
    EXPECT_EQ(dialog_->angle, angle) << c.message;
    EXPECT_EQ(dialog_->settings.dScan0, settings.dScan0) << c.message;
    EXPECT_EQ(dialog_->settings.dr0, settings.dr0) << c.message;
  }

  // Typing a number that names no scan is answered at once, with the error icon.
  QLineEdit* first = Child<QLineEdit>(*dialog_, RMSDPlotDlg::kFirstScanEdit);
  first->setText("9");
  // setText alone does not emit textEdited, so the signal is sent by hand to stand for typing.
  first->textEdited("9");
  EXPECT_EQ(answerer_.messages().back().text, "No such scan");
  EXPECT_EQ(answerer_.messages().back().icon, brunvel::PromptIcon::Error);
  first->setText("13");
  first->textEdited("13");
  EXPECT_TRUE(Child<QPushButton>(*dialog_, RMSDPlotDlg::kReplotButton)->isEnabled());
}

TEST_F(RmsdPlot, RunWithoutMeniscusOrBaseAcceptsRadiiUpTo999) {
  // A negative position stands for one that was not found. The radius limit then falls back to
  // 999, which the 1000 below exceeds, and since no replot came before, the results stay empty.
  run_.cellInfo.xMeniscus[0] = -1.0f;
  run_.cellInfo.xCellBase[0] = -1.0f;
  Range("6.1", "1000", "11", "15");
  Replot();
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text, "Radii must be <= data maximum (999.000000)");
  EXPECT_TRUE(dialog_->rmsd.empty());
}

}  // namespace
