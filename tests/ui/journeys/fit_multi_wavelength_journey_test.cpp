// A user fits a multi-wavelength equilibrium run: two ideal species of
// different molar masses and different known spectra at sedimentation
// equilibrium, scanned at five wavelengths into instrument files named by
// their run ID, preprocessed from the main menu into one cell data file, then
// fitted from the control screen with each species' spectrum file: both
// masses come back, the fit screen offers the run's wavelengths and its pane
// names the one chosen. A spectrum file gone by the next fit stops that fit
// with its name.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "screens/shell/wavelength_grid_model.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/drawn_texts.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/fitting/fit_params_dlg.h"
#include "ui/fitting/fit_screen.h"
#include "ui/fitting/fit_tool_bar.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const std::vector<int> kJourneyWavelengths = {250, 260, 270, 280, 290};  // nm
// Signal per unit of each species at each wavelength: A absorbs in the blue,
// B in the red, so no wavelength sees only one of them.
const std::vector<double> kJourneySpectrumA = {0.9, 1.2, 1.0, 0.6, 0.3};
const std::vector<double> kJourneySpectrumB = {0.2, 0.4, 0.8, 1.1, 1.3};

// A and B, each its own component, with the equilibrium parameters the
// model editor offers a new model.
ModelRecord TwoSpeciesModelRecord(const std::string& name) {
  ModelRecord model = IdealSpeciesModelRecord(name);
  model.speciesCount = 2;
  model.speciesNames[1] = "B";
  model.componentCount = 2;
  model.componentSpecies[1] = 1;
  return model;
}

class FitMultiWavelengthJourney : public FitJourneyTest {
 protected:
  // The mean of the gradient over the sector between meniscus and base, the
  // reference at the meniscus: c_m (e^(k (b^2 - m^2)) - 1) / (k (b^2 - m^2)).
  static double SectorMean(const EquilibriumGradient& g) {
    const double omega = g.rpm * 2.0 * 3.14159265358979323846 / 60.0;
    const double k = g.M * g.densityIncrement * omega * omega / (2.0 * 8.314462618e7 * (g.temperature + 273.15));
    const double x = k * (g.base * g.base - g.meniscus * g.meniscus);
    return g.atReference * std::expm1(x) / x;
  }
  // "nm value" per wavelength after a comment line, as a spectrum file holds them.
  static fs::path SpectrumWrite(const fs::path& path, const std::vector<double>& spectrum) {
    std::ofstream out(path);
    out << "// extinction coefficients\n";
    for (size_t w = 0; w < kJourneyWavelengths.size(); ++w) out << kJourneyWavelengths[w] << ".0 " << spectrum[w] << "\n";
    return path;
  }
};

