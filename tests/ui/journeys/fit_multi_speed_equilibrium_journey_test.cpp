// A new user fits one cell of a multi-cell absorbance equilibrium run made at
// three speeds, each speed with two scans of the approach to equilibrium
// before three scans at equilibrium, with noise as the instrument gives it.
// From the first start: the preprocessor reads every file of the folder, the
// user picks cell 1, places meniscus and base at each speed (the rotor
// stretches: each speed's column lies a little further out) and one range to
// fit, which the screen shows at every speed and says holds for all of them,
// and stores the run; on the control screen the cell data file fitted whole is
// refused (its scans are at three speeds), so the user adds it once per speed
// and picks the equilibrium scans of that speed with "Select scans to fit",
// and each row shows its speed's own meniscus and base. The fitted M is the
// one the scans were made with, within the limit the noise allows, and each
// run's minimum file holds only its range and its scans.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/rtf_decode.h"
#include "files/cell_data_file_reader.h"
#include "screens/control/analysis_rows.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/preprocessor/file_select_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
// A named namespace: unity builds put this file beside others that have a
// meniscus or a gas constant of their own.
namespace multi_speed_equilibrium_journey {

using namespace testing;
namespace fs = std::filesystem;

constexpr double kGasConstant = 8.314462618e7;  // erg/(mol K)
constexpr double kPi = 3.14159265358979323846;
constexpr std::array<int, 3> kSpeeds = {12000, 16000, 20000};  // rpm
constexpr double kFitFrom = 6.92, kFitTo = 7.18;                       // cm
constexpr std::array<double, 3> kMeniscus = {6.900, 6.903, 6.906};  // cm, at each speed
constexpr std::array<double, 3> kBase = {7.200, 7.203, 7.206};
constexpr double kNoise = 0.005;  // OD, as the scans' third column says
constexpr int kScansPerSpeed = 5;  // two approach scans, then three at equilibrium
constexpr int kApproachScans = 2;

// One ideal species in a sector cell of loading c0 taken through speed after
// speed: at each speed the gradient relaxes exponentially (time constant tau)
// from the last speed's equilibrium (the uniform loading at the first speed)
// towards this speed's, each of them holding the loaded mass; noise added.
struct ThreeSpeedCell {
  double M = 20000.0;
  double densityIncrement = 0.27;
  double loading = 0.3;  // OD
  double baseline = 0.02;
  double tau = 7200.0;   // s
  std::array<int, kScansPerSpeed> offsets = {3600, 10800, 86400, 93600, 100800};  // s after each speed starts
  int stageLength = 120000;                                                      // s at each speed

  double Sigma(int stage) const {
    const double omega = kSpeeds[static_cast<size_t>(stage)] * 2.0 * kPi / 60.0;
    return M * densityIncrement * omega * omega / (kGasConstant * 293.15);
  }
  double Equilibrium(int stage, double r) const {
    if (stage < 0) return loading;
    const double rm = kMeniscus[static_cast<size_t>(stage)], rb = kBase[static_cast<size_t>(stage)];
    const double sigma = Sigma(stage), span = 0.5 * sigma * (rb * rb - rm * rm);
    return loading * span / std::expm1(span) * std::exp(0.5 * sigma * (r * r - rm * rm));
  }
  double operator()(double r, double t) const {
    const int stage = std::min(static_cast<int>(t / stageLength), 2);
    if (r < kMeniscus[static_cast<size_t>(stage)] || r > kBase[static_cast<size_t>(stage)]) return 0.0;
    const double relax = std::exp(-(t - stage * stageLength) / tau);
    return baseline + Equilibrium(stage, r) + (Equilibrium(stage - 1, r) - Equilibrium(stage, r)) * relax;
  }
  std::vector<int> Times(int stage) const {
    std::vector<int> times;
    for (const int offset : offsets) times.push_back(stage * stageLength + offset);
    return times;
  }
};

// Every scan of the cell at its speed, numbered on through the run as the
// instrument numbers them; returns the files in order.
std::vector<fs::path> CellWrite(const fs::path& folder, int cell, const ThreeSpeedCell& profile) {
  auto noise = std::make_shared<std::mt19937>(static_cast<unsigned>(85 + cell));
  std::vector<fs::path> files;
  for (int stage = 0; stage < 3; ++stage) {
    InstrumentAbsorbanceRun run;
    run.description = "Equilibrium cell " + std::to_string(cell);
    run.cell = cell;
    run.rpm = kSpeeds[static_cast<size_t>(stage)];
    run.firstRadius = 6.80;
    run.lastRadius = 7.25;
    run.times = profile.Times(stage);
    run.seed = static_cast<unsigned>(cell);
    run.absorbance = [profile, noise](double r, double t) {
      return profile(r, t) + std::normal_distribution<double>(0.0, kNoise)(*noise);
    };
    for (const fs::path& file : InstrumentAbsorbanceScansWrite(folder, run, stage * kScansPerSpeed + 1))
      files.push_back(file);
  }
  return files;
}

// The standard error of M that noise alone leaves when the equilibrium scans
// of every speed are fitted with M common and a loading and a baseline of each
// speed's own: the Fisher information of M, with each speed's two nuisance
// parameters profiled out, on points 0.002 cm apart over the range.
double MassStandardError(const ThreeSpeedCell& cell) {
  double information = 0.0;
  for (int stage = 0; stage < 3; ++stage) {
    const double sigma = cell.Sigma(stage);
    // Gradients of c = baseline + A exp(sigma x), x = (r^2 - meniscus^2) / 2, by M, A and the baseline.
    double sums[3][3] = {};
    const double rm = kMeniscus[static_cast<size_t>(stage)];
    const double A = cell.Equilibrium(stage, rm);
    for (double r = kFitFrom; r <= kFitTo; r += 0.002) {
      const double x = 0.5 * (r * r - rm * rm), e = std::exp(sigma * x);
      const double gradient[3] = {A * e * x * sigma / cell.M, e, 1.0};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) sums[i][j] += gradient[i] * gradient[j];
    }
    const double scans = kScansPerSpeed - kApproachScans;
    const double det = sums[1][1] * sums[2][2] - sums[1][2] * sums[2][1];
    const double profiled = sums[0][0] - (sums[0][1] * (sums[2][2] * sums[1][0] - sums[1][2] * sums[2][0]) +
                                          sums[0][2] * (sums[1][1] * sums[2][0] - sums[2][1] * sums[1][0])) /
                                             det;
    information += scans * profiled / (kNoise * kNoise);
  }
  return 1.0 / std::sqrt(information);
}

