// A user fits a multi-wavelength equilibrium run: two ideal species of
// different molar masses and different known spectra, simulated from the
// control screen to sedimentation equilibrium with seeded noise at five wavelengths
// picked beside the spectra, written as scan files named by their run ID,
// preprocessed from the main menu into one cell data file, then fitted from
// the control screen with each species' spectrum file: both masses come back
// within 0.1 % and both loadings within their noise, the fit screen offers the
// run's wavelengths and its pane names the one chosen. A spectrum file gone
// by the next fit stops that fit with its name.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include "screens/shell/wavelength_grid_model.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/drawn_texts.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/control/ext_coeff_file_dlg.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/fit/fit_tool_bar.h"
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

// What the simulation is given: molar masses (g/mol), loadings (in units of
// each species' spectrum), the noise added to every point (OD) and the cell.
constexpr double kJourneyMassA = 30000.0, kJourneyMassB = 60000.0;
constexpr double kJourneyLoadingA = 0.4, kJourneyLoadingB = 0.3;
constexpr double kJourneyNoise = 0.002;
constexpr double kJourneyRpm = 16000.0, kJourneyMeniscus = 6.9, kJourneyBase = 7.2;
constexpr double kJourneyDensityIncrement = 0.27, kJourneyKelvin = 293.15;
constexpr double kJourneyFitFrom = 6.92, kJourneyFitTo = 7.18;
// The simulation's noise and the fit's random starts are seeded (developer
// option 28: the seed's two words), so every run draws the same noise. The
// limits below hold what this noise gives against the values the data were
// made with: each wavelength's root mean square within two of its scatters,
// both masses within 0.1 %, both loadings within one of their scatters.
constexpr int kSeedOption = 28;
const std::vector<std::pair<int, const char*>> kSeed = {{1, "2"}, {2, "1105"}, {3, "424242"}};
constexpr double kNoiseScatters = 2.0;
constexpr double kMassFraction = 0.001;
constexpr double kLoadingScatters = 1.0;