TEST_F(FitMultiWavelengthJourney, JourneyTwoSpeciesSeenAtFiveWavelengthsGiveBothMassesAndAGoneSpectrumStopsTheNextFit) {
  ASSERT_TRUE(Start());
  ModelAdd(TwoSpeciesModelRecord("Two ideal"));
  const fs::path experiment = DataFolder() / "spectra";
  fs::create_directories(experiment);
  EquilibriumGradient a, b;
  a.rpm = b.rpm = 16000;
  a.M = 30000.0, b.M = 60000.0;
  a.atReference = 0.3, b.atReference = 0.1;
  InstrumentSpectralRun run;
  run.scan.description = "Two species, five wavelengths";
  run.scan.rpm = a.rpm;
  run.scan.firstRadius = 6.80;
  run.scan.lastRadius = 7.25;
  run.scan.times = {86400, 93600};
  run.wavelengths = kJourneyWavelengths;
  run.absorbance = [&](double r, double t, int nm) {
    const size_t w = static_cast<size_t>(std::find(kJourneyWavelengths.begin(), kJourneyWavelengths.end(), nm) -
                                         kJourneyWavelengths.begin());
    return kJourneySpectrumA[w] * a(r, t) + kJourneySpectrumB[w] * b(r, t);
  };
  const fs::path stored = Preprocess(InstrumentRunIdScansWrite(experiment, run),
                                     {true, "6.9", "7.2", "6.92", "7.18", "spectra"}, 2);
  ASSERT_FALSE(stored.empty());
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  const fs::path spectrumA = SpectrumWrite(experiment / "A.txt", kJourneySpectrumA);
  const fs::path spectrumB = SpectrumWrite(experiment / "B.txt", kJourneySpectrumB);
  const FitSetUp setUp{.model = "Two ideal",
                       .cellData = stored,
                       .controlFile = experiment / "fit.fit",
                       .values = {{MolecularBox(0, 0), "24000"},
                                  {MolecularBox(0, 1), "48000"},
                                  {MolecularBox(1, 0), "0.27"},  // density increments
                                  {MolecularBox(1, 1), "0.27"}},
                       .loadingConcentrations = {"0.2", "0.2"},
                       .yOffset = "0",
                       .fitted = {MolecularBox(0, 0), MolecularBox(0, 1)},
                       .spectra = {spectrumA, spectrumB},
                       .name = "fit_multi_wavelength"};
  const std::map<std::string, double> fitted = Fit(setUp);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  ASSERT_TRUE(fitted.contains("MW(A)") && fitted.contains("MW(B)")) << "the fit screen lists both masses";
  EXPECT_NEAR(fitted.at("MW(A)"), a.M, 0.01 * a.M);
  EXPECT_NEAR(fitted.at("MW(B)"), b.M, 0.01 * b.M);
  // Each loading is its species' mean over the sector, in units of its own
  // spectrum: both right only when every wavelength took each species' own
  // coefficient.
  ASSERT_TRUE(fitted.contains("Ld01(A)") && fitted.contains("Ld01(B)"));
  EXPECT_NEAR(fitted.at("Ld01(A)"), SectorMean(a), 0.01 * SectorMean(a));
  EXPECT_NEAR(fitted.at("Ld01(B)"), SectorMean(b), 0.01 * SectorMean(b));

  // The wavelength choice opens for the run, and its pane names the wavelength chosen.
  CMainMenu& menu = *App().mainWindow();
  CFitScreen& screen = CFitScreen::Of(menu);
  screen.toolbar()->findChild<QAction*>(QString::number(CFitToolBar::kWavelength))->trigger();
  Settle(20);
  CWavelengthPlotSelectDlg* choice = screen.wavelengthDialogs().Dialog(0);
  ASSERT_NE(choice, nullptr) << "the wavelength choice opens for the multi-wavelength run";
  EXPECT_TRUE(choice->isVisible());
  // 270 nm: the first intersection of the grid's third row (250, 260, 270 nm
  // rows of ten 1-nm columns).
  EXPECT_FALSE(DrawnTexts(screen).contains("270.0 nm"));
  choice->grid()->grab();  // places the grid's hit areas as drawn
  const GridPixels pixels = GridPixelsFor(1.0);
  QTest::mouseClick(choice->grid(), Qt::LeftButton, {}, QPoint(pixels.firstX, pixels.firstY + 2 * pixels.pitch));
  Settle(20);
  const QStringList drawn = DrawnTexts(screen);
  EXPECT_TRUE(drawn.contains("270.0 nm")) << drawn.join(" | ").toStdString();
  Screenshot(menu, "journey_fit_multi_wavelength_choice");

  // B's spectrum file gone, the last control file started again: the fit
  // says which file it could not read and ends without a result.
  fs::remove(spectrumB);
  const size_t before = MessagesSinceStart().size();
  ASSERT_TRUE(LastControlFileRestart());
  Settle(50);
  Screenshot(menu, "journey_fit_multi_wavelength_missing_spectrum");
  const std::vector<std::string> messages = MessagesSinceStart();
  EXPECT_TRUE(std::any_of(messages.begin() + static_cast<std::ptrdiff_t>(before), messages.end(),
                          [&](const std::string& text) { return text.find(spectrumB.string()) != std::string::npos; }))
      << "a message names the missing file";
  const QStringList status = DrawnTexts(CFitScreen::Of(menu));
  EXPECT_TRUE(status.contains("Errors occurred while reading the spectrum file for run 1."))
      << status.join(" | ").toStdString();
  EXPECT_TRUE(status.contains(QString::fromStdString("File was " + spectrumB.string())))
      << status.join(" | ").toStdString();
  EXPECT_EQ(CFitScreen::Of(menu).parameterList()->topLevelItemCount(), 0) << "no fitted values are listed";
  QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
}

}  // namespace
}  // namespace brunvel
