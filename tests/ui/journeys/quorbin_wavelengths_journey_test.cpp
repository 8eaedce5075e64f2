// A new user analyses in Quorbin one wavelength of a three-wavelength
// absorbance equilibrium run at three speeds: the instrument scans the cell at
// 280, 230 and 260 nm in turn, each scan its own file numbered in the order
// taken, and reports the wavelength its monochromator reached (280 or 281 nm).
// From the first start the preprocessor reads the folder, the user keeps
// 280 nm, places each speed's meniscus and base and one range to fit, and
// stores the cell; Quorbin names each scan with the number of its file, as
// the fit's scan choice does (1, 4, 7, ...), analyses the 280-nm signal, and
// the point averages of the last scan at each speed lie within their error
// limits of the reduced molecular weight the scans were made with; the
// program names the files it wrote.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/controls/combo_box_file.h"
#include "ui/preprocessor/wavelength_select_dlg.h"

namespace brunvel {
// A named namespace: unity builds put this file beside other journeys with
// speeds of their own.
namespace quorbin_wavelengths_journey {

using namespace testing;
namespace fs = std::filesystem;

constexpr std::array<int, 3> kSpeeds = {12000, 16000, 20000};  // rpm
constexpr std::array<int, 3> kWavelengths = {280, 230, 260};   // nm, in the order scanned
// The species' signal per loading at each wavelength.
constexpr std::array<double, 3> kExtinction = {1.0, 1.8, 0.6};
constexpr int kScansPerSpeed = 4;
constexpr double kMeniscus = 6.90, kBase = 7.20;  // cm

// The reduced molecular weight of the ideal species (14.3 kg/mol, 1 - v rho =
// 0.27, 20 deg C) at a speed: M (1 - v rho) omega^2 / (R T), per cm^2.
double Sigma(int rpm) {
  const double omega = rpm * 2.0 * 3.14159265358979323846 / 60.0;
  return 14300.0 * 0.27 * omega * omega / (8.314462618e7 * 293.15);
}

class QuorbinWavelengthsJourney : public JourneyTest {
 protected:
  // Waits for the analysis a control started (on its worker) to end.
  static void Finish(const CQuorbinDlg& dialog) {
    EXPECT_TRUE(SettleUntil([&] { return !dialog.Analysing(); })) << "the analysis ends";
  }
  // The run's scan files, numbered as taken: scan k of a speed at the three
  // wavelengths in turn, the signal to the instrument's five decimals.
  static std::vector<fs::path> RunWrite(const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<fs::path> files;
    int number = 1;
    for (size_t stage = 0; stage < kSpeeds.size(); ++stage) {
      for (int k = 0; k < kScansPerSpeed; ++k) {
        for (size_t w = 0; w < kWavelengths.size(); ++w) {
          InstrumentAbsorbanceRun run;
          run.description = "Three wavelengths, three speeds";
          run.rpm = kSpeeds[stage];
          // The monochromator reaches 281 nm at the last speed.
          run.wavelength = kWavelengths[w] + (w == 0 && stage == 2 ? 1 : 0);
          run.firstRadius = 6.80;
          run.lastRadius = 7.25;
          run.times = {static_cast<int>(stage) * 120000 + 86400 + 900 * (3 * k + static_cast<int>(w))};
          EquilibriumGradient gradient;
          gradient.rpm = kSpeeds[stage];
          gradient.meniscus = kMeniscus;
          gradient.base = kBase;
          gradient.reference = kMeniscus;
          gradient.atReference = 0.2 * kExtinction[w];
          gradient.baseline = 0.02;
          run.absorbance = gradient;
          run.seed = static_cast<unsigned>(number);
          for (const fs::path& file : InstrumentAbsorbanceScansWrite(folder, run, number)) files.push_back(file);
          ++number;
        }
      }
    }
    return files;
  }

  static void Choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    Settle();
  }
};

TEST_F(QuorbinWavelengthsJourney, JourneyOneWavelengthOfAThreeWavelengthRunGivesItsPointAveragesAtEachSpeed) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "threewave";
  const std::vector<fs::path> files = RunWrite(experiment);