class FitMultiWavelengthJourney : public FitJourneyTest {
 protected:
  // An equilibrium run of both species simulated from the control screen,
  // written at the five wavelengths as scan files named by their run ID, as
  // a user sets it up: the spectra browsed for, the wavelengths clicked on
  // the panel beside them. Returns the scan files written.
  std::vector<fs::path> Simulate(const fs::path& folder, const fs::path& spectrumA, const fs::path& spectrumB) {
    fs::create_directories(folder);
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      screen.resize(1366, 768);
      auto* models = Child<QComboBox>(screen, 1233);
      models->setCurrentIndex(models->findText("Two ideal"));
      Settle();
      Child<QRadioButton>(screen, 1391)->click();  // Simulate data
      Settle();
      QWidget& page = *screen.SimulationPage();
      Child<QRadioButton>(page, CFitSimulateDialog::kEquilibriumRadio)->click();
      Settle();
      const auto type = [](QWidget& window, int box, double value) {
        Type(window, box, QString::number(value).toStdString().c_str());
      };
      type(screen, MolecularBox(0, 0), kJourneyMassA);
      type(screen, MolecularBox(0, 1), kJourneyMassB);
      type(screen, MolecularBox(1, 0), kJourneyDensityIncrement);
      type(screen, MolecularBox(1, 1), kJourneyDensityIncrement);
      Child<QRadioButton>(page, CFitSimulateDialog::kAbsorbanceRadio)->click();
      Type(page, CFitSimulateDialog::kDescriptionEdit, "Two species, five wavelengths");
      type(page, CFitSimulateDialog::kMeniscusEdit, kJourneyMeniscus);
      type(page, CFitSimulateDialog::kBaseEdit, kJourneyBase);
      type(page, CFitSimulateDialog::kSpeedEdit, kJourneyRpm);
      type(page, 2800, kJourneyLoadingA);  // loading concentrations
      type(page, 2801, kJourneyLoadingB);
      Type(page, CFitSimulateDialog::kFirstScanEdit, "172800");  // two days: long past equilibrium
      type(page, CFitSimulateDialog::kNoiseEdit, kJourneyNoise);
      DeveloperOptionsSet(screen, {kSeedOption}, kSeed);
      Child<QCheckBox>(page, CFitSimulateDialog::kMultiWavelengthCheck)->click();
      auto* format = Child<QComboBox>(page, CFitSimulateDialog::kScanFormatCombo);
      format->setCurrentIndex(format->findData(3));  // files named by run ID
      Settle();
      WhenShown<ExtinctionCoeffFileDlg>([&](ExtinctionCoeffFileDlg& dialog) {
        answerer_.nextFileAnswer(spectrumA.string());
        Child<QPushButton>(dialog, ExtinctionCoeffFileDlg::kBrowseButtonFirst)->click();
        answerer_.nextFileAnswer(spectrumB.string());
        Child<QPushButton>(dialog, ExtinctionCoeffFileDlg::kBrowseButtonFirst + 1)->click();
        SettleUntil([&] { return dialog.wavelengthPanel != nullptr; });
        ASSERT_NE(dialog.wavelengthPanel, nullptr) << "the wavelengths the spectra cover are offered";
        CWavelengthPlotSelectDlg& panel = *dialog.wavelengthPanel;
        panel.grid()->grab();  // places the grid's hit areas as drawn
        // The first intersection of each 10-nm row: 250, 260, ... 290 nm.
        const GridPixels pixels = GridPixelsFor(1.0);
        for (size_t w = 0; w < kJourneyWavelengths.size(); ++w)
          QTest::mouseClick(panel.grid(), Qt::LeftButton, {},
                            QPoint(pixels.firstX, pixels.firstY + static_cast<int>(w) * pixels.pitch));
        Screenshot(panel, "journey_fit_multi_wavelength_simulated_wavelengths");
        ClickOk(dialog);
      });
      Child<QPushButton>(page, CFitSimulateDialog::kExtCoeffsButton)->click();
      Child<QLineEdit>(screen, 1128)->setText(QString::fromStdString((folder / "simulate.abc").string()));
      Settle();
      Screenshot(screen, "journey_fit_multi_wavelength_simulation");
      Child<QPushButton>(screen, CFitParamsDlg::kOkButton)->click();  // Store control file and simulate
      if (screen.isVisible()) screen.done(QDialog::Rejected);
    });
    CMainMenu& menu = *App().mainWindow();
    menu.repeatChoice = false;
    Press('F');
    // A refused store says why at once; a simulation ends on the fit screen.
    (void)QTest::qWaitFor([&] { return menu.mode == 2 || !MessagesSinceStart().empty(); }, 120000);
    EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
    EXPECT_EQ(menu.mode, 2) << "the simulation ends";
    if (menu.mode != 2) return {};
    QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.mode == 0; }, 10000)) << "the fit screen closes";
    std::vector<fs::path> scans;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.path().filename().string().starts_with("RunId")) scans.push_back(entry.path());
    std::sort(scans.begin(), scans.end());
    return scans;
  }
  // An ideal species at equilibrium in a sector, in units of its loading
  // (its mean between meniscus and base is 1): x e^(k (r^2 - m^2)) / (e^x - 1),
  // x = k (b^2 - m^2), k = M (1 - vbar rho) omega^2 / 2RT.
  static double EquilibriumShape(double r, double mass) {
    const double omega = kJourneyRpm * 2.0 * 3.14159265358979323846 / 60.0;
    const double k = mass * kJourneyDensityIncrement * omega * omega / (2.0 * 8.314462618e7 * kJourneyKelvin);
    const double m2 = kJourneyMeniscus * kJourneyMeniscus;
    const double x = k * (kJourneyBase * kJourneyBase - m2);
    return x * std::exp(k * (r * r - m2)) / std::expm1(x);
  }
  // The standard deviations of the two loadings a least-squares fit of both
  // loadings, both masses and the data set's baseline gets from noise of
  // kJourneyNoise on these radii at every wavelength: sigma^2 (J^T J)^-1,
  // J the model's derivatives.
  static std::array<double, 2> LoadingScatter(const std::vector<double>& radii) {
    const size_t waves = kJourneyWavelengths.size(), parameters = 5;
    std::vector<std::vector<double>> normal(parameters, std::vector<double>(parameters, 0.0));
    for (size_t w = 0; w < waves; ++w)
      for (const double r : radii) {
        std::vector<double> d(parameters, 0.0);
        const double masses[2] = {kJourneyMassA, kJourneyMassB}, loadings[2] = {kJourneyLoadingA, kJourneyLoadingB};
        const double spectra[2] = {kJourneySpectrumA[w], kJourneySpectrumB[w]};
        for (int s = 0; s < 2; ++s) {
          d[static_cast<size_t>(s)] = spectra[s] * EquilibriumShape(r, masses[s]);
          const double h = 1e-4 * masses[s];
          d[static_cast<size_t>(2 + s)] = spectra[s] * loadings[s] *
                                          (EquilibriumShape(r, masses[s] + h) - EquilibriumShape(r, masses[s] - h)) / (2 * h);
        }
        d[4] = 1.0;
        for (size_t i = 0; i < parameters; ++i)
          for (size_t j = 0; j < parameters; ++j) normal[i][j] += d[i] * d[j];
      }
    // Gauss-Jordan inverse of the normal matrix.
    std::vector<std::vector<double>> inverse(parameters, std::vector<double>(parameters, 0.0));
    for (size_t i = 0; i < parameters; ++i) inverse[i][i] = 1.0;
    for (size_t c = 0; c < parameters; ++c) {
      size_t pivot = c;
      for (size_t i = c + 1; i < parameters; ++i)
        if (std::fabs(normal[i][c]) > std::fabs(normal[pivot][c])) pivot = i;
      std::swap(normal[c], normal[pivot]);
      std::swap(inverse[c], inverse[pivot]);
      const double p = normal[c][c];
      for (size_t j = 0; j < parameters; ++j) normal[c][j] /= p, inverse[c][j] /= p;
      for (size_t i = 0; i < parameters; ++i) {
        if (i == c) continue;
        const double f = normal[i][c];
        for (size_t j = 0; j < parameters; ++j) normal[i][j] -= f * normal[c][j], inverse[i][j] -= f * inverse[c][j];
      }
    }
    return {kJourneyNoise * std::sqrt(inverse[0][0]), kJourneyNoise * std::sqrt(inverse[1][1])};
  }
  // The radii of a scan file inside the fitted range.
  static std::vector<double> FittedRadii(const fs::path& scan) {
    std::vector<double> radii;
    for (const double r : SimulatedScanRead(scan).radii)
      if (r >= kJourneyFitFrom && r <= kJourneyFitTo) radii.push_back(r);
    return radii;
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
  ASSERT_TRUE(DeveloperModeSwitchOn());
  ModelAdd(TwoIdealSpeciesModelRecord("Two ideal"));
  const fs::path experiment = DataFolder() / "spectra";
  fs::create_directories(experiment);
  const fs::path spectrumA = SpectrumWrite(experiment / "A.txt", kJourneySpectrumA);
  const fs::path spectrumB = SpectrumWrite(experiment / "B.txt", kJourneySpectrumB);
  const std::vector<fs::path> scans = Simulate(experiment / "simulated", spectrumA, spectrumB);
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  ASSERT_EQ(scans.size(), kJourneyWavelengths.size()) << "one scan file per wavelength";
  // Each file holds both species' gradients at equilibrium seen through their
  // spectra at its wavelength, and the noise asked for.
  for (size_t w = 0; w < scans.size(); ++w) {
    EXPECT_NE(scans[w].filename().string().find("-w" + std::to_string(kJourneyWavelengths[w]) + "-"), std::string::npos)
        << scans[w];
    const SimulatedScan scan = SimulatedScanRead(scans[w]);
    double squares = 0.0;
    int points = 0;
    for (size_t i = 0; i < scan.radii.size(); ++i) {
      const double r = scan.radii[i];
      if (r < kJourneyFitFrom || r > kJourneyFitTo) continue;
      const double expected = kJourneySpectrumA[w] * kJourneyLoadingA * EquilibriumShape(r, kJourneyMassA) +
                              kJourneySpectrumB[w] * kJourneyLoadingB * EquilibriumShape(r, kJourneyMassB);
      squares += (scan.values[i] - expected) * (scan.values[i] - expected);
      ++points;
    }
    ASSERT_GT(points, 100) << scans[w];
    // The root mean square of n deviates of the noise scatters by noise/sqrt(2n).
    EXPECT_NEAR(std::sqrt(squares / points), kJourneyNoise,
                kNoiseScatters * kJourneyNoise / std::sqrt(2.0 * points)) << scans[w];
  }
  const fs::path stored = Preprocess(scans, {true, "6.9", "7.2", "6.92", "7.18", "spectra"}, 1);
  ASSERT_FALSE(stored.empty());
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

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
                       .name = "fit_multi_wavelength",
                       .beforeStart = [](CFitParamsDlg& screen) { DeveloperOptionsSet(screen, {kSeedOption}, kSeed); }};
  const std::map<std::string, double> fitted = Fit(setUp);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  ASSERT_TRUE(fitted.contains("MW(A)") && fitted.contains("MW(B)")) << "the fit screen lists both masses";
  EXPECT_NEAR(fitted.at("MW(A)"), kJourneyMassA, kMassFraction * kJourneyMassA);
  EXPECT_NEAR(fitted.at("MW(B)"), kJourneyMassB, kMassFraction * kJourneyMassB);
  // At equilibrium each species' mean over the sector is its loading (no mass
  // is lost), in units of its own spectrum: a loading within its noise is
  // each wavelength's extinction coefficient within its noise.
  ASSERT_TRUE(fitted.contains("Ld01(A)") && fitted.contains("Ld01(B)"));
  const std::array<double, 2> scatter = LoadingScatter(FittedRadii(scans.front()));
  EXPECT_NEAR(fitted.at("Ld01(A)"), kJourneyLoadingA, kLoadingScatters * scatter[0]);
  EXPECT_NEAR(fitted.at("Ld01(B)"), kJourneyLoadingB, kLoadingScatters * scatter[1]);

  // The wavelength choice opens for the run, and its pane names the wavelength chosen.
  CMainMenu& menu = *App().mainWindow();
  CFitScreen& screen = CFitScreen::Of(menu);
  screen.toolbar()->findChild<QAction*>(QString::number(CFitToolBar::kWavelength))->trigger();
  SettleUntil([&] {
    const CWavelengthPlotSelectDlg* shown = screen.wavelengthDialogs().Dialog(0);
    return shown != nullptr && shown->isVisible();
  });
  CWavelengthPlotSelectDlg* choice = screen.wavelengthDialogs().Dialog(0);
  ASSERT_NE(choice, nullptr) << "the wavelength choice opens for the multi-wavelength run";
  EXPECT_TRUE(choice->isVisible());
  // 270 nm: the first intersection of the grid's third row (250, 260, 270 nm
  // rows of ten 1-nm columns).
  EXPECT_FALSE(DrawnTexts(screen).contains("270.0 nm"));
  choice->grid()->grab();  // places the grid's hit areas as drawn
  const GridPixels pixels = GridPixelsFor(1.0);
  QTest::mouseClick(choice->grid(), Qt::LeftButton, {}, QPoint(pixels.firstX, pixels.firstY + 2 * pixels.pitch));
  SettleUntil([&] { return DrawnTexts(screen).contains("270.0 nm"); });
  const QStringList drawn = DrawnTexts(screen);
  EXPECT_TRUE(drawn.contains("270.0 nm")) << drawn.join(" | ").toStdString();
  Screenshot(menu, "journey_fit_multi_wavelength_choice");

  // B's spectrum file gone, the last control file started again: the fit
  // says which file it could not read and ends without a result.
  fs::remove(spectrumB);
  const size_t before = MessagesSinceStart().size();
  ASSERT_TRUE(LastControlFileRestart());
  Settle();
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
