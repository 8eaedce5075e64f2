// A new user analyses in Quorbin one channel of a six-channel absorbance
// equilibrium run made at three speeds, each speed with two scans of the
// approach to equilibrium before three at equilibrium. From the first start
// the preprocessor reads the instrument's scan files, the user places the
// middle channel's meniscus and base at each speed and one range to fit, and
// stores the cell; Quorbin names each scan with its speed, starts on the last
// (at equilibrium), and the point averages along the cell are the reduced
// molecular weight of the one species the scans were made with, at each
// speed the user picks. GO returns at once and Cancel stops the analysis. An
// early scan of the first speed holds too shallow a gradient, and the refusal
// names the range of data in the box.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/controls/combo_box_file.h"

namespace brunvel {
// A named namespace: unity builds put this file beside other journeys with
// speeds and columns of their own.
namespace quorbin_multi_speed_journey {

using namespace testing;
namespace fs = std::filesystem;

constexpr double kGasConstant = 8.314462618e7;  // erg/(mol K)
constexpr double kPi = 3.14159265358979323846;
constexpr std::array<int, 3> kSpeeds = {12000, 16000, 20000};  // rpm
// The middle channel's column at each speed: the rotor stretches a little.
constexpr std::array<double, 3> kMeniscus = {6.900, 6.903, 6.906}, kBase = {7.200, 7.203, 7.206};  // cm
constexpr int kScansPerSpeed = 5;                 // two approach scans, then three at equilibrium
constexpr double kGap = 0.2;                      // cm between the six-channel columns
constexpr double kOtherColumns[2] = {0.45, 0.8};  // OD of the other samples' columns
constexpr double kOffScale = 3.0;                 // OD past the last column

// One ideal species (M, 1 - v rho) in the middle column, loaded at loading OD
// and taken through the speeds: at each speed its gradient relaxes
// exponentially from the last speed's equilibrium (the uniform loading before
// the first) towards this speed's closed form, which holds the loaded mass,
//   c(r) = loading s (rb^2 - rm^2)/2 / expm1(s (rb^2 - rm^2)/2) exp(s (r^2 - rm^2)/2),
// s = M (1 - v rho) omega^2 / (R T). The other two columns hold samples of a
// constant signal, air reads the baseline and past the last column the
// detector reads off scale.
struct SixChannelCell {
  double M = 20000.0;
  double densityIncrement = 0.27;
  double loading = 0.3;                                                           // OD
  double baseline = 0.02;                                                         // OD
  double tau = 7200.0;                                                            // s
  std::array<int, kScansPerSpeed> offsets = {3600, 10800, 86400, 93600, 100800};  // s after each speed starts
  int stageLength = 120000;                                                       // s at each speed

