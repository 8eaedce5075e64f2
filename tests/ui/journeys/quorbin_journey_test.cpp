// A new user runs the equilibrium spin analysis: an equilibrium run of one
// ideal species made as instrument scan files, preprocessed from the main
// menu into a cell data file, then analysed in Quorbin: the reduced molecular
// weight along the cell is the one the scans were made with.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/controls/combo_box_file.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr double kMeniscus = 6.90;
constexpr double kBase = 7.20;
constexpr double kBaseline = 0.02;
// sigma = M (1 - v rho) omega^2 / (R T) for 14.3 kg/mol, v = 0.73 mL/g, water,
// 20,000 rpm and 20 deg C; the analysis gives it per cm^2.
const double kSigma = [] {
  const double omega = 20000 * 2.0 * 3.14159265358979 / 60.0;
  return 14300.0 * (1.0 - 0.73 * 0.9982) * omega * omega / (8.314462618e7 * 293.15);
}();

double BoundaryAbsorbance(double r, double /*t*/) {
  if (r < kMeniscus || r > kBase) return 0.0;
  return kBaseline + 0.2 * std::exp(0.5 * kSigma * (r * r - kMeniscus * kMeniscus));
}

void Choose(CComboBoxFile* combo, const QString& text) {
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  combo->setCurrentIndex(index);
  Q_EMIT combo->activated(index);
}

class QuorbinJourney : public JourneyTest {
 protected:
  // The run's scans written into `scans` (the experiment folder or a run
  // folder of it), preprocessed from the main menu, then the stored file
  // chosen from Quorbin's experiment and cell data lists and analysed; the
  // plot file (two folders above the cell data file) written. Returns the
  // plot file's Mw column.
  std::vector<double> AnalysedSigmas(const fs::path& scans, const QString& experiment) {
    fs::create_directories(scans);
    InstrumentAbsorbanceRun run;
    run.description = "Lysozyme equilibrium";
    run.rpm = 20000;
    run.firstRadius = 6.80;
    run.lastRadius = 7.25;
    run.times = {72000, 79200, 86400};
    run.absorbance = BoundaryAbsorbance;
    const fs::path stored =
        Preprocess(InstrumentAbsorbanceScansWrite(scans, run), {true, "6.9", "7.2", "6.92", "7.18", "eq"});
    EXPECT_FALSE(stored.empty());
    EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
    if (stored.empty()) return {};

    WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
      Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo), experiment);
      Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo),
             QString::fromStdString(stored.filename().string()));
      Settle();
      Screenshot(dialog, "journey_quorbin_analysis");
      Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();  // write the tables and the plot file
      dialog.reject();
    });
    Press('B');  // the Quorbin box's letter
    EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
    const fs::path plot =
        stored.parent_path().parent_path().parent_path() / (stored.stem().string() + "_QuorbinPlot.txt");
    EXPECT_TRUE(fs::exists(plot)) << plot;
    return fs::exists(plot) ? FileColumn(plot, 5) : std::vector<double>{};
  }
};

TEST_F(QuorbinJourney, JourneyAStoredEquilibriumRunGivesItsMolecularWeight) {
  ASSERT_TRUE(Start());
  const std::vector<double> sigmas = AnalysedSigmas(DataFolder() / "equilibrium", "equilibrium");
  ASSERT_GT(sigmas.size(), 20u);
  for (const double sigma : sigmas) EXPECT_NEAR(sigma, kSigma, 0.002 * kSigma);
}

// The instrument writes a run into a date folder and a time folder of the
// experiment, and the preprocessor stores the cell data file beside the scans:
// Quorbin lists it under the experiment.
TEST_F(QuorbinJourney, JourneyARunInTheInstrumentsDatedFoldersIsListedUnderItsExperiment) {
  ASSERT_TRUE(Start());
  const std::vector<double> sigmas = AnalysedSigmas(DataFolder() / "eqdated" / "121526" / "080000", "eqdated");
  ASSERT_GT(sigmas.size(), 20u);
  for (const double sigma : sigmas) EXPECT_NEAR(sigma, kSigma, 0.002 * kSigma);
}

}  // namespace
}  // namespace brunvel