  // The preprocessor offers the folder's wavelengths; the user keeps 280 nm.
  WhenShown<CWavelengthSelectDlg>([](CWavelengthSelectDlg& choice) {
    Child<QRadioButton>(choice, CWavelengthSelectDlg::kFirstChoice)->click();
    Child<QPushButton>(choice, 1)->click();
  });
  const fs::path stored = PreprocessSpeeds(files, 3 * kScansPerSpeed, {{"6.9", "7.2"}, {"6.9", "7.2"}, {"6.9", "7.2"}},
                                           "6.92", "7.18", "a280");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(stored.empty());
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  // The files lie in the experiment's folder, beside the cell data file.
  const fs::path tables = experiment / (stored.stem().string() + "_QuorbinTables.txt");
  const fs::path plot = experiment / (stored.stem().string() + "_QuorbinPlot.txt");
  const std::string written =
      "The Quorbin tables and plot file were written:\n" + tables.string() + "\n" + plot.string();
  std::vector<std::string> scanTexts;
  // Every check in its own step, so that a failed one still leaves Quorbin.
  WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
    [&] {
      Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo), "threewave");
      Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo),
             QString::fromStdString(stored.filename().string()));
      Finish(dialog);
      auto* scans = Child<QComboBox>(dialog, CQuorbinDlg::kScanCombo);
      for (int k = 0; k < scans->count(); ++k) scanTexts.push_back(scans->itemText(k).toStdString());
      Screenshot(dialog, "journey_quorbin_three_wavelengths");
      for (int stage = 2; stage >= 0; --stage) {
        SCOPED_TRACE("speed " + std::to_string(stage + 1));
        Choose(scans, scans->itemText((stage + 1) * kScansPerSpeed - 1));
        Finish(dialog);
        ASSERT_TRUE(dialog.Results().exists()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
        fs::remove(plot);
        const size_t before = MessagesSinceStart().size();
        Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
        Finish(dialog);
        ASSERT_EQ(MessagesSinceStart().size(), before + 1);
        EXPECT_EQ(MessagesSinceStart().back(), written) << "the program names the files it wrote";
        ASSERT_TRUE(fs::exists(plot) && fs::exists(tables));
        // sigma_w with its limits (the plot file's dMw: twice its standard
        // error, given at every fifth point) holds the species' sigma.
        const std::vector<double> averages = FileColumn(plot, 5), limits = FileColumn(plot, 6);
        ASSERT_GT(averages.size(), 20u);
        ASSERT_EQ(averages.size(), limits.size());
        const double sigma = Sigma(kSpeeds[static_cast<size_t>(stage)]);
        int limited = 0;
        for (size_t p = 0; p < averages.size(); ++p) {
          if (limits[p] == 0.0) continue;
          ++limited;
          EXPECT_NEAR(averages[p], sigma, limits[p]) << "point " << p;
        }
        EXPECT_GE(limited, 4);
      }
    }();
    dialog.reject();
  });
  Press('B');  // the Quorbin box's letter
  ASSERT_FALSE(HasFatalFailure());
  // The scans as the fit's scan choice numbers them: the numbers of their files.
  ASSERT_EQ(scanTexts.size(), 3u * kScansPerSpeed);
  for (int stage = 0; stage < 3; ++stage) {
    for (int k = 0; k < kScansPerSpeed; ++k) {
      const size_t entry = static_cast<size_t>(stage * kScansPerSpeed + k);
      const std::string rpm = std::to_string(kSpeeds[static_cast<size_t>(stage)] / 1000) + ",000";
      EXPECT_EQ(scanTexts[entry], "Scan " + std::to_string(3 * static_cast<int>(entry) + 1) + " at " + rpm +
                                      " rpm (speed " + std::to_string(stage + 1) + " of 3)");
    }
  }
}

}  // namespace quorbin_wavelengths_journey
}  // namespace brunvel
