// Under a real window manager a user opens a control file a colleague wrote
// by hand: beside the relation the program keeps for the loading
// concentration ("rw(1,1)=1.0") it holds a user equation that sets the same
// ratio. Such an equation is refused when typed; read from the file it is
// refused as the file is read, with the reason, and the screen does not take
// the file (its Store cannot overwrite it), instead of the fit refusing it
// first when it starts.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class ControlFileRefusedEquationWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(ControlFileRefusedEquationWindowManagerJourney, JourneyAFileWhoseEquationSetsAComputedRatioIsRefusedAsItIsRead) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "constrained";
  fs::create_directories(folder);
  const fs::path path = folder / "ratio_set.abc";
  std::ofstream(path, std::ios::binary) << "Brunvel 4 790 F \"" << path.string()
                                        << "\"  Last modified 12/17/26 10:11:12\r\n"
                                        << "fitType\tSEDVEL\r\n"
                                        << "modelName\t\"Ideal\"\r\n"
                                        << "molPar(1,1)\t42000 CONST\r\n"
                                        << "eqn\trw(1,1)=1.0\r\n"
                                        << "eqnU\trw(1,1) = 1.5\r\n"
                                        << "// End of control file\r\n";
  const std::string written = FileText(path);
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);

  bool walked = false;
  std::vector<std::string> told;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    const size_t before = MessagesSinceStart().size();
    answerer_.nextFileAnswer(path.string());
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kBrowseButton));
    SettleUntil([&] { return MessagesSinceStart().size() > before; });
    const std::vector<std::string> since = MessagesSinceStart();
    told.assign(since.begin() + static_cast<std::ptrdiff_t>(before), since.end());
    EXPECT_EQ(Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit)->text().toStdString(), "")
        << "the screen took the refused file as its own";
    EXPECT_TRUE(screen.Record().eqnU.empty()) << screen.Record().eqnU.front();
    walked = true;
    screen.done(QDialog::Rejected);
  });
  UserKeys(menu, "f");
  ASSERT_TRUE(walked);
  ASSERT_EQ(told.size(), 1U) << "one box tells the refusal";
  EXPECT_NE(told[0].find(path.string()), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("The equation \"rw(1,1) = 1.5\" cannot hold: the fit computes rw(1,1) from the loading "
                         "concentrations by the equation \"rw(1,1)=1.0\"."),
            std::string::npos)
      << told[0];
  EXPECT_EQ(FileText(path), written) << "the refused file is left as it was";
}

}  // namespace
}  // namespace brunvel
