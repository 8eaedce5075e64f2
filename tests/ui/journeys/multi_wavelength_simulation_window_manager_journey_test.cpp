// Under a real window manager, a new user simulates a multi-wavelength run of
// two species and deconvolves it: on the control screen the spectrum files
// are browsed for in the modal extinction-coefficient dialog, the wavelengths
// clicked on the panel beside it, the schedule shows them, the simulation
// writes one scan file per wavelength; the preprocessor reads them back, and
// its deconvolution screen, beside it, returns each species' equilibrium
// gradient from them, and, from a velocity run whose boundaries move, each
// scan's own split into the species with the scan's time. A simulation run
// again into its folder replaces its own earlier files after the question; a
// run into a folder of the user's own replaces only what the user allowed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "config/preference_set.h"
#include "files/cell_data_file_reader.h"
#include "files/centrifuge_scan_file.h"
#include "screens/shell/wavelength_grid_model.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/grid_ctrl.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/developer/mwl_schedule_dlg.h"
#include "ui/control/ext_coeff_file_dlg.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/preprocessor/deconvolution_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The spectrum files cover 250 to 302 nm in 2 nm steps; a simulation offers
// every whole nanometre they span, 250 to 302. The user clicks the first
// intersection of each 10-nm row.
constexpr int kFirstNm = 250, kLastNm = 302, kStepNm = 2;
const std::vector<int> kChosenNm = {250, 260, 270, 280, 290, 300};
// Two absorption bands on a common floor: A peaks at 260 nm, B at 295 nm.
double Spectrum(int species, double nm) {
  const double peak = species == 0 ? 260.0 : 295.0;
  return 0.2 + std::exp(-std::pow((nm - peak) / 20.0, 2));
}

// What the simulation is given: equilibrium of two ideal species, loadings in
// units of each one's spectrum, no noise.
constexpr double kMass[2] = {30000.0, 60000.0};  // g/mol
constexpr double kLoading[2] = {0.4, 0.3};
constexpr double kRpm = 16000.0, kMeniscus = 6.9, kBase = 7.2;
constexpr double kDensityIncrement = 0.27, kKelvin = 293.15;

// An ideal species at sedimentation equilibrium in a sector cell, in units of
// its loading: x e^(k (r^2 - m^2)) / (e^x - 1), x = k (b^2 - m^2),
// k = M (1 - vbar rho) omega^2 / 2RT.
double EquilibriumShape(double r, double mass) {
  const double omega = kRpm * 2.0 * 3.14159265358979323846 / 60.0;
  const double k = mass * kDensityIncrement * omega * omega / (2.0 * 8.314462618e7 * kKelvin);
  const double m2 = kMeniscus * kMeniscus;
  const double x = k * (kBase * kBase - m2);
  return x * std::exp(k * (r * r - m2)) / std::expm1(x);
}

// The coefficient as the spectrum file holds it (six significant digits).
double WrittenCoefficient(int species, int nm) {
  std::ostringstream text;
  text << Spectrum(species, nm);
  return std::stod(text.str());
}

// A velocity run of both species whose boundaries move well apart: s in
// svedbergs, loadings in units of each one's spectrum, scans from 600 s every
// 1000 s at 40000 rpm in a 6.0 - 7.2 cm cell.
constexpr double kVelocityMass[2] = {66000.0, 150000.0};
constexpr double kVelocityS[2] = {4.3, 7.0};
constexpr double kVelocityLoading[2] = {0.5, 0.3};
constexpr int kVelocityScans = 8;
constexpr double kVelocityMeniscus = 6.0, kVelocityBase = 7.2;

// The species' concentrations at one radius that best explain the absorbances
// of the wavelengths there (least squares over the wavelengths, by the normal
// equations of two unknowns).
std::array<double, 2> SpeciesSplit(const std::vector<int>& nm, const std::vector<double>& absorbance) {
  double a00 = 0, a01 = 0, a11 = 0, b0 = 0, b1 = 0;
  for (size_t w = 0; w < nm.size(); ++w) {
    const double e0 = WrittenCoefficient(0, nm[w]), e1 = WrittenCoefficient(1, nm[w]);
    a00 += e0 * e0, a01 += e0 * e1, a11 += e1 * e1;
    b0 += e0 * absorbance[w], b1 += e1 * absorbance[w];
  }
  const double det = a00 * a11 - a01 * a01;
  return {(a11 * b0 - a01 * b1) / det, (a00 * b1 - a01 * b0) / det};
}

class MultiWavelengthSimulationWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // "nm coefficient" per line after a heading, as a spectrum file holds them.
  static fs::path SpectrumWrite(const fs::path& path, int species) {
    std::ofstream out(path);
    out << "Wavelength  Extinction\n";
    for (int nm = kFirstNm; nm <= kLastNm; nm += kStepNm) out << nm << ".0 " << Spectrum(species, nm) << "\n";
    return path;
  }

  // Types the value over what the box held.
  static void TypeValue(QWidget& window, int box, double value) {
    Type(window, box, QString::number(value, 'g', 10).toStdString().c_str());
  }

  // The spectra browsed for in the extinction-coefficient dialog, the
  // wavelengths clicked on the panel beside it, then OK.
  void WavelengthsChoose(ExtinctionCoeffFileDlg& dialog, const fs::path& spectrumA, const fs::path& spectrumB) {
    ShownByWindowManagerWait(dialog);
    EXPECT_TRUE(OnScreen(dialog));
    answerer_.nextFileAnswer(spectrumA.string());
    UserClick(*Child<QPushButton>(dialog, ExtinctionCoeffFileDlg::kBrowseButtonFirst));
    answerer_.nextFileAnswer(spectrumB.string());
    UserClick(*Child<QPushButton>(dialog, ExtinctionCoeffFileDlg::kBrowseButtonFirst + 1));
    ASSERT_NE(dialog.wavelengthPanel, nullptr) << "the wavelengths the spectra cover are offered";
    CWavelengthPlotSelectDlg& panel = *dialog.wavelengthPanel;
    ShownByWindowManagerWait(panel);
    EXPECT_EQ(panel.windowTitle(), "Select wavelengths to be simulated");
    EXPECT_TRUE(OnScreen(panel));
    // One intersection per whole nanometre offered: 250 ... 302 nm.
    CSwatch& grid = *panel.grid();
    int offered = 0;
    for (int entry = 0; entry < grid.entryCount; ++entry) offered += grid.BitGet(grid.availableBits, entry) ? 1 : 0;
    EXPECT_EQ(offered, kLastNm - kFirstNm + 1);
    const double scale = thePreferences.displayScale > 0 ? thePreferences.displayScale : 1.0;
    const GridPixels pixels = GridPixelsFor(scale);
    for (const int nm : kChosenNm) {
      const int row = (nm - kFirstNm) / 10, column = (nm - kFirstNm) % 10;
      UserClickAt(*panel.grid(), QPoint(pixels.firstX + column * pixels.pitch, pixels.firstY + row * pixels.pitch));
    }
    Screenshot(panel, "journey_window_manager_simulated_wavelengths_" + ScreenName());
    UserClick(*StandardButton(dialog, QDialogButtonBox::Ok));
  }

  // The schedule lists the wavelengths chosen, in order; closed unchanged.
  void ScheduleCheck(MWLScheduleDlg& schedule, const std::vector<int>& chosenNm) {
    ShownByWindowManagerWait(schedule);
    EXPECT_TRUE(OnScreen(schedule));
    std::vector<std::string> listed;
    for (int row = 1; row < schedule.grid().rowCount(); ++row)
      listed.push_back(schedule.grid().CellText(row, 0).toStdString());
    std::vector<std::string> chosen;
    for (const int nm : chosenNm) chosen.push_back(std::to_string(nm) + ".0");
    EXPECT_EQ(listed, chosen);
    UserClick(*Child<QPushButton>(schedule, MWLScheduleDlg::kCancelButton));
  }

  // The two species' equilibrium, as the simulation page is given it.
  void EquilibriumOfTwoSpeciesType(CFitParamsDlg& screen) {
    UserChoose(*Child<QComboBox>(screen, 1233), "Two ideal");
    UserClick(*Child<QRadioButton>(screen, CFitParamsDlg::kSimulateRadio));
    QWidget& page = *screen.SimulationPage();
    UserClick(*Child<QRadioButton>(page, CFitSimulateDialog::kEquilibriumRadio));
    for (int s = 0; s < 2; ++s) {
      TypeValue(screen, MolecularBox(0, s), kMass[s]);
      TypeValue(screen, MolecularBox(1, s), kDensityIncrement);
      TypeValue(page, 2800 + s, kLoading[s]);  // loading concentrations
    }
    Type(page, CFitSimulateDialog::kDescriptionEdit, "Two species, six wavelengths");
    TypeValue(page, CFitSimulateDialog::kMeniscusEdit, kMeniscus);
    TypeValue(page, CFitSimulateDialog::kBaseEdit, kBase);
    TypeValue(page, CFitSimulateDialog::kSpeedEdit, kRpm);
    Type(page, CFitSimulateDialog::kFirstScanEdit, "172800");  // two days: long past equilibrium
    Type(page, CFitSimulateDialog::kNoiseEdit, "0");
  }

  // The two species' equilibrium typed as a multi-wavelength simulation in
  // the given scan format, its cell data file named output, the wavelengths
  // clicked beside the spectra.
  void MultiWavelengthEquilibriumType(CFitParamsDlg& screen, const char* format, const std::string& output,
                                      const fs::path& spectrumA, const fs::path& spectrumB) {
    ShownByWindowManagerWait(screen);
    EquilibriumOfTwoSpeciesType(screen);
    QWidget& page = *screen.SimulationPage();
    UserClick(*Child<QCheckBox>(page, CFitSimulateDialog::kMultiWavelengthCheck));
    UserChoose(*Child<QComboBox>(page, CFitSimulateDialog::kScanFormatCombo), format);
    Type(page, CFitSimulateDialog::kOutputFileEdit, output.c_str());
    WhenShown<ExtinctionCoeffFileDlg>(
        [&](ExtinctionCoeffFileDlg& dialog) { WavelengthsChoose(dialog, spectrumA, spectrumB); });
    UserClick(*Child<QPushButton>(page, CFitSimulateDialog::kExtCoeffsButton));
  }

  // The velocity run of both species, as the simulation page is given it.
  void VelocityOfTwoSpeciesType(CFitParamsDlg& screen) {
    UserChoose(*Child<QComboBox>(screen, 1233), "Two ideal");
    UserClick(*Child<QRadioButton>(screen, CFitParamsDlg::kSimulateRadio));
    QWidget& page = *screen.SimulationPage();
    UserClick(*Child<QRadioButton>(page, CFitSimulateDialog::kVelocityRadio));
    for (int s = 0; s < 2; ++s) {
      TypeValue(screen, MolecularBox(0, s), kVelocityMass[s]);
      TypeValue(screen, MolecularBox(1, s), kVelocityS[s]);
      TypeValue(screen, MolecularBox(2, s), kDensityIncrement);
      TypeValue(page, 2800 + s, kVelocityLoading[s]);
    }
    Type(page, CFitSimulateDialog::kDescriptionEdit, "Two species sedimenting, six wavelengths");
    TypeValue(page, CFitSimulateDialog::kMeniscusEdit, kVelocityMeniscus);
    TypeValue(page, CFitSimulateDialog::kBaseEdit, kVelocityBase);
    Type(page, CFitSimulateDialog::kSpeedEdit, "40000");
    Type(page, CFitSimulateDialog::kFirstScanEdit, "600");
    Type(page, CFitSimulateDialog::kScanIntervalEdit, "1000");
    TypeValue(page, CFitSimulateDialog::kTotalScansEdit, kVelocityScans);
    Type(page, CFitSimulateDialog::kNoiseEdit, "0.002");
  }

  // The species rows typed on the deconvolution screen beside the
  // preprocessor, Deconvolve clicked; waits for its end. Each species' run
  // is written beside the scans read, as speciesA.abr and speciesB.abr.
  void BothSpeciesDeconvolve(CPreprocessDlg& preprocessor, const fs::path& spectrumA, const fs::path& spectrumB) {
    auto* deconvolution = preprocessor.findChild<CDeconvolutionDlg*>();
    ASSERT_NE(deconvolution, nullptr) << "the multi-wavelength run offers its deconvolution";
    ShownByWindowManagerWait(*deconvolution);
    EXPECT_TRUE(OnScreen(*deconvolution));
    const fs::path spectra[2] = {spectrumA, spectrumB};
    for (int s = 0; s < 2; ++s) {
      Type(*deconvolution, CDeconvolutionDlg::kSpeciesNameFirst + s, s == 0 ? "A" : "B");
      Type(*deconvolution, CDeconvolutionDlg::kInputPathFirst + s, spectra[s].string().c_str());
      Type(*deconvolution, CDeconvolutionDlg::kOutputFileFirst + s, s == 0 ? "speciesA.abr" : "speciesB.abr");
    }
    UserClick(*Child<QPushButton>(*deconvolution, CDeconvolutionDlg::kDeconvolveButton));
    const QLabel* done = Child<QLabel>(*deconvolution, CDeconvolutionDlg::kDoneLabel);
    EXPECT_TRUE(SettleUntil([done] { return done->isVisible(); }, 60000)) << "the deconvolution ends";
    Screenshot(preprocessor, "journey_window_manager_deconvolution_" + ScreenName());
    EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  }

  // Back on the preprocessor (a click on its margin), Escape leaves it; the
  // run read is not to be stored.
  void PreprocessorLeave(CPreprocessDlg& preprocessor) {
    UserClickAt(preprocessor, QPoint(2, 2));
    answerer_.nextMessageAnswer(PromptAnswer::No);
    UserKeys(preprocessor, "Escape");
  }

  // A species' run as the program reads it back.
  static std::unique_ptr<CellScanData2> SpeciesRunRead(const fs::path& file) {
    std::unique_ptr<CellScanData2> read;
    uint32_t tagBits = 0, statusBits = 0;
    if (CellDataFileLoad(file.string(), false, false, false, false, tagBits, read, statusBits, nullptr) != 0)
      return nullptr;
    return read;
  }

  // Stores the control file in the folder and simulates; the fit screen that
  // shows the simulation is closed once it has ended.
  void StoreAndSimulate(CFitParamsDlg& screen, const fs::path& folder) {
    Type(screen, CFitParamsDlg::kControlFileNameEdit, (folder / "simulate.abc").string().c_str());
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kOkButton));  // Store control file and simulate
    if (screen.isVisible()) screen.done(QDialog::Rejected);  // a refused store ends the test's modal loop
  }
  void SimulationEndWait(CMainMenu& menu, size_t messagesExpected = 0) {
    // A refused store says why at once; a simulation ends on the fit screen.
    SettleUntil([&] { return menu.mode == 2 || MessagesSinceStart().size() > messagesExpected; }, 120000);
    ASSERT_EQ(MessagesSinceStart().size(), messagesExpected) << MessagesSinceStart().back();
    ASSERT_EQ(menu.mode, 2) << "the simulation ends";
    UserClickAt(CFitScreen::Of(menu), CFitScreen::Of(menu).stopButtonRect().center());
    ASSERT_TRUE(SettleUntil([&] { return menu.mode == 0; })) << "the fit screen closes";
  }

  // The scan files the simulation wrote, in name order.
  static std::vector<fs::path> SimulatedScans(const fs::path& folder) {
    std::vector<fs::path> scans;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.path().filename().string().starts_with("RunId")) scans.push_back(entry.path());
    std::sort(scans.begin(), scans.end());
    return scans;
  }
};

