// An install whose modules were cut short (an interrupted copy, a full disk).
// The program, started as a user starts it from a copy of its folder with
// both modules cut to their first 5,000 bytes and an update site in its
// profile, reaches for the network module at once: it refuses the file, says
// which one is damaged and what to do, and goes on running (loading it as it
// is ends the program with a bus error). Printing from the fit screen while
// a simulation runs, beside a cut print module, says which file is damaged,
// and the simulation writes all its scans.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/app_profile.h"
#include "platform/paths.h"
#include "platform/update_index.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

void CutCopy(const fs::path& from, const fs::path& to, size_t bytes) {
  std::ifstream in(from, std::ios::binary);
  std::string head(bytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(bytes));
  ASSERT_EQ(static_cast<size_t>(in.gcount()), bytes) << from;
  std::ofstream(to, std::ios::binary) << head;
}

// Runs a program from folder to its end; what it wrote, standard output and
// error together, and whether it exited with 0.
struct Ended {
  std::string output;
  bool succeeded = false;
};
Ended RunToItsEnd(const fs::path& program, const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QString::fromStdString(program.string()), arguments);
  child.waitForFinished(-1);
  return {child.readAll().toStdString(), child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0};
}

constexpr const char* kPrintingCopy = "BRUNVEL_PRINTING_COPY";
const std::string kDamagedPrintModule =
    "/libbrunvel_print_module.so is damaged (it is 5000 bytes long where its own "
    "headers need at least ";

class DamagedModulesStart : public testing::JourneyTest {};

TEST_F(DamagedModulesStart, TheProgramRefusesACutModuleByNameAndGoesOn) {
  // The profile of a user who has run the program before and made a model.
  ASSERT_TRUE(Start());
  ModelAdd(testing::IdealSpeciesModelRecord("Ideal"));
  ASSERT_TRUE(AppProfile((UserConfigDirectory() / "Brunvel.ini").string())
                  .ProfileStringWrite(kUpdateProfileSection, kUpdateProfileSiteKey, "https://127.0.0.1:9"));

  const fs::path installed = BRUNVEL_PROGRAM_DIRECTORY;
  const testing::TempDir copy;
  fs::copy_file(installed / "brunvel", copy / "brunvel");
  for (const char* module : {"libbrunvel_network_module.so", "libbrunvel_print_module.so"})
    CutCopy(installed / module, copy / module, 5000);

  QProcess program;
  program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());  // this test's home
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QString::fromStdString((copy / "brunvel").string()), {});
  ASSERT_TRUE(program.waitForStarted(-1));
  const std::string damaged = "Update index download failed: the module " +
                              (copy / "libbrunvel_network_module.so").string() +
                              " is damaged (it is 5000 bytes long where its own headers need at least ";
  std::string output;
  // Read until the program names the file or ends; a program that ends
  // fails the test below, so no time limit of ours is needed.
  while (output.find(damaged) == std::string::npos && program.state() == QProcess::Running) {
    program.waitForReadyRead(1000);
    output += program.readAll().toStdString();
  }
  EXPECT_NE(output.find(damaged), std::string::npos) << output;
  EXPECT_NE(output.find("install Brunvel again, or copy that file again from the installation"), std::string::npos)
      << output;
  EXPECT_EQ(program.state(), QProcess::Running) << "exit " << program.exitCode() << ": " << output;
  program.kill();
  program.waitForFinished(-1);
}

// Runs only in the copy of this test executable the test below starts, which
// lies beside a cut print module: a user prints the fit screen (STOP's right
// click) while a simulation runs.
TEST_F(DamagedModulesStart, PrintingFromTheFitScreenInTheCopy) {
  if (std::getenv(kPrintingCopy) == nullptr) GTEST_SKIP() << "runs only in the copy the printing test starts";
  ASSERT_TRUE(Start());
  ModelAdd(testing::IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "simulated";
  fs::create_directories(folder);
  testing::WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    testing::SimulationType(screen, folder / "printed.abc");
    testing::Child<QPushButton>(screen, CFitParamsDlg::kOkButton)->click();  // Store control file and simulate
    if (screen.isVisible()) screen.done(QDialog::Rejected);
  });
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  Press('F');
  CFitScreen& fitScreen = CFitScreen::Of(menu);
  QTest::mouseClick(&fitScreen, Qt::RightButton, {}, fitScreen.stopButtonRect().center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.mode == 2; }, 120000)) << "the simulation ends";
  EXPECT_EQ(testing::SimulatedScansFind(folder).size(), 8u) << "every scan of the simulation is written";
  for (const std::string& message : MessagesSinceStart()) std::printf("Message: %s\n", message.c_str());
  std::fflush(stdout);
}

TEST_F(DamagedModulesStart, PrintingBesideACutPrintModuleNamesItAndTheSimulationGoesOn) {
  const testing::TempDir copy;
  const fs::path tests = copy / "brunvel_ui_tests";
  fs::copy_file(ProgramFilePath(), tests);
  CutCopy(fs::path(BRUNVEL_PROGRAM_DIRECTORY) / "libbrunvel_print_module.so", copy / "libbrunvel_print_module.so",
          5000);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kPrintingCopy, "1");
  const Ended ended =
      RunToItsEnd(tests, {"--gtest_filter=DamagedModulesStart.PrintingFromTheFitScreenInTheCopy"}, environment);
  EXPECT_TRUE(ended.succeeded) << ended.output;
  EXPECT_NE(
      ended.output.find("Message: Brunvel cannot print: the module " + copy.path().string() + kDamagedPrintModule),
      std::string::npos)
      << ended.output;
}

}  // namespace
}  // namespace brunvel