class FitMultiSpeedEquilibriumJourney : public FitJourneyTest {
 protected:
  // The preprocessor from the main menu: all files of the folder, cell 1
  // chosen, each speed's meniscus and base typed and one range to fit.
  fs::path PreprocessEverySpeed(const std::vector<fs::path>& files, int scansOfCell) {
    answerer_.nextChoiceAnswer({0, 0, -1});  // "Select all", then cell 1 in the question
    return PreprocessSpeeds(files, scansOfCell, {{"6.900", "7.200"}, {"6.903", "7.203"}, {"6.906", "7.206"}}, "6.92",
                            "7.18", "cell1");
  }

  // "Select scans to fit" from the menu of a data set's file box: every scan
  // unchecked, then the equilibrium scans of one speed clicked, as a user
  // clicks them. The dialog opens on the scans of every speed.
  void EquilibriumScansOfSpeedSelect(CFitParamsDlg& screen, int row, int stage) {
    QWidget& page = *screen.AnalysisPage();
    WhenShown<QMenu>([](QMenu& menu) {
      QAction* select = menu.findChild<QAction*>(QString::number(CFitAnalyzeDialog::kScansToFit));
      ASSERT_NE(select, nullptr);
      MouseClick(&menu, menu.actionGeometry(select).center());
    });
    WhenShown<CFileSelectDlg>([&](CFileSelectDlg& dialog) {
      std::set<int> wanted;
      for (int k = kApproachScans; k < kScansPerSpeed; ++k) wanted.insert(stage * kScansPerSpeed + k);
      for (int p = 0; p < kCheckVisiblePositions; ++p) {
        const CFileSelectDlg::Position& position = dialog.PositionAt(p);
        if (position.scan < 0) continue;
        EXPECT_TRUE(position.enabled) << "scan index " << position.scan << " of another speed cannot be clicked";
        if (position.checked != wanted.contains(position.scan)) MouseClick(dialog.Field(), dialog.PositionCentre(p));
      }
      Screenshot(dialog, "journey_multi_speed_select_scans_" + std::to_string(stage + 1));
      auto* ok = Child<QPushButton>(dialog, 1);
      MouseClick(ok, ok->rect().center());
    });
    QWidget* box = Child<QWidget>(page, kRowFileBox + row);
    MousePress(box, QPoint(5, 5), Qt::RightButton);
    MouseRelease(box, QPoint(5, 5), Qt::RightButton);
    Settle();
  }
};

