// The wavelength legend of the preprocessor's plot: written for a
// multi-wavelength run from its selected wavelengths, left out for one
// wavelength and for interference data, cleared when nothing is selected.
#include "ui/preprocessor/preprocess_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "config/preference_set.h"
#include "tests/screens/preprocessor/synthetic_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/plot/plot_window.h"

namespace brunvel {
namespace {

using namespace testing;

// Three scans with columns at 230, 260 and 280 nm.
std::unique_ptr<CellScanData2> ThreeWavelengthRun(char dataType, bool deconvolved) {
  auto run = std::make_unique<CellScanData2>(
      testing::SyntheticCellRun(3, 40, [](int s, float r) { return 0.1f * static_cast<float>(s + 1) * (r - 5.9f); }));
  const uint16_t wavelengths[] = {2300, 2600, 2800};  // tenths of nm
  run->WavelengthsSet(3, wavelengths);
  for (ScanRecord& scan : run->scans) {
    // A copy, not a reference: assign replaces the elements of this same vector and may not be
    // given a reference into it.
    const ScanColumn first = scan.columns.front();
    scan.columns.assign(3, first);
    // The three columns hold identical data, so only this index tells the wavelengths apart.
    for (int c = 0; c < 3; ++c) scan.columns[static_cast<size_t>(c)].column = c;
  }
  run->MwlFormatSet(1);
  run->cellInfo.dataType = dataType;
  if (deconvolved) run->cellInfo.flags |= kCellMwlDeconvolved;
  // 230 and 280 nm are selected and 260 nm is not, which is why the tests expect "260.0 nm" to be
  // absent even though the run has that column.
  run->wavelengthsToPlot = {true, false, true};
  // Bits 0 to 2, one for each of the three scans; "All 3 scans" is expected from this.
  run->cellInfo.scansToPlot[0] = 0x7;
  return run;
}

// The preferences' legend colours, with the scan count shown.
PreprocessDlgSettings Screen() {
  // A default-constructed preference set keeps the outcome independent of stored user preferences.
  PreprocessDlgSettings screen = PreprocessDlgSettingsFromPreferences(PreferenceSet{});
  screen.showNumberOfScans = true;
  return screen;
}

std::vector<QString> Texts(const CPlotWindow& plot) {
  std::vector<QString> texts;
  // The count bounds the loop, not the size of the array, so entries past it are not reported.
  for (int i = 0; i < plot.annotationCount; ++i) texts.push_back(plot.annotations[static_cast<size_t>(i)].text);
  return texts;
}

bool Has(const std::vector<QString>& texts, const QString& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Texts in present must be among the plot's annotations after drawing, those in absent must not;
// multi false switches the multi-wavelength format off again.
struct LegendCase {
  const char* name;
  char dataType;
  bool multi, deconvolved;
  std::vector<QString> present, absent;
};

TEST(PreprocessDlgLegendTest, LegendFollowsTheRunsWavelengthsOpticsAndDeconvolution) {
  const std::vector<LegendCase> cases = {
      {"absorbance", 'R', true, false, {"230.0 nm", "280.0 nm"}, {"260.0 nm", "conc units"}},
      {"deconvolved", 'R', true, true, {"conc units"}, {"230.0 nm", "280.0 nm"}},
      {"interference", 'P', true, false, {}, {"230.0 nm", "280.0 nm", "conc units"}},
      {"one wavelength", 'R', false, false, {}, {"230.0 nm", "280.0 nm"}},
  };
  for (const LegendCase& c : cases) {
    CPreprocessDlg dialog(PreprocessorSettings{}, nullptr, nullptr, Screen());
    dialog.resize(900, 700);
    dialog.show();
    auto run = ThreeWavelengthRun(c.dataType, c.deconvolved);
    // Must come before RunInstall, which takes the run over and leaves this pointer null.
    if (!c.multi) run->MwlFormatSet(0);
    dialog.Engine().RunInstall(std::move(run));
    dialog.RunShow();
    // Annotations are read only once the drawing has ended.
    SettleUntil([&] { return !dialog.PlotRunning(); });
    const std::vector<QString> texts = Texts(*Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot));

    for (const QString& t : c.present) EXPECT_TRUE(Has(texts, t)) << c.name << ": " << t.toStdString();
    for (const QString& t : c.absent) EXPECT_FALSE(Has(texts, t)) << c.name << ": " << t.toStdString();
    // The scan count is not taken for a legend entry.
    EXPECT_TRUE(Has(texts, "All 3 scans")) << c.name;
    // The std::string makes this a comparison of contents rather than of pointers.
    if (c.name == std::string("absorbance")) Screenshot(dialog, "preprocess_dlg_wavelength_legend");
  }
}

TEST(PreprocessDlgLegendTest, NoSelectedWavelengthClearsTheLegendAndAsksForOne) {
  CPreprocessDlg dialog(PreprocessorSettings{}, nullptr, nullptr, Screen());
  dialog.resize(900, 700);
  dialog.show();
  auto run = ThreeWavelengthRun('R', false);
  dialog.Engine().RunInstall(std::move(run));
  dialog.RunShow();
  // The first drawing finishes with the same setup as the absorbance case above, so there is a
  // legend to clear.
  SettleUntil([&] { return !dialog.PlotRunning(); });
  // The local pointer was moved from, so the installed run is reached through the engine.
  dialog.Engine().CurrentRun()->wavelengthsToPlot.assign(3, false);
  // No wait follows: the message has to be in place, and the old entries gone, when this call
  // returns.
  dialog.RunShow();
  const std::vector<QString> texts = Texts(*Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot));
  EXPECT_FALSE(Has(texts, "230.0 nm"));
  EXPECT_TRUE(Has(texts, "Choose one or more wavelengths to plot."));
}

}  // namespace
}  // namespace brunvel
