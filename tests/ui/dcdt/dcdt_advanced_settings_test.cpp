// The dc/dt screen's "Adv" and "C" clicked by the user: solvent values typed
// into the advanced settings rescale the distributions by the correction to
// water at 20 degrees (s = s* eta_r (1 - 0.725 x 0.99823) / (1 - vbar rho)),
// the WDA debug listing is written for the radii asked for, and the library
// comparison draws an earlier stored plot beside the one just reported.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/preference_set.h"
#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "ui/controls/keyboard_list.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/dcdt/compare_plots_dlg.h"
#include "ui/dcdt/compare_plots_file_picker.h"
#include "ui/dcdt/dcdt_advanced_dlg.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Where the boundary of the default run lies, in seconds; times 1e13 it is 5 on the dc/dt plot's
// axis. The tests measure the peak of a plain analysis first and compare later peaks with that, so
// a small offset of the analysis itself does not count.
constexpr double kBoundaryS = 5e-13;

// Opens the advanced settings with "Adv", types the solvent values and applies them.
CdcdtAdvancedDlg& AdvancedApply(CdcdtDlg& dialog, const QString& viscosityRatio, const QString& density) {
  // Opening fills the boxes with the run's own values, so both values are typed on each call and
  // nothing carries over from the last one. v-bar is left as the run has it.
  Child<QPushButton>(dialog, CdcdtDlg::kAdvancedButton)->click();
  CdcdtAdvancedDlg& advanced = *dialog.AdvancedDialog();
  EXPECT_TRUE(advanced.isVisible());
  Child<QLineEdit>(advanced, CdcdtAdvancedDlg::kViscosityRatioEdit)->setText(viscosityRatio);
  Child<QLineEdit>(advanced, CdcdtAdvancedDlg::kDensityEdit)->setText(density);
  // An accepted Apply starts a new analysis, so callers wait for the screen to be idle before they
  // read a curve.
  Child<QPushButton>(advanced, 1)->click();
  return advanced;
}

std::string FileText(const fs::path& path) {
  // A file that cannot be opened gives an empty string, which then fails the searches for expected
  // text.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(DcdtDlgTest, AdvancedSolventValuesRescaleTheDcdtDistribution) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false));
  const double plain = PeakX(dialog.RightCurveX(), dialog.RightCurveY());
  // The peak must lie within 5 % of the boundary, 4.75 to 5.25, before it serves as the reference
  // for the factors below.
  ASSERT_NEAR(plain, kBoundaryS * 1e13, 0.05 * kBoundaryS * 1e13);

  struct Row {
    const char* viscosityRatio;
    const char* density;
    double factor;
  };
  // The second factor is 0.27628 / 0.2025 = 1.364, which moves a peak at 5 to about 6.82; the
  // first moves it to 10. The last row returns to the run's own values and must give the plain
  // peak again, so corrections do not build up from one Apply to the next.
  for (const Row& row : {Row{"2", "0.99823", 2.0}, Row{"1", "1.1", (1 - 0.725 * 0.99823) / (1 - 0.725 * 1.1)},
                         Row{"1", "0.99823", 1.0}}) {
    CdcdtAdvancedDlg& advanced = AdvancedApply(dialog, row.viscosityRatio, row.density);
    ASSERT_TRUE(WaitIdle(dialog));
    ASSERT_TRUE(dialog.DataLoaded()) << (MessageTexts().empty() ? "" : MessageTexts().back());
    EXPECT_NEAR(PeakX(dialog.RightCurveX(), dialog.RightCurveY()), plain * row.factor, 0.02 * plain * row.factor)
        << row.viscosityRatio << " " << row.density;
    // Opened again, the dialog shows the run's own values, not the ones applied.
    Child<QPushButton>(dialog, CdcdtDlg::kAdvancedButton)->click();
    EXPECT_EQ(Child<QLineEdit>(advanced, CdcdtAdvancedDlg::kViscosityRatioEdit)->text(), "1");
    EXPECT_EQ(Child<QLineEdit>(advanced, CdcdtAdvancedDlg::kDensityEdit)->text(), "0.99823");
  }
  // A product of v-bar and density near 1 is refused with the warning; nothing runs.
  AdvancedApply(dialog, "1", "1.38");
  // Checked without waiting: a refused Apply must not have started an analysis at all.
  EXPECT_FALSE(dialog.Busy());
  EXPECT_EQ(Child<QLabel>(*dialog.AdvancedDialog(), CdcdtAdvancedDlg::kWarningLabel)->text(),
            "v-bar * density too close to 1: 1.000500");
}