TEST_F(MultiWavelengthSimulationWindowManagerJourney,
       JourneyWavelengthsClickedBesideTheSpectraAreSimulatedAndDeconvolvedIntoEachSpecies) {
  ASSERT_TRUE(Start());
  ModelAdd(TwoIdealSpeciesModelRecord("Two ideal"));
  const fs::path experiment = DataFolder() / "spectra";
  const fs::path simulated = experiment / "simulated";
  fs::create_directories(simulated);
  const fs::path spectrumA = SpectrumWrite(experiment / "A.txt", 0);
  const fs::path spectrumB = SpectrumWrite(experiment / "B.txt", 1);

  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    EXPECT_TRUE(OnScreen(screen));
    EquilibriumOfTwoSpeciesType(screen);
    QWidget& page = *screen.SimulationPage();
    UserClick(*Child<QCheckBox>(page, CFitSimulateDialog::kMultiWavelengthCheck));
    UserChoose(*Child<QComboBox>(page, CFitSimulateDialog::kScanFormatCombo), "Beckman Optima (3)");

    WhenShown<ExtinctionCoeffFileDlg>(
        [&](ExtinctionCoeffFileDlg& dialog) { WavelengthsChoose(dialog, spectrumA, spectrumB); });
    UserClick(*Child<QPushButton>(page, CFitSimulateDialog::kExtCoeffsButton));
    WhenShown<MWLScheduleDlg>([&](MWLScheduleDlg& schedule) { ScheduleCheck(schedule, kChosenNm); });
    UserClick(*Child<QPushButton>(page, CFitSimulateDialog::kMwlScheduleButton));
    Screenshot(screen, "journey_window_manager_multi_wavelength_simulation_" + ScreenName());
    StoreAndSimulate(screen, simulated);
  });
  UserKeys(menu, "f");
  SimulationEndWait(menu);
  ASSERT_FALSE(HasFatalFailure());

  const std::vector<fs::path> scans = SimulatedScans(simulated);
  ASSERT_EQ(scans.size(), kChosenNm.size()) << "one scan file per wavelength chosen";
  for (size_t w = 0; w < scans.size(); ++w)
    EXPECT_NE(scans[w].filename().string().find("-w" + std::to_string(kChosenNm[w]) + "-"), std::string::npos)
        << scans[w];

  // The preprocessor reads the scan files as one multi-wavelength scan; its
  // deconvolution screen, beside it, writes one run per species.
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& preprocessor) {
    ShownByWindowManagerWait(preprocessor);
    ScansOpen(preprocessor, scans, 1);
    ASSERT_FALSE(HasFatalFailure());
    BothSpeciesDeconvolve(preprocessor, spectrumA, spectrumB);
    PreprocessorLeave(preprocessor);
  });
  UserKeys(menu, "p");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(menu.mode, 0) << "the preprocessor closes";

  // Each species' run, read back by the program's reader, holds its own
  // equilibrium gradient: its loading times the shape its mass gives.
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s == 0 ? "species A" : "species B");
    // Written beside the scans read (the screen's output folder as it opens).
    const fs::path file = scans.front().parent_path() / (s == 0 ? "speciesA.abr" : "speciesB.abr");
    const std::unique_ptr<CellScanData2> read = SpeciesRunRead(file);
    ASSERT_NE(read, nullptr) << file;
    ASSERT_EQ(read->ScanCount(), 1);
    int compared = 0;
    for (const ScanPoint& point : read->scans[0].columns[0].points) {
      if (point.radius < kMeniscus + 0.01 || point.radius > kBase - 0.01) continue;
      EXPECT_NEAR(point.signal, kLoading[s] * EquilibriumShape(point.radius, kMass[s]), 0.002)
          << "at " << point.radius << " cm";
      ++compared;
    }
    EXPECT_GT(compared, 100);
  }
}

