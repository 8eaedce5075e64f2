// A user fits an equilibrium run and sends the fit set-up to a colleague as a
// package made on the control screen (Package...). The colleague, a new user
// on another machine, imports it into an empty profile and fits it there
// after the sender's files have been moved away: the fit reads the imported
// cell data file and gives the sender's molar mass, which is the one the
// scans were made with.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_packages.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/files/package_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class PackageJourney : public FitPackageJourneyTest {};

TEST_F(PackageJourney, JourneyAnImportedFitSetUpFitsTheImportedRunWithTheSendersResult) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  // The instrument's folder lies outside the data folder, as on most machines.
  const fs::path experiment = Home() / "instrument" / "equilibrium";
  fs::create_directories(experiment);
  const double madeWithM = 20000.0;  // the molar mass the scans are made with
  const fs::path stored = EquilibriumRunPreprocessed(experiment, madeWithM, "equilibrium");
  ASSERT_FALSE(stored.empty());
  // The control file is kept in the data folder, apart from the run.
  const fs::path fits = DataFolder() / "fits";
  fs::create_directories(fits);
  const fs::path control = fits / "fit.abc";
  const std::map<std::string, double> sent =
      Fit({.model = "Ideal",
           .cellData = stored,
           .controlFile = control,
           .values = {{MolecularBox(0), "12000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
           .loadingConcentrations = {"0.2"},
           .yOffset = "0",
           .fitted = {MolecularBox(0)},
           .name = "package_sender"});
  ASSERT_TRUE(sent.contains("MW(A)")) << "the sender's fit ended";
  const double sendersM = sent.at("MW(A)");

  // The sender: Last, then Package... and the package written.
  const fs::path mailed = FitPackageMail(fits / "fit_Package.zip");
  ASSERT_FALSE(mailed.empty());
  // The sender's files are moved away: nothing can be read where they were.
  fs::create_directories(Home() / "moved_away");
  fs::rename(experiment, Home() / "moved_away" / "equilibrium");
  fs::rename(fits, Home() / "moved_away" / "fits");

  // The colleague: a first start, Package... on the control screen, import.
  ASSERT_TRUE(StartAnotherUser(receiverHome_.path()));
  const fs::path receiverData = receiverHome_ / "Brunvel";
  fs::path imported;
  OnControlScreen([&](CFitParamsDlg& screen) {
    screen.resize(1366, 768);
    WhenShown<CPackageDlg>([&](CPackageDlg& dialog) { imported = PackageImport(dialog, mailed); });
    Child<QPushButton>(screen, CFitParamsDlg::kPackageButton)->click();
    Settle();
    Screenshot(screen, "journey_package_receiver_control_screen");
    ControlScreenStart(screen);
  });
  ASSERT_FALSE(imported.empty()) << "the control file was placed";
  ASSERT_TRUE(RunEnded(120000)) << "the receiver's fit ended";
  Settle();

  // The import said what it placed, and where: below the colleague's data folder.
  bool told = false;
  for (const std::string& text : MessagesSinceStart())
    told = told || (text.find("Imported from the package " + mailed.string()) != std::string::npos &&
                    text.find(imported.string()) != std::string::npos);
  EXPECT_TRUE(told) << "the import names what it placed";
  const fs::path placedRoot = fs::canonical(receiverData);
  EXPECT_EQ(imported.string().rfind(placedRoot.string(), 0), 0u) << imported;
  fs::path placedCell;
  for (const auto& entry : fs::recursive_directory_iterator(placedRoot))
    if (entry.path().filename() == stored.filename()) placedCell = entry.path();
  ASSERT_FALSE(placedCell.empty()) << "the cell data file was placed";
  // The placed control file names the placed cell data file, never the sender's.
  const std::string controlText = FileText(imported);
  EXPECT_NE(controlText.find("cellDataFile\t\"" + placedCell.string() + "\""), std::string::npos) << controlText;
  EXPECT_EQ(controlText.find(Home().string()), std::string::npos) << "no path of the sender's is left";
  EXPECT_FALSE(fs::exists(receiverData / "ModelEditor" / "ModelInfo.tmp"));

  CMainMenu& menu = *App().mainWindow();
  Screenshot(menu, "journey_package_receiver_fit_screen");
  const double receiversM = FitListLastValue(*CFitScreen::Of(menu).parameterList(), "MW(A)");
  EXPECT_NEAR(receiversM, sendersM, 1e-4 * sendersM) << "the sender's result";
  EXPECT_NEAR(receiversM, madeWithM, 0.02 * madeWithM) << "the M the scans were made with";
  MouseClick(&CFitScreen::Of(menu), CFitScreen::Of(menu).stopButtonRect().center());
}

}  // namespace
}  // namespace brunvel
