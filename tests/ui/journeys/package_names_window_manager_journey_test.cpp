// Under a real window manager a user analyses one velocity run by dc/dt and
// fits it, with the two
// control files side by side under the run's name, and packages both: each
// package keeps a name of its own, writing over a package already there is
// asked first and "No" keeps it, and a fit whose cell data file has become
// something that cannot be read (a named pipe) gets no package at all, with
// the reason, where a package without its run would be useless to the
// colleague. The package dialogs are reached and written by clicks through
// the window system, and the program's own boxes are answered by clicks.
// Every answer is the archive read back, or the box the user read.
#include <gtest/gtest.h>

#include <QPushButton>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/files/zip_archive_build.h"
#include "tests/support/gui/journey_dcdt.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_system_user.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/controls/balloon_help.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/files/package_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class PackageNamesWindowManagerJourney : public UnderWindowManager<FitJourneyTest> {
 protected:
  // The run preprocessed into the experiment folder. The stored cell data
  // file; empty when it was not stored.
  fs::path RunStored() {
    if (!Start()) return {};
    ModelAdd(IdealSpeciesModelRecord("Ideal"));
    fs::create_directories(experiment_);
    return Preprocess(InstrumentAbsorbanceScansWrite(experiment_, LysozymeVelocityRun()),
                      {false, "5.95", "7.2", "6.0", "7.1", "velocity_runB"});
  }

  // The run fitted from the control screen with the control file given.
  // False when the fit did not end.
  bool RunFitted(const fs::path& stored, const fs::path& controlFile) {
    const std::map<std::string, double> fitted = Fit({.model = "Ideal",
                                                      .cellData = stored,
                                                      .controlFile = controlFile,
                                                      .values = {{MolecularBox(0), "14000"},
                                                                 {MolecularBox(1), "2"},
                                                                 {MolecularBox(2), "0.27"},
                                                                 {MolecularBox(3), "1"}},
                                                      .loadingConcentrations = {"0.5"},
                                                      .fitted = {MolecularBox(1)},
                                                      .name = "package_names"});
    return !fitted.empty();
  }

  // The dc/dt control file of the experiment folder; empty when none.
  fs::path DcdtControlFile() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(experiment_))
      if (entry.path().extension() == ".dbc") return entry.path();
    return {};
  }

  // "Write package file and exit" clicked on the package dialog.
  static void WriteClick(CPackageDlg& package) { UserClick(*Child<QPushButton>(package, 1)); }

  // The dc/dt screen: the run browsed to and analysed, then "Package ..."
  // and "Write package file and exit". The path the dialog proposed.
  fs::path DcdtPackageWrite(const fs::path& stored) {
    fs::path proposed;
    WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      DcdtBrowse(dialog, answerer_, stored);
      WhenShown<CPackageDlg>([&](CPackageDlg& package) {
        ShownByWindowManagerWait(package);
        proposed = package.packagePath();
        WriteClick(package);
        StillOpenClose(package);
      });
      UserClick(*Child<QPushButton>(dialog, CdcdtDlg::kPackageButton));
      answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
      dialog.reject();
    });
    CMainMenu& menu = *App().mainWindow();
    menu.repeatChoice = false;
    UserKeys(menu, "d");
    WhenShownDropPending();
    return proposed;
  }

  // The control screen: "Last", then "Package..." and "Write package file
  // and exit" (or `write` in its place, to answer what it asks); what is
  // still open then is closed. With reasonFirst, the program's boxes come up
  // for real, and the box the dialog shows while it opens (before its
  // controls are made) is answered with OK and recorded there first. The
  // path the dialog proposed.
  fs::path FitPackageWrite(const std::function<void(CPackageDlg&)>& write = WriteClick,
                           BoxSeen* reasonFirst = nullptr) {
    fs::path proposed;
    OnControlScreen([&](CFitParamsDlg& screen) {
      ShownByWindowManagerWait(screen);
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
      const auto onDialog = [&] {
        WhenShown<CPackageDlg>([&](CPackageDlg& package) {
          ShownByWindowManagerWait(package);
          proposed = package.packagePath();
          write(package);
          if (package.isVisible()) package.reject();
        });
      };
      std::optional<RealBoxes> boxes;
      if (reasonFirst != nullptr) {
        boxes.emplace();
        BoxAnswer(QDialogButtonBox::Ok, *reasonFirst, onDialog);
      } else {
        onDialog();
      }
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kPackageButton));
      balloonTitle_ = screen.Balloon() != nullptr && screen.Balloon()->isVisible()
                          ? screen.Balloon()->Title().toStdString()
                          : "";
      screen.reject();
    });
    WhenShownDropPending();
    return proposed;
  }

  // The tags of the archive's entries, in order.
  static std::vector<std::string> Tags(const fs::path& package) {
    std::vector<std::string> tags;
    for (const ArchiveEntry& entry : ArchiveRead(package).entries) tags.push_back(entry.comment);
    return tags;
  }
  static bool Holds(const std::vector<std::string>& tags, const char* tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
  }

  const fs::path experiment_ = DataFolder() / "expB";
  std::string balloonTitle_;
};