// The road a new user took: Multi-wavelength ticked, then at once
// "Extinction coeffs + wavelengths" (the format need not be chosen first),
// species A's file typed, species B's chosen with "...", OK before any
// wavelength is chosen, then every wavelength taken with "Select all". Each
// wavelength the files span is simulated, and each scan file read back by the
// program's scan reader holds both species' equilibrium gradients weighted by
// their coefficients at its wavelength.
TEST_F(MultiWavelengthSimulationWindowManagerJourney,
       JourneyAFileTypedAndAFileBrowsedForOfferTheWavelengthsAndEveryOneChosenIsSimulated) {
  ASSERT_TRUE(Start());
  ModelAdd(TwoIdealSpeciesModelRecord("Two ideal"));
  const fs::path experiment = DataFolder() / "spectra";
  const fs::path simulated = experiment / "simulated";
  fs::create_directories(simulated);
  const fs::path spectrumA = SpectrumWrite(experiment / "A.txt", 0);
  const fs::path spectrumB = SpectrumWrite(experiment / "B.txt", 1);
  std::vector<int> everyNm;
  for (int nm = kFirstNm; nm <= kLastNm; ++nm) everyNm.push_back(nm);

  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    EquilibriumOfTwoSpeciesType(screen);
    QWidget& page = *screen.SimulationPage();
    UserClick(*Child<QCheckBox>(page, CFitSimulateDialog::kMultiWavelengthCheck));
    EXPECT_EQ(Child<QComboBox>(page, CFitSimulateDialog::kScanFormatCombo)->currentText(), "Beckman Optima (3)")
        << "a multi-wavelength simulation has a format from the tick on";

    WhenShown<ExtinctionCoeffFileDlg>([&](ExtinctionCoeffFileDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      EXPECT_TRUE(OnScreen(dialog));
      EXPECT_FALSE(Child<QCheckBox>(dialog, ExtinctionCoeffFileDlg::kSamePreviousCheck)->isVisible())
          << "the first cell has no previous cell to take files from";
      UserClick(*Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst));
      UserType(dialog, QString::fromStdString(spectrumA.string()));
      answerer_.nextFileAnswer(spectrumB.string());
      UserClick(*Child<QPushButton>(dialog, ExtinctionCoeffFileDlg::kBrowseButtonFirst + 1));
      if (dialog.wavelengthPanel == nullptr) StillOpenClose(dialog);
      ASSERT_NE(dialog.wavelengthPanel, nullptr) << "every species has its file: the wavelengths are offered";
      CWavelengthPlotSelectDlg& panel = *dialog.wavelengthPanel;
      ShownByWindowManagerWait(panel);
      EXPECT_EQ(panel.windowTitle(), "Select wavelengths to be simulated");
      EXPECT_TRUE(OnScreen(panel));
      // OK with nothing chosen keeps the dialog and says what to do.
      UserClick(*StandardButton(dialog, QDialogButtonBox::Ok));
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(MessagesSinceStart(), std::vector<std::string>{kChooseSimulatedWavelengths});
      UserClick(*Child<QPushButton>(panel, CWavelengthPlotSelectDlg::kSelectAllPlot));  // "Select all"
      Screenshot(panel, "journey_window_manager_every_wavelength_" + ScreenName());
      UserClick(*StandardButton(dialog, QDialogButtonBox::Ok));
      StillOpenClose(dialog);
    });
    UserClick(*Child<QPushButton>(page, CFitSimulateDialog::kExtCoeffsButton));
    ASSERT_FALSE(HasFatalFailure());
    WhenShown<MWLScheduleDlg>([&](MWLScheduleDlg& schedule) { ScheduleCheck(schedule, everyNm); });
    UserClick(*Child<QPushButton>(page, CFitSimulateDialog::kMwlScheduleButton));
    StoreAndSimulate(screen, simulated);
  });
  UserKeys(menu, "f");
  SimulationEndWait(menu, 1);
  ASSERT_FALSE(HasFatalFailure());

  const std::vector<fs::path> scans = SimulatedScans(simulated);
  ASSERT_EQ(scans.size(), everyNm.size()) << "one scan file per wavelength";
  for (size_t w = 0; w < scans.size(); ++w) {
    SCOPED_TRACE(scans[w].filename().string());
    const int nm = everyNm[w];
    EXPECT_NE(scans[w].filename().string().find("-w" + std::to_string(nm) + "-"), std::string::npos);
    ScanFileReadRequest request;
    request.path = scans[w].string();
    CellScanData2 read;
    WindowlessScanFileScreen screen;
    int32_t interference = 0;
    float w2t = 0.0f;
    ASSERT_EQ(CentrifugeScanFileRead(screen, request, read, interference, w2t), kScanFileRead);
    ASSERT_EQ(read.ScanCount(), 1);
    // The coefficients between the files' 2-nm lines are their straight-line mean.
    const auto coefficient = [nm](int species) {
      return nm % kStepNm == 0 ? Spectrum(species, nm)
                               : (Spectrum(species, nm - 1) + Spectrum(species, nm + 1)) / 2.0;
    };
    int compared = 0;
    for (const ScanPoint& point : read.scans[0].columns[0].points) {
      if (point.radius < kMeniscus + 0.01 || point.radius > kBase - 0.01) continue;
      double expected = 0.0;
      for (int s = 0; s < 2; ++s) expected += kLoading[s] * coefficient(s) * EquilibriumShape(point.radius, kMass[s]);
      EXPECT_NEAR(point.signal, expected, 0.003) << "at " << point.radius << " cm";
      ++compared;
    }
    EXPECT_GT(compared, 100);
  }
}

