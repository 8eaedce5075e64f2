// A new user makes the model 2A = B in the model editor's way (every species
// with the catalogue's molar mass, none calculated) and follows it on the
// kinetic calculator, typing A's molar mass and leaving B's box empty. B is
// what two A make, so its molar mass is the sum over the reaction: the
// report names it, and the total in g/L stays what was loaded while the
// mixture dimerises.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_kinetics_page.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr double kMassA = 66000.0;     // g/mol
constexpr double kStartA = 1.51515e-5;  // mol/L: about 1 g/L of A

class KineticDimerMassJourney : public JourneyTest {};

TEST_F(KineticDimerMassJourney, JourneyAnEmptyDimerMassIsTheSumOverItsReactionAndMassIsConserved) {
  ASSERT_TRUE(Start());
  ModelRecord model = IdealSpeciesModelRecord("2A=B");  // the editor's parameters, 10,000 g/mol for each species
  model.speciesCount = 2;
  model.speciesNames[1] = "B";
  model.reactionCount = 1;
  model.stoichiometry[0][0] = -2, model.stoichiometry[0][1] = 1;
  ModelAdd(model);
  fs::create_directories(DataFolder() / "dimer");

  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    auto* models = Child<QComboBox>(screen, kModelCombo);
    models->setCurrentIndex(models->findText("2A=B"));
    Settle();
    auto* massB = Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst + 1);
    EXPECT_FALSE(massB->isReadOnly()) << "the model does not calculate B's molar mass";
    EXPECT_TRUE(massB->text().isEmpty());
    Type(screen, CFitParamsDlg::kMolParEditFirst, "66000");
    Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");
    Type(screen, CFitParamsDlg::kKfEditFirst, "1000");
    Type(screen, CFitKineticsDialog::kConcentrationEditFirst, "1.51515e-5");
    Type(screen, CFitKineticsDialog::kConcentrationEditFirst + 1, "0");
    Type(screen, CFitParamsDlg::kControlFileNameEdit, (DataFolder() / "dimer" / "dimer_course").c_str());
    Settle();
    ControlScreenStart(screen);  // Store control file, do kinetic calculation
  });
  Press('K');
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
  Settle();
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().back();

  fs::path report;
  for (const auto& entry : fs::directory_iterator(DataFolder() / "dimer"))
    if (entry.path().filename().string().starts_with("dimer_course_Equilibration")) report = entry.path();
  ASSERT_FALSE(report.empty());
  std::ifstream in(report);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Molar mass of A: 6.60000E+04   B: 1.32000E+05"), lines.end());
  const auto head = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.find("Total g/L") != std::string::npos; });
  ASSERT_NE(head, lines.end());
  // Time, A, B (mol/L), total g/L, total A: the loaded grams stay in every row.
  const double loaded = kStartA * kMassA;
  int rows = 0;
  double lastB = 0.0;
  for (auto row = head + 1; row != lines.end() && !row->empty(); ++row, ++rows) {
    std::istringstream fields(*row);
    const std::vector<double> values{std::istream_iterator<double>(fields), std::istream_iterator<double>()};
    ASSERT_EQ(values.size(), 5u) << *row;
    EXPECT_NEAR(values[3], loaded, 1e-9 * loaded) << *row;
    lastB = values[2];
  }
  EXPECT_GT(rows, 10);
  EXPECT_GT(lastB * 2.0, 0.5 * kStartA) << "the mixture dimerises";
}

}  // namespace
}  // namespace brunvel