  static double Sigma(double M, double densityIncrement, int stage) {
    const double omega = kSpeeds[static_cast<size_t>(stage)] * 2.0 * kPi / 60.0;
    return M * densityIncrement * omega * omega / (kGasConstant * 293.15);
  }
  double Sigma(int stage) const { return Sigma(M, densityIncrement, stage); }
  double Equilibrium(int stage, double r) const {
    if (stage < 0) return loading;
    const size_t k = static_cast<size_t>(stage);
    const double sigma = Sigma(stage), span = 0.5 * sigma * (kBase[k] * kBase[k] - kMeniscus[k] * kMeniscus[k]);
    return loading * span / std::expm1(span) * std::exp(0.5 * sigma * (r * r - kMeniscus[k] * kMeniscus[k]));
  }
  double operator()(double r, double t) const {
    const int stage = std::min(static_cast<int>(t / stageLength), 2);
    const size_t k = static_cast<size_t>(stage);
    const double rm = kMeniscus[k], rb = kBase[k], width = rb - rm;
    if (r >= rm - kGap - width && r < rm - kGap) return baseline + kOtherColumns[0];
    if (r > rb + kGap && r <= rb + kGap + width) return baseline + kOtherColumns[1];
    if (r > rb + kGap + width) return kOffScale;
    if (r < rm || r > rb) return baseline;
    const double relax = std::exp(-(t - stage * stageLength) / tau);
    return baseline + Equilibrium(stage, r) + (Equilibrium(stage - 1, r) - Equilibrium(stage, r)) * relax;
  }
};

class QuorbinMultiSpeedJourney : public JourneyTest {
 protected:
  // Waits for the analysis a control started (on its worker) to end.
  static void Finish(const CQuorbinDlg& dialog) {
    EXPECT_TRUE(SettleUntil([&] { return !dialog.Analysing(); })) << "the analysis ends";
  }
  void Choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    Settle();
  }
};

TEST_F(QuorbinMultiSpeedJourney, JourneyEachSpeedsEquilibriumScanGivesTheSpeciesPointAverages) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "sixchannel";
  fs::create_directories(experiment);
  const SixChannelCell cell;
  std::vector<fs::path> files;
  for (int stage = 0; stage < 3; ++stage) {
    InstrumentAbsorbanceRun run;
    run.description = "Six-channel equilibrium";
    run.rpm = kSpeeds[static_cast<size_t>(stage)];
    run.firstRadius = 6.30;  // before the first column
    run.lastRadius = 7.85;   // past the last one
    for (const int offset : cell.offsets) run.times.push_back(stage * cell.stageLength + offset);
    run.absorbance = cell;
    for (const fs::path& file : InstrumentAbsorbanceScansWrite(experiment, run, stage * kScansPerSpeed + 1))
      files.push_back(file);
  }
  const fs::path stored = PreprocessSpeeds(files, 0, {{"6.900", "7.200"}, {"6.903", "7.203"}, {"6.906", "7.206"}},
                                           "6.93", "7.17", "channel2");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(stored.empty());
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  // The plot file lies in the experiment's folder, beside the cell data file.
  const fs::path plot = experiment / (stored.stem().string() + "_QuorbinPlot.txt");
  std::string refusal, boxRange;
  WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
    Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo), "sixchannel");
    Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo),
           QString::fromStdString(stored.filename().string()));
    Finish(dialog);
    auto* scans = Child<QComboBox>(dialog, CQuorbinDlg::kScanCombo);
    ASSERT_EQ(scans->count(), 3 * kScansPerSpeed);
    EXPECT_EQ(scans->currentText(), "Scan 15 at 20,000 rpm (speed 3 of 3)") << "the last scan, at equilibrium";
    EXPECT_EQ(scans->itemText(0), "Scan 1 at 12,000 rpm (speed 1 of 3)");
    EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().back();
    Screenshot(dialog, "journey_quorbin_multi_speed");
    for (const int stage : {2, 1}) {
      SCOPED_TRACE("speed " + std::to_string(stage + 1));
      if (stage != 2) Choose(scans, scans->itemText((stage + 1) * kScansPerSpeed - 1));
      Finish(dialog);
      EXPECT_TRUE(dialog.Results().exists()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
      // The file opens on its last scan with y0 left empty: the offset the
      // analysis finds there is the air's baseline.
      if (stage == 2) {
        EXPECT_NEAR(std::stod(Child<QLineEdit>(dialog, CQuorbinDlg::kY0Edit)->text().toStdString()), cell.baseline,
                    0.001);
      }
      fs::remove(plot);
      Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
      Finish(dialog);
      ASSERT_TRUE(fs::exists(plot)) << plot;
      // sigma_n and sigma_w of one species are its sigma at every point, to
      // the plot file's four figures and the analysis's single precision.
      const double sigma = cell.Sigma(stage);
      for (const int column : {3, 5}) {
        const std::vector<double> averages = FileColumn(plot, column);
        ASSERT_GT(averages.size(), 20u) << "column " << column;
        for (const double average : averages) EXPECT_NEAR(average, sigma, 0.001 * sigma) << "column " << column;
      }
    }
    // GO returns at once, the analysis under way on its worker, and stands as
    // Cancel; Cancel is honoured: nothing of the analysis reaches the window
    // (its range used would replace the 5 typed) and it says nothing.
    auto* go = Child<QPushButton>(dialog, 1);
    Child<QLineEdit>(dialog, CQuorbinDlg::kMinimumRangeEdit)->setText("5");
    const size_t shown = MessagesSinceStart().size();
    go->click();
    EXPECT_TRUE(dialog.Analysing()) << "GO returned before the analysis ended";
    EXPECT_EQ(go->text(), "Cancel");
    go->click();
    Finish(dialog);
    EXPECT_EQ(go->text(), "GO");
    EXPECT_EQ(Child<QLineEdit>(dialog, CQuorbinDlg::kMinimumRangeEdit)->text(), "5");
    EXPECT_EQ(MessagesSinceStart().size(), shown);
    EXPECT_TRUE(dialog.Results().exists()) << "the last result stays";
    // The first scan, an hour into the first speed: the gradient has not formed.
    Child<QLineEdit>(dialog, CQuorbinDlg::kMinimumRangeEdit)->setText("0.6");
    const size_t before = MessagesSinceStart().size();
    Choose(scans, scans->itemText(0));
    Finish(dialog);
    if (MessagesSinceStart().size() > before) refusal = MessagesSinceStart().back();
    boxRange = Child<QLineEdit>(dialog, CQuorbinDlg::kMinimumRangeEdit)->text().toStdString();
    dialog.reject();
  });
  Press('B');  // the Quorbin box's letter
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(refusal.rfind("NOT ENOUGH DATA: the points analysed span a concentration range of ", 0), 0u) << refusal;
  EXPECT_NE(refusal.find("(the range of data 0.6,"), std::string::npos) << refusal;
  EXPECT_EQ(boxRange, "0.6");
}

}  // namespace quorbin_multi_speed_journey
}  // namespace brunvel