// The scan and the wavelength a RunId scan file's name gives ("-s0003-w270-").
std::pair<int, int> ScanAndNm(const fs::path& file) {
  const std::string name = file.filename().string();
  const size_t w = name.find("-w");
  const size_t scan = name.rfind("-s", w);
  return {std::stoi(name.substr(scan + 2, 4)), std::stoi(name.substr(w + 2))};
}

// A velocity run of two species whose boundaries move apart from scan to
// scan, simulated at six wavelengths and deconvolved: every scan of each
// species is, at each radius, the least-squares split of that scan's own six
// files, each species' plateau falls by radial dilution, and each scan keeps
// the time and omega-squared-t of its files.
TEST_F(MultiWavelengthSimulationWindowManagerJourney,
       JourneyAVelocityRunDeconvolvedGivesEveryScanTheSplitOfItsOwnFilesAndItsTime) {
  ASSERT_TRUE(Start());
  ModelAdd(TwoIdealSpeciesModelRecord("Two ideal"));
  const fs::path experiment = DataFolder() / "spectra";
  const fs::path simulated = experiment / "velocity";
  fs::create_directories(simulated);
  const fs::path spectrumA = SpectrumWrite(experiment / "A.txt", 0);
  const fs::path spectrumB = SpectrumWrite(experiment / "B.txt", 1);

  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    VelocityOfTwoSpeciesType(screen);
    QWidget& page = *screen.SimulationPage();
    UserClick(*Child<QCheckBox>(page, CFitSimulateDialog::kMultiWavelengthCheck));
    UserChoose(*Child<QComboBox>(page, CFitSimulateDialog::kScanFormatCombo), "Beckman Optima (3)");
    WhenShown<ExtinctionCoeffFileDlg>(
        [&](ExtinctionCoeffFileDlg& dialog) { WavelengthsChoose(dialog, spectrumA, spectrumB); });
    UserClick(*Child<QPushButton>(page, CFitSimulateDialog::kExtCoeffsButton));
    StoreAndSimulate(screen, simulated);
  });
  UserKeys(menu, "f");
  SimulationEndWait(menu);
  ASSERT_FALSE(HasFatalFailure());

  const std::vector<fs::path> files = SimulatedScans(simulated);
  ASSERT_EQ(files.size(), kChosenNm.size() * kVelocityScans) << "one file per wavelength and scan";
  std::map<int, std::map<int, SimulatedScan>> scanFiles;  // scan number, then wavelength (nm)
  for (const fs::path& file : files) {
    const auto [scan, nm] = ScanAndNm(file);
    scanFiles[scan][nm] = SimulatedScanRead(file);
  }

  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& preprocessor) {
    ShownByWindowManagerWait(preprocessor);
    ScansOpen(preprocessor, files, kVelocityScans);
    ASSERT_FALSE(HasFatalFailure());
    // A look at the scans first: the click brings the preprocessor to the
    // front, and with it every screen beside it.
    UserClickAt(preprocessor, QPoint(2, 2));
    BothSpeciesDeconvolve(preprocessor, spectrumA, spectrumB);
    PreprocessorLeave(preprocessor);
  });
  UserKeys(menu, "p");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(menu.mode, 0) << "the preprocessor closes";

  const double boundaryMoved = scanFiles.at(kVelocityScans).at(250).w2t - scanFiles.at(1).at(250).w2t;
  ASSERT_GT(kVelocityMeniscus * std::expm1(kVelocityS[0] * 1e-13 * boundaryMoved), 0.2)
      << "A's boundary moves by more than 0.2 cm over the run";
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "species A" : "species B");
    const fs::path file = files.front().parent_path() / (k == 0 ? "speciesA.abr" : "speciesB.abr");
    const std::unique_ptr<CellScanData2> run = SpeciesRunRead(file);
    ASSERT_NE(run, nullptr) << file;
    ASSERT_EQ(run->ScanCount(), kVelocityScans);
    for (int s = 0; s < kVelocityScans; ++s) {
      SCOPED_TRACE("scan " + std::to_string(s + 1));
      const std::map<int, SimulatedScan>& byNm = scanFiles.at(s + 1);
      const SimulatedScan& first = byNm.at(kChosenNm.front());
      const CentrifugeParams& params = run->scans[static_cast<size_t>(s)].params;
      EXPECT_EQ(params.elapsedSec, std::lround(first.seconds));
      EXPECT_NEAR(params.w2t, first.w2t, 1e-5 * first.w2t);
      // The files of one scan share their radii.
      std::map<long long, size_t> indexOf;
      for (size_t i = 0; i < first.radii.size(); ++i) indexOf[std::llround(first.radii[i] * 1e4)] = i;
      double worst = 0.0, plateauSum = 0.0;
      int compared = 0, plateauPoints = 0;
      const double boundaryB = kVelocityMeniscus * std::exp(kVelocityS[1] * 1e-13 * first.w2t);
      for (const ScanPoint& point : run->scans[static_cast<size_t>(s)].columns.at(0).points) {
        const auto found = indexOf.find(std::llround(point.radius * 1e4));
        ASSERT_NE(found, indexOf.end()) << "a radius of the files: " << point.radius;
        std::vector<double> absorbance;
        for (const int nm : kChosenNm) absorbance.push_back(byNm.at(nm).values.at(found->second));
        worst = std::max(worst, std::abs(point.signal - SpeciesSplit(kChosenNm, absorbance)[static_cast<size_t>(k)]));
        ++compared;
        if (point.radius > boundaryB + 0.3 && point.radius < kVelocityBase - 0.1)
          plateauSum += point.signal, ++plateauPoints;
      }
      EXPECT_GT(compared, 100);
      EXPECT_LT(worst, 2e-4) << "the split of the scan's own files";
      // Beyond both boundaries each species stands at its loading, diluted
      // by the sector's radial spread: c0 exp(-2 s omega^2 t).
      ASSERT_GT(plateauPoints, 20);
      EXPECT_NEAR(plateauSum / plateauPoints, kVelocityLoading[k] * std::exp(-2.0 * kVelocityS[k] * 1e-13 * first.w2t),
                  0.01);
    }
  }
}