TEST_F(DcdtDlgTest, AdvancedDumpFlagsWriteTheWdaListingOfTheRadiiAskedFor) {
  const bool keptDeveloper = thePreferences.developerMode;
  thePreferences.developerMode = true;
  const std::string path = Write("wide.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, true));
  // Looks in the experiment folder afresh on each call. The order of a directory listing is
  // unspecified, so front() is a sure choice only while there is a single listing, which the test
  // checks after the first dump.
  const auto listings = [this] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_ / "exp1"))
      if (entry.path().filename().string().find("_WDAdata_wl") != std::string::npos) found.push_back(entry.path());
    return found;
  };
  // The analysis has already run once here, so this shows that no listing is written unless one is
  // asked for.
  ASSERT_TRUE(listings().empty());
  // The wide distribution is plotted against log10 of s, so the peak is turned back into s before
  // it is doubled below.
  const double plain = std::pow(10.0, PeakX(dialog.RightCurveX(), dialog.RightCurveY()));

  // The input section for the plotted radii ("Plotted" is the dialog's start).
  Child<QPushButton>(dialog, CdcdtDlg::kAdvancedButton)->click();
  CdcdtAdvancedDlg& advanced = *dialog.AdvancedDialog();
  EXPECT_TRUE(Child<QRadioButton>(advanced, CdcdtAdvancedDlg::kPlottedRadiiRadio)->isChecked());
  Child<QCheckBox>(advanced, CdcdtAdvancedDlg::kDumpCheckFirst)->setChecked(true);
  Child<QLineEdit>(advanced, CdcdtAdvancedDlg::kViscosityRatioEdit)->setText("2");
  Child<QPushButton>(advanced, 1)->click();
  ASSERT_TRUE(WaitIdle(dialog));
  ASSERT_TRUE(dialog.DataLoaded());
  ASSERT_EQ(listings().size(), 1u);
  std::string text = FileText(listings().front());
  EXPECT_NE(text.find("Viscosity ratio = 2.000000"), std::string::npos);
  EXPECT_NE(text.find("Output is for only the 3 plotted radii"), std::string::npos);
  EXPECT_NE(text.find("Input data: jRadius"), std::string::npos);
  // Twice the viscosity ratio doubles s; the tolerance is 2 % of the doubled value.
  EXPECT_NEAR(std::pow(10.0, PeakX(dialog.RightCurveX(), dialog.RightCurveY())), 2 * plain, 0.04 * plain);

  // "Computed": every radius computed is listed.
  Child<QPushButton>(dialog, CdcdtDlg::kAdvancedButton)->click();
  // The dump check box is not ticked again, so a new listing here depends on the earlier tick
  // still being in force.
  Child<QRadioButton>(advanced, CdcdtAdvancedDlg::kComputedRadiiRadio)->click();
  Child<QPushButton>(advanced, 1)->click();
  ASSERT_TRUE(WaitIdle(dialog));
  text = FileText(listings().front());
  EXPECT_NE(text.find("Output is for all"), std::string::npos);
  // The earlier listing's words must be gone: its text is replaced, not added to.
  EXPECT_EQ(text.find("plotted radii"), std::string::npos);
  thePreferences.developerMode = keptDeveloper;
}

TEST_F(DcdtDlgTest, CompareDrawsAStoredPlotBesideTheOneJustReported) {
  const std::string keptLibrary = thePreferences.plotOptions.dcdtReportDir;
  // An empty folder name brings up the set-up message on the first click; the user's own setting
  // is put back at the end.
  thePreferences.plotOptions.dcdtReportDir.clear();
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  dialog.resize(1200, 800);
  dialog.show();
  // No library folder yet: the user is told how to set one up.
  Child<QPushButton>(dialog, CdcdtDlg::kLibraryCompareButton)->click();
  ASSERT_EQ(answerer_.choices().size(), 1u);
  EXPECT_EQ(answerer_.choices()[0].caption, "Library needs to be set up");
  EXPECT_EQ(answerer_.choices()[0].texts.at(1), "1) Use Preferences / dc/dt to specify a directory for the library list.");
  EXPECT_TRUE(dialog.isVisible());

  const fs::path library = dir_ / "library";
  fs::create_directories(library);
  // Set while the dialog is already open, so the preference has to be looked up when it is used.
  thePreferences.plotOptions.dcdtReportDir = library.string();
  ModeChoose(dialog, false);
  Browse(dialog, path);
  ASSERT_TRUE(WaitIdle(dialog));
  const auto report = [&dialog](const QString& name) {
    // The handler is set up before the click, because the name dialog is answered while the click
    // is still being handled.
    WhenShown<CCellFilenameDlg>([&name](CCellFilenameDlg& names) {
      Child<QLineEdit>(names, CCellFilenameDlg::kFileNameEdit)->setText(name);
      ClickOk(names);
    });
    Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton)->click();
  };
  report("one_water_gOfs.txt");
  // The second report is made at twice the viscosity ratio, so its peak lies near 10 instead of 5
  // and the two stored curves differ.
  AdvancedApply(dialog, "2", "0.99823");
  ASSERT_TRUE(WaitIdle(dialog));
  report("one_viscous_gOfs.txt");
  ASSERT_TRUE(fs::exists(dir_ / "exp1" / "one_viscous_gOfs.txt"));

  // Filled in by the handler; both stay 0 if the comparison never opens, and the checks after the
  // click then fail.
  int rows = 0, drawnColours = 0;
  WhenShown<ComparePlotsDlg>([&](ComparePlotsDlg& compare) {
    ComparePlotsFilePicker& picker = *compare.picker();
    rows = picker.list()->rowCount();
    for (int row = 0; row < rows; ++row) picker.RowCheck(row, true);
    const QImage& layer = compare.plotWindow()->DataLayer();
    for (int k = 0; k < 2; ++k) {
      const unsigned colour = static_cast<unsigned>(thePreferences.plotOptions.wavelengthColours[static_cast<size_t>(k)]);
      // The preference keeps red in the lowest byte, while QRgb has blue there: a stored 0x0000FF
      // becomes 0xFF0000. The alpha byte is masked off on both sides of the comparison.
      const QRgb want = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF) & 0xFFFFFF;
      int pixels = 0;
      for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) pixels += (layer.pixel(x, y) & 0xFFFFFF) == want;
      // More than 20 pixels of exactly this colour are asked for, so a few chance matches do not
      // pass for a drawn curve.
      drawnColours += pixels > 20;
    }
    Screenshot(compare, "dcdt_dlg_library_compare");
    // Closes the comparison so that the click that opened it can return.
    compare.reject();
  });
  Child<QPushButton>(dialog, CdcdtDlg::kLibraryCompareButton)->click();
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(drawnColours, 2);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.DataLoaded());
  thePreferences.plotOptions.dcdtReportDir = keptLibrary;
}

}  // namespace
}  // namespace brunvel
