// Under a real window manager, a user reads a multi-wavelength run of two
// species into the preprocessor by browsing for its scan files, deconvolves
// it on the screen beside it and, as that screen's hint says, picks a species'
// run from the cell data list: the list offers the runs just written, the one
// picked holds its species alone, and neither the pick (the rows typed did
// their work in the runs written) nor leaving the run untouched asks anything.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/cell_scan_data.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/combo_box_file.h"
#include "ui/preprocessor/deconvolution_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Two absorption bands on a common floor: A peaks at 260 nm, B at 295 nm;
// the files hold them with six significant digits, as the absorbances use them.
double DeconvolvedMixtureCoefficient(int species, int nm) {
  const double peak = species == 0 ? 260.0 : 295.0;
  std::ostringstream text;
  text << 0.2 + std::exp(-std::pow((nm - peak) / 20.0, 2));
  return std::stod(text.str());
}

const std::vector<int> kDeconvolvedMixtureWavelengths = {260, 270, 280, 290, 300};
constexpr double kDeconvolvedMixturePlateauB = 0.3;

class DeconvolvedRunsWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  static fs::path SpectrumWrite(const fs::path& path, int species) {
    std::ofstream out(path);
    out << "Wavelength  Extinction\n";
    for (int nm = 250; nm <= 310; nm += 2) out << nm << ".0 " << DeconvolvedMixtureCoefficient(species, nm) << "\n";
    return path;
  }
};

TEST_F(DeconvolvedRunsWindowManagerJourney, JourneyTheRunsJustDeconvolvedArePickedFromTheListAndLeftWithoutAQuestion) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "mixture";
  fs::create_directories(folder);
  const fs::path spectra[2] = {SpectrumWrite(folder / "A.txt", 0), SpectrumWrite(folder / "B.txt", 1)};
  // Species A forms an equilibrium gradient, species B is even over the cell.
  const EquilibriumGradient gradient;
  const auto speciesB = [&](double r) {
    return r >= gradient.meniscus && r <= gradient.base ? kDeconvolvedMixturePlateauB : 0.0;
  };
  const std::vector<fs::path> scans = InstrumentRunIdScansWrite(
      folder, EquilibriumRun(gradient, "Mixture"), kDeconvolvedMixtureWavelengths, [&](int nm, double r, double t) {
        return DeconvolvedMixtureCoefficient(0, nm) * gradient(r, t) +
               DeconvolvedMixtureCoefficient(1, nm) * speciesB(r);
      });

  std::vector<std::string> listed;
  size_t questionsBeforePick = 0;
  std::string picked, mixtureDescription, pickedDescription;
  int compared = 0;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& preprocessor) {
    ShownByWindowManagerWait(preprocessor);
    ScansOpen(preprocessor, scans, 3);
    ASSERT_FALSE(HasFatalFailure());
    const QLineEdit* description = Child<QLineEdit>(preprocessor, CPreprocessDlg::kDescriptionEdit);
    mixtureDescription = description->text().toStdString();
    auto* deconvolution = preprocessor.findChild<CDeconvolutionDlg*>();
    ASSERT_NE(deconvolution, nullptr) << "the multi-wavelength run offers its deconvolution";
    ShownByWindowManagerWait(*deconvolution);
    EXPECT_TRUE(OnScreen(*deconvolution));
    for (int s = 0; s < 2; ++s) {
      Type(*deconvolution, CDeconvolutionDlg::kSpeciesNameFirst + s, s == 0 ? "A" : "B");
      Type(*deconvolution, CDeconvolutionDlg::kInputPathFirst + s, spectra[s].string().c_str());
      Type(*deconvolution, CDeconvolutionDlg::kOutputFileFirst + s, s == 0 ? "decA" : "decB");
    }
    UserClick(*Child<QPushButton>(*deconvolution, CDeconvolutionDlg::kDeconvolveButton));
    const QLabel* hint = Child<QLabel>(*deconvolution, CDeconvolutionDlg::kHintLabel);
    ASSERT_TRUE(SettleUntil([hint] { return hint->isVisible(); }, 60000)) << "the deconvolution ends";
    EXPECT_EQ(hint->text(), " Select from Cell data dropdown to view deconvolved results");

    auto* cellData = Child<CComboBoxFile>(preprocessor, CPreprocessDlg::kCellDataCombo);
    SettleUntil([&] { return cellData->findText("decA.abr") >= 0; }, 5000);
    for (int i = 0; i < cellData->count(); ++i) listed.push_back(cellData->itemText(i).toStdString());
    Screenshot(preprocessor, "journey_window_manager_deconvolved_list_" + ScreenName());
    if (cellData->findText("decA.abr") < 0) {  // nothing to pick: leave the run read, not stored
      answerer_.nextMessageAnswer(PromptAnswer::No);
      UserKeys(preprocessor, "Escape");
      return;
    }

    // Were leaving the multi-wavelength run to ask, No keeps it as it is.
    questionsBeforePick = MessagesSinceStart().size();
    answerer_.nextMessageAnswer(PromptAnswer::No);
    UserChoose(*cellData, "decA.abr");
    SettleUntil(
        [&] {
          return preprocessor.Engine().currentSet.baseName == "decA" && preprocessor.Engine().CurrentRun() != nullptr &&
                 !preprocessor.ReadUnderWay() && !preprocessor.PlotRunning();
        },
        20000);
    picked = preprocessor.Engine().currentSet.baseName;
    pickedDescription = description->text().toStdString();
    const CellScanData2* run = preprocessor.Engine().CurrentRun();
    if (picked == "decA" && run != nullptr) {
      EXPECT_FALSE(run->IsMultiWavelength());
      // Species A alone: its gradient, without B's even share.
      for (const ScanPoint& point : run->scans[0].columns[0].points) {
        if (point.radius < gradient.meniscus + 0.01 || point.radius > gradient.base - 0.01) continue;
        EXPECT_NEAR(point.signal, gradient(point.radius, 0.0), 0.002) << "at " << point.radius << " cm";
        ++compared;
      }
    }
    UserKeys(preprocessor, "Escape");
  });
  UserKeys(*App().mainWindow(), "p");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(App().mainWindow()->mode, 0) << "the preprocessor closes";

  EXPECT_THAT(listed, ::testing::Contains("decA.abr")) << "the runs just written are offered";
  EXPECT_THAT(listed, ::testing::Contains("decB.abr"));
  EXPECT_THAT(listed, ::testing::Not(::testing::Contains("(no files found)")));
  EXPECT_EQ(picked, "decA");
  EXPECT_FALSE(mixtureDescription.empty());
  EXPECT_EQ(pickedDescription, mixtureDescription) << "a species' run keeps the description of the run it came from";
  EXPECT_GT(compared, 50);
  const std::vector<std::string> questions = MessagesSinceStart();
  for (size_t k = questionsBeforePick; k < questions.size(); ++k) ADD_FAILURE() << "asked: " << questions[k];
}

}  // namespace
}  // namespace brunvel