// The sample file of a binary multi-wavelength scan, read as its layout
// says: absorbance log10(10000 / intensity) at each wavelength and radius.
struct BinaryScan {
  std::vector<double> radii;
  std::vector<std::vector<double>> absorbance;  // per wavelength
};
BinaryScan BinaryScanRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto u8 = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes.at(at))); };
  const auto u16 = [&](size_t at) { return u8(at) << 8 | u8(at + 1); };
  const auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
  const size_t width = u8(6);
  const bool floats = width == 4 && u8(7) == 3;
  const size_t nRadii = u16(107), nLambda = u16(113);
  const double r0 = static_cast<int16_t>(u16(109)) / 1000.0, r1 = static_cast<int16_t>(u16(111)) / 1000.0;
  BinaryScan scan;
  for (size_t i = 0; i < nRadii; ++i) scan.radii.push_back(r0 + (r1 - r0) * static_cast<double>(i) / (nRadii - 1));
  size_t at = 115 + 2 * nLambda + width * nLambda;
  for (size_t w = 0; w < nLambda; ++w) {
    auto& values = scan.absorbance.emplace_back();
    for (size_t i = 0; i < nRadii; ++i, at += width) {
      const uint32_t raw = width == 2 ? u16(at) : u32(at);
      double intensity = static_cast<double>(raw);
      if (floats) intensity = static_cast<double>(std::bit_cast<float>(raw));
      if (width == 4 && !floats) intensity = static_cast<double>(static_cast<int32_t>(raw));
      values.push_back(std::log10(10000.0 / intensity));
    }
  }
  return scan;
}