TEST_F(PackageNamesWindowManagerJourney, JourneyADcdtAndAFitPackageOfOneRunAreBothKeptAndNoneIsReplacedUnasked) {
  const fs::path stored = RunStored();
  ASSERT_FALSE(stored.empty());
  const fs::path dcdt = DcdtPackageWrite(stored);
  ASSERT_TRUE(fs::exists(dcdt)) << dcdt;
  // The fit's control file is named as the dc/dt session's, beside it.
  const fs::path dcdtControl = DcdtControlFile();
  ASSERT_FALSE(dcdtControl.empty());
  ASSERT_TRUE(RunFitted(stored, fs::path(dcdtControl).replace_extension(".abc")));

  const fs::path fit = FitPackageWrite();
  EXPECT_NE(fit, dcdt);
  const std::vector<std::string> dcdtTags = Tags(dcdt), fitTags = Tags(fit);
  EXPECT_TRUE(Holds(dcdtTags, "DCDC") && Holds(dcdtTags, "CELL") && !Holds(dcdtTags, "FITC"))
      << "the dc/dt package read back is still the dc/dt session";
  EXPECT_TRUE(Holds(fitTags, "FITC") && Holds(fitTags, "CELL") && Holds(fitTags, "MODL")) << "the fit package";

  // The fit packaged again: the file there is named in the program's
  // question, and "No" leaves it as it was, the dialog open to leave.
  const std::string before = FileText(fit);
  BoxSeen asked;
  FitPackageWrite([&](CPackageDlg& package) {
    const RealBoxes boxes;
    BoxAnswer(QDialogButtonBox::No, asked);
    WriteClick(package);
    EXPECT_TRUE(package.isVisible()) << "No keeps the dialog open";
  });
  ASSERT_TRUE(asked.shown) << "writing over the package is asked first";
  EXPECT_NE(asked.text.find(fit.string()), std::string::npos) << asked.text;
  EXPECT_EQ(FileText(fit), before) << "the package the user kept";
  EXPECT_NE(balloonTitle_, "Package stored");
}

TEST_F(PackageNamesWindowManagerJourney, JourneyAFitWhoseCellDataFileCannotBeReadGetsNoPackageAndSaysWhy) {
  const fs::path stored = RunStored();
  ASSERT_FALSE(stored.empty());
  ASSERT_TRUE(RunFitted(stored, experiment_ / "fit.abc"));
  // Something put a named pipe where the run was.
  fs::rename(stored, Home() / "run_moved.abr");
  ASSERT_EQ(mkfifo(stored.c_str(), 0600), 0);

  // The program's own boxes, each answered with OK: the reason comes as the
  // package dialog opens and makes its list of files, and a click on
  // "Write package file and exit" after it is refused.
  BoxSeen reason, refused;
  const fs::path fit = FitPackageWrite(
      [&](CPackageDlg& package) {
        BoxAnswer(QDialogButtonBox::Ok, refused);
        WriteClick(package);
      },
      &reason);
  EXPECT_FALSE(fs::exists(fit)) << "a package without the run its control file names";
  EXPECT_NE(balloonTitle_, "Package stored");
  // The reason names the run and what it is, in the package's own words.
  ASSERT_TRUE(reason.shown);
  EXPECT_NE(reason.text.find("package"), std::string::npos) << reason.text;
  EXPECT_NE(reason.text.find(stored.string()), std::string::npos) << reason.text;
  EXPECT_NE(reason.text.find("named pipe"), std::string::npos) << reason.text;
  EXPECT_TRUE(refused.shown) << "writing is refused";
  EXPECT_NE(refused.text.find("no package was written"), std::string::npos) << refused.text;
}

}  // namespace
}  // namespace brunvel