TEST_F(FitMultiSpeedEquilibriumJourney, JourneyEachSpeedFittedAsItsOwnRunGivesTheMOfTheSpecies) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "equilibrium3speeds";
  fs::create_directories(experiment);
  const ThreeSpeedCell sample;
  ThreeSpeedCell other = sample;
  other.M = 45000.0;
  other.loading = 0.5;
  std::vector<fs::path> files = CellWrite(experiment, 1, sample);
  for (const fs::path& file : CellWrite(experiment, 2, other)) files.push_back(file);

  const fs::path stored = PreprocessEverySpeed(files, 3 * kScansPerSpeed);
  ASSERT_FALSE(stored.empty());
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  {
    std::unique_ptr<CellScanData2> run;
    uint32_t tags = 0, status = 0;
    ASSERT_EQ(CellDataFileLoad(stored.string(), false, false, false, false, tags, run, status, nullptr), kCellReadOk);
    for (int stage = 0; stage < 3; ++stage) {
      EXPECT_FLOAT_EQ(run->cellInfo.xMeniscus[stage], static_cast<float>(kMeniscus[stage])) << stage;
      EXPECT_FLOAT_EQ(run->cellInfo.xCellBase[stage], static_cast<float>(kBase[stage])) << stage;
    }
    EXPECT_FLOAT_EQ(run->cellInfo.xFitRange0, static_cast<float>(kFitFrom));
    EXPECT_FLOAT_EQ(run->cellInfo.xFitRange1, static_cast<float>(kFitTo));
  }

  std::string refusal;
  const std::map<std::string, double> fitted = Fit(
      {.model = "Ideal",
       .cellData = stored,
       .controlFile = experiment / "three_speeds.abc",
       .values = {{MolecularBox(0), "12000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
       .loadingConcentrations = {"0.3"},
       .yOffset = "0",
       .fitted = {MolecularBox(0)},
       .name = "fit_multi_speed_equilibrium",
       .beforeStart = [&](CFitParamsDlg& screen) {
         // The whole file as one run: refused, with the way to fit it.
         Child<QLineEdit>(screen, 1128)->setText(QString::fromStdString((experiment / "three_speeds.abc").string()));
         const size_t before = answerer_.messages().size();
         auto* start = Child<QPushButton>(screen, 1);
         MouseClick(start, start->rect().center());
         SettleUntil([&] { return answerer_.messages().size() > before || !screen.isVisible(); });
         ASSERT_TRUE(screen.isVisible()) << "the fit of three speeds as one run did not start";
         ASSERT_GT(answerer_.messages().size(), before);
         refusal = answerer_.messages().back().text;
         QWidget& page = *screen.AnalysisPage();
         for (int row = 1; row < 3; ++row) {
           answerer_.nextFileAnswer(stored.string());
           Child<QPushButton>(page, CFitAnalyzeDialog::kBrowseButton)->click();
           Settle();
           Type(page, kRowLoadConcEdit + 4 * row, "0.3");
           Type(page, kRowYOffsetEdit + row, "0");
         }
         for (int row = 0; row < 3; ++row) {
           EquilibriumScansOfSpeedSelect(screen, row, row);
           // The row shows its speed's own meniscus and base as soon as its scans are chosen.
           EXPECT_DOUBLE_EQ(Child<QLineEdit>(page, kRowMeniscusEdit + row)->text().toDouble(), kMeniscus[row]) << row;
           EXPECT_DOUBLE_EQ(Child<QLineEdit>(page, kRowBaseEdit + row)->text().toDouble(), kBase[row]) << row;
         }
         const ControlFileRecord& c = screen.Record();
         ASSERT_EQ(c.numDataSets, 3);
         for (int row = 0; row < 3; ++row)
           for (int s = 0; s < 3 * kScansPerSpeed; ++s)
             EXPECT_EQ(c.scansToFit[static_cast<size_t>(row)].Test(s),
                       s / kScansPerSpeed == row && s % kScansPerSpeed >= kApproachScans)
                 << "data set " << row + 1 << ", scan index " << s;
       }});
  EXPECT_NE(refusal.find("are at 3 speeds, but a run is fitted at one speed"), std::string::npos) << refusal;
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(fitted.contains("MW(A)")) << "the fit screen lists M";
  const double limit = 4.0 * MassStandardError(sample);
  EXPECT_NEAR(fitted.at("MW(A)"), sample.M, limit) << "4 standard errors from the noise: " << limit;

  // The report names each run's own scans.
  fs::path report;
  for (const auto& entry : fs::directory_iterator(experiment))
    if (entry.path().extension() == ".rtf") report = entry.path();
  ASSERT_FALSE(report.empty()) << "no report";
  const std::string reportText = RtfDecode(FileText(report));
  for (const char* scans : {"Scans 3-5 are being fit", "Scans 8-10 are being fit", "Scans 13-15 are being fit"})
    EXPECT_NE(reportText.find(scans), std::string::npos) << scans << " in\n" << reportText.substr(0, 3000);

  // Each run's minimum file: the points of its range, three scans to a line.
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    fs::path minimum;
    for (const auto& entry : fs::directory_iterator(experiment)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("three_speeds_0" + std::to_string(run)) &&
          (name.find("Min") != std::string::npos || entry.path().extension() == ".min"))
        minimum = entry.path();
    }
    ASSERT_FALSE(minimum.empty()) << "no minimum file";
    std::ifstream in(minimum);
    std::string line;
    bool data = false;
    int rows = 0;
    while (std::getline(in, line)) {
      if (line.find("Radius:1") != std::string::npos) {
        data = true;
        continue;
      }
      std::istringstream fields(line);
      int index = 0;
      if (!data || !(fields >> index)) {
        data = false;
        continue;
      }
      ++rows;
      int groups = 0;
      for (double radius, observed, calculated, deviation; fields >> radius >> observed >> calculated >> deviation;) {
        ++groups;
        EXPECT_GE(radius, kFitFrom - 1e-4) << line;
        EXPECT_LE(radius, kFitTo + 1e-4) << line;
      }
      EXPECT_EQ(groups, kScansPerSpeed - kApproachScans) << line;
    }
    EXPECT_GT(rows, 100) << minimum;
  }
  CMainMenu& menu = *App().mainWindow();
  QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
}

}  // namespace multi_speed_equilibrium_journey
}  // namespace brunvel