// A user simulates a multi-wavelength run as binary scan files into the
// folder of its output file, then runs the same control file again with more
// of species A: the program asks whether to overwrite its earlier run file,
// and on "Overwrite" replaces its earlier files with the new loading's,
// calling none of them a file of no simulation.
TEST_F(MultiWavelengthSimulationWindowManagerJourney,
       JourneyASimulationRunAgainIntoItsFolderReplacesItsOwnFilesAfterTheQuestion) {
  ASSERT_TRUE(Start());
  ModelAdd(TwoIdealSpeciesModelRecord("Two ideal"));
  const fs::path experiment = DataFolder() / "spectra";
  const fs::path simulated = experiment / "again";
  fs::create_directories(simulated);
  const fs::path spectrumA = SpectrumWrite(experiment / "A.txt", 0);
  const fs::path spectrumB = SpectrumWrite(experiment / "B.txt", 1);
  constexpr double kSecondLoadingA = 0.8;

  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    MultiWavelengthEquilibriumType(screen, "Varnholt v1.2 (4)", "twospecies.abr", spectrumA, spectrumB);
    StoreAndSimulate(screen, simulated);
  });
  UserKeys(menu, "f");
  SimulationEndWait(menu);
  ASSERT_FALSE(HasFatalFailure());
  const fs::path sample = simulated / "A00001.mws", stored = simulated / "twospecies.abr";
  ASSERT_TRUE(fs::exists(sample));
  ASSERT_TRUE(fs::exists(stored));

  // "L" opens the control screen on the control file stored last.
  answerer_.nextChoiceAnswer({0, -1, -1});  // "Overwrite"
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    EXPECT_EQ(screen.Record().controlFilePath, (simulated / "simulate.abc").string());
    TypeValue(*screen.SimulationPage(), 2800, kSecondLoadingA);
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kOkButton));  // Store control file and simulate
    if (screen.isVisible()) screen.done(QDialog::Rejected);
  });
  UserKeys(menu, "l");
  SettleUntil([&] { return menu.mode == 2; }, 120000);
  const std::vector<ChoiceRequest> asked = answerer_.choices();
  ASSERT_EQ(asked.size(), 1u) << "the question about the run file";
  EXPECT_EQ(asked[0].caption, "Writing simulation output .abr file");
  for (const std::string& message : MessagesSinceStart())
    EXPECT_EQ(message.find("would replace"), std::string::npos) << message;
  SimulationEndWait(menu, MessagesSinceStart().size());
  ASSERT_FALSE(HasFatalFailure());

  // The binary sample file and the run file both hold the new loading.
  const double loadings[2] = {kSecondLoadingA, kLoading[1]};
  const auto expected = [&](int nm, double r) {
    double sum = 0.0;
    for (int s = 0; s < 2; ++s) sum += loadings[s] * Spectrum(s, nm) * EquilibriumShape(r, kMass[s]);
    return sum;
  };
  const BinaryScan binary = BinaryScanRead(sample);
  ASSERT_EQ(binary.absorbance.size(), kChosenNm.size());
  const std::unique_ptr<CellScanData2> run = SpeciesRunRead(stored);
  ASSERT_NE(run, nullptr) << stored;
  ASSERT_EQ(run->ScanCount(), 1);
  for (size_t w = 0; w < kChosenNm.size(); ++w) {
    SCOPED_TRACE(std::to_string(kChosenNm[w]) + " nm");
    int compared = 0;
    for (size_t i = 0; i < binary.radii.size(); ++i) {
      const double r = binary.radii[i];
      if (r < kMeniscus + 0.01 || r > kBase - 0.05) continue;
      EXPECT_NEAR(binary.absorbance[w][i], expected(kChosenNm[w], r), 0.01) << "at " << r << " cm";
      ++compared;
    }
    EXPECT_GT(compared, 50);
    compared = 0;
    for (const ScanPoint& point : run->scans[0].columns.at(w).points) {
      if (point.radius < kMeniscus + 0.01 || point.radius > kBase - 0.05) continue;
      EXPECT_NEAR(point.signal, expected(kChosenNm[w], point.radius), 0.003) << "at " << point.radius << " cm";
      ++compared;
    }
    EXPECT_GT(compared, 50);
  }
}

// A user simulates the two species at six wavelengths with its cell data
// file, opens that file in the preprocessor, where the deconvolution screen
// shows beside it, and leaves with Escape having touched nothing: nothing of
// the user's would be lost, so nothing is asked.
TEST_F(MultiWavelengthSimulationWindowManagerJourney, JourneyASimulatedRunOpenedAndLeftUntouchedAsksNothing) {
  ASSERT_TRUE(Start());
  ModelAdd(TwoIdealSpeciesModelRecord("Two ideal"));
  const fs::path experiment = DataFolder() / "spectra";
  const fs::path simulated = experiment / "simulated";
  fs::create_directories(simulated);
  const fs::path spectrumA = SpectrumWrite(experiment / "A.txt", 0);
  const fs::path spectrumB = SpectrumWrite(experiment / "B.txt", 1);

  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    MultiWavelengthEquilibriumType(screen, "Beckman Optima (3)", "mixture.abr", spectrumA, spectrumB);
    StoreAndSimulate(screen, simulated);
  });
  UserKeys(menu, "f");
  SimulationEndWait(menu);
  ASSERT_FALSE(HasFatalFailure());
  const fs::path stored = simulated / "mixture.abr";
  ASSERT_TRUE(fs::exists(stored));

  size_t messagesBefore = 0;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& preprocessor) {
    ShownByWindowManagerWait(preprocessor);
    answerer_.nextFilesAnswer(std::vector<std::string>{stored.string()});
    UserClick(*Child<QPushButton>(preprocessor, CPreprocessDlg::kCellDataBrowseButton));
    ASSERT_TRUE(SettleUntil([&] {
      return preprocessor.Engine().CurrentRun() != nullptr && !preprocessor.ReadUnderWay() &&
             !preprocessor.PlotRunning();
    }));
    ASSERT_TRUE(preprocessor.Engine().CurrentRun()->IsMultiWavelength());
    auto* deconvolution = preprocessor.findChild<CDeconvolutionDlg*>();
    ASSERT_NE(deconvolution, nullptr);
    ShownByWindowManagerWait(*deconvolution);
    UserClickAt(preprocessor, QPoint(2, 2));
    messagesBefore = MessagesSinceStart().size();
    answerer_.nextMessageAnswer(PromptAnswer::No);  // were it asked, the file stays as it is
    UserKeys(preprocessor, "Escape");
  });
  UserKeys(menu, "p");
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> messages = MessagesSinceStart();
  for (size_t k = messagesBefore; k < messages.size(); ++k) ADD_FAILURE() << "asked: " << messages[k];
  EXPECT_EQ(menu.mode, 0) << "the preprocessor closes";
}

