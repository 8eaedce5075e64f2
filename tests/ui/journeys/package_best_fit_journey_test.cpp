// A user fits an equilibrium run with concentration files at minima switched
// on and sends the fit to a colleague as a package. The colleague, a new user
// on another machine, imports it after the sender's files have been moved
// away and presses "B" on the control screen: the best fit the package holds
// is loaded, the sender's molar mass, which is the one the scans were made with.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <string>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_packages.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fitting_outputs.h"
#include "ui/control/fitting_outputs_minimum.h"
#include "ui/files/package_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Empty on purpose: the helpers and receiverHome_ come from the base fixture, and the class only
// gives the test its suite name.
class PackageBestFitJourney : public FitPackageJourneyTest {};

TEST_F(PackageBestFitJourney, JourneyTheColleagueLoadsTheBestFitThePackageHolds) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = Home() / "instrument" / "equilibrium";
  fs::create_directories(experiment);
  // The fit below starts from 12000, so a result near 20000 can't be the starting value handed
  // back.
  const double madeWithM = 20000.0;
  const fs::path stored = EquilibriumRunPreprocessed(experiment, madeWithM, "equilibrium");
  ASSERT_FALSE(stored.empty());
  // The control file lives apart from the run, so both folders have to be moved away later.
  const fs::path fits = DataFolder() / "fits";
  fs::create_directories(fits);
  const std::map<std::string, double> sent =
      Fit({.model = "Ideal",
           .cellData = stored,
           .controlFile = fits / "myfit.abc",
           .values = {{MolecularBox(0), "12000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
           .loadingConcentrations = {"0.2"},
           .yOffset = "0",
           .fitted = {MolecularBox(0)},
           .name = "package_best_fit_sender",
           .beforeStart = [](CFitParamsDlg& screen) {
             // The handler is set before the click on the output files button, because that click
             // brings up the sheet it has to answer.
             WhenShown<CFittingOutputs>([](CFittingOutputs& sheet) {
               QTabBar* bar = sheet.findChild<QTabWidget*>()->tabBar();
               QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
               Settle();
               auto* produce = Child<QCheckBox>(*sheet.Page(1), CFittingOutputsMinimum::kProduceCheck);
               // A click toggles the box, so one that is already ticked must be left alone or the
               // minimum file would be switched off.
               if (!produce->isChecked()) produce->click();
               EXPECT_TRUE(produce->isChecked());
               ClickOk(sheet);
             });
             Child<QPushButton>(screen, CFitParamsDlg::kOutputFilesButton)->click();
             Settle();
           }});
  ASSERT_TRUE(sent.contains("MW(A)")) << "the sender's fit ended";
  const double sendersM = sent.at("MW(A)");
  bool minimumWritten = false;
  // rfind with position 0 matches only at the start of the name: "myfit_01Min" plus any ending
  // counts, "old_myfit_01Min" does not.
  for (const auto& entry : fs::directory_iterator(fits))
    minimumWritten = minimumWritten || entry.path().filename().string().rfind("myfit_01Min", 0) == 0;
  ASSERT_TRUE(minimumWritten) << "the fit wrote its minimum file";

  const fs::path mailed = FitPackageMail(fits / "myfit_Package.zip");
  ASSERT_FALSE(mailed.empty());
  // rename does not create the parent folder, so it is made first. The package is read after both
  // moves, so the mailed path must not lie inside either folder.
  fs::create_directories(Home() / "moved_away");
  fs::rename(experiment, Home() / "moved_away" / "equilibrium");
  fs::rename(fits, Home() / "moved_away" / "fits");

  ASSERT_TRUE(StartAnotherUser(receiverHome_.path()));
  // Stays 0 if the control screen is never reached, which fails both comparisons at the end.
  double loadedM = 0.0;
  fs::path imported;
  OnControlScreen([&](CFitParamsDlg& screen) {
    WhenShown<CPackageDlg>([&](CPackageDlg& dialog) { imported = PackageImport(dialog, mailed); });
    Child<QPushButton>(screen, CFitParamsDlg::kPackageButton)->click();
    Settle();
    // Pressed only after the import has settled, since the best fit has to come from the imported
    // control file.
    Child<QPushButton>(screen, CFitParamsDlg::kBestFitButton)->click();
    Settle();
    loadedM = screen.Record().molPar[0][0];
    Screenshot(screen, "journey_package_best_fit_receiver");
    // The screen is left without starting a fit, so the value read above was loaded and not fitted
    // anew here.
    screen.reject();
  });
  WhenShownDropPending();
  ASSERT_FALSE(imported.empty()) << "the control file was placed";
  for (const std::string& text : MessagesSinceStart())
    EXPECT_EQ(text.find("No best-fit information is available"), std::string::npos) << text;
  // For a mass of 20000 this allows a difference of 2, while the check against the scans' own mass
  // allows 400 for the error of the fit.
  EXPECT_NEAR(loadedM, sendersM, 1e-4 * sendersM) << "the sender's best fit";
  EXPECT_NEAR(loadedM, madeWithM, 0.02 * madeWithM) << "the M the scans were made with";
}

}  // namespace
}  // namespace brunvel