// A user simulates the two species at six wavelengths in the Beckman Optima
// format into a folder of their own that is no run folder: a cell data file
// they name as the run's output, a scan file of theirs named as the run's
// third file, a file of another run of theirs and a note. The run asks,
// naming the file, before it would write over the user's scan file; "Stop"
// leaves the folder exactly as it was. Started again and answered
// "Overwrite", it replaces that scan file and its output only: the other
// run's file and the note keep their bytes.
TEST_F(MultiWavelengthSimulationWindowManagerJourney,
       JourneyARunIntoAFolderOfTheUsersReplacesOnlyWhatTheUserAllowed) {
  ASSERT_TRUE(Start());
  ModelAdd(TwoIdealSpeciesModelRecord("Two ideal"));
  const fs::path experiment = DataFolder() / "spectra";
  const fs::path folder = DataFolder() / "mine";
  fs::create_directories(experiment);
  const fs::path spectrumA = SpectrumWrite(experiment / "A.txt", 0);
  const fs::path spectrumB = SpectrumWrite(experiment / "B.txt", 1);
  const std::string collides = "RunId001-s0001-c1-s0001-w270-n1.RAS";
  const std::map<std::string, std::string> userFiles = {
      {"foreign.abr", "my own cell data, not a simulation's\n"},
      {collides, "Measured at 270 nm\nR 1 20.0 16000 172800 0.4851E+12 270 1\n6.9012 0.4013 0.0021\n"},
      {"RunId009-s0001-c1-s0001-w999-n1.RAS", "Another run of mine\nR 1 20.0 16000 3600 0.1011E+11 999 1\n"},
      {"notes.txt", "cell 1: two species\n"},
  };
  FilesPut(folder, userFiles);

  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  std::optional<BoxesAnswered> boxes;
  // The run typed, stored apart from the folder and simulated; the boxes
  // that come answered with `answers` in turn.
  const auto simulate = [&](const std::string& control, const std::vector<QString>& answers) {
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      MultiWavelengthEquilibriumType(screen, "Beckman Optima (3)", (folder / "foreign.abr").string(), spectrumA,
                                     spectrumB);
      Type(screen, CFitParamsDlg::kControlFileNameEdit, (experiment / control).string().c_str());
      boxes.emplace(answers);
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kOkButton));  // Store control file and simulate
      if (screen.isVisible()) screen.done(QDialog::Rejected);
    });
    UserKeys(menu, "f");
    SimulationEndWait(menu);
  };

  simulate("first.abc", {"Overwrite", "Stop"});
  ASSERT_FALSE(HasFatalFailure());
  std::vector<BoxSeen> choices = boxes->choices();
  ASSERT_EQ(choices.size(), 2u) << "the cell data file's question, then the scan file's";
  EXPECT_NE(choices[1].text.find((folder / collides).string()), std::string::npos) << choices[1].text;
  boxes.reset();
  EXPECT_EQ(FilesIn(folder), userFiles) << "a stopped run leaves the folder as it was";

  simulate("second.abc", {"Overwrite", "Overwrite"});
  ASSERT_FALSE(HasFatalFailure());
  choices = boxes->choices();
  ASSERT_EQ(choices.size(), 2u) << "nothing of the first run counts as the program's own";
  EXPECT_NE(choices[1].text.find((folder / collides).string()), std::string::npos) << choices[1].text;
  for (const BoxSeen& message : boxes->messages()) ADD_FAILURE() << "no message: " << message.text;
  boxes.reset();
  const std::map<std::string, std::string> after = FilesIn(folder);
  for (const char* kept : {"RunId009-s0001-c1-s0001-w999-n1.RAS", "notes.txt"}) {
    ASSERT_TRUE(after.count(kept)) << kept << " is the user's and stays";
    EXPECT_EQ(after.at(kept), userFiles.at(kept)) << kept;
  }
  for (const std::string& replaced : {collides, std::string("foreign.abr")}) {
    ASSERT_TRUE(after.count(replaced)) << replaced;
    EXPECT_NE(after.at(replaced), userFiles.at(replaced)) << replaced << " was replaced as the user allowed";
  }
  const std::unique_ptr<CellScanData2> run = SpeciesRunRead(folder / "foreign.abr");
  ASSERT_NE(run, nullptr) << "the cell data file holds the simulated run";
  EXPECT_EQ(run->ScanCount(), 1);
}

}  // namespace
}  // namespace brunvel
