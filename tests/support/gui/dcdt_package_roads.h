// The roads of a dc/dt analysis sent to a colleague, shared by the journey
// that gives its input straight to the widgets and the one that gives it
// through a real window manager: the sender analyses a velocity run by dc/dt
// over a typed range and writes a dc/dt package from the dc/dt screen; the
// colleague, a new user on another machine, imports it (on the fitting
// control screen, or on the dc/dt screen before any file is loaded there)
// after the sender's files have been moved away, and opens the analysis in
// dc/dt. A journey derives from DcdtPackageRoads<its journey base>, says how
// its user clicks, presses a key and sees a window, and walks the two roads.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "files/recent_file_list.h"
#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_dcdt.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/files/package_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel::testing {

template <class JourneyBase>
class DcdtPackageRoads : public JourneyBase {
 protected:
  // How the journey's user acts.
  virtual void Click(QWidget& control) = 0;
  // A key as the window system names it ("Return"), on the window's focus.
  virtual void KeyPress(QWidget& window, const char* key) = 0;
  // The main menu's letter for a workflow.
  virtual void MenuChoose(char letter) = 0;
  // A window the user is about to use has come up (and lies on the screen).
  virtual void Shown(QWidget& window) = 0;

  // The colleague imports the package on the fitting control screen, whose
  // message names the road to the analysis, and opens it with "Last" on the
  // dc/dt screen: the sender's analysis.
  void ImportedOnTheControlScreenLastOpensIt() {
    const Sent sent = SenderPackage();
    ASSERT_FALSE(sent.package.empty());
    ASSERT_FALSE(std::isnan(sent.sw)) << "the sender's analysis";

    ASSERT_TRUE(this->StartAnotherUser(receiverHome_.path()));
    ImportOnTheControlScreen(sent);
    bool told = false;
    for (const std::string& text : this->MessagesSinceStart())
      told = told || (text.find("Imported from the package") != std::string::npos &&
                      text.find("\"Last\" on the dc/dt screen opens it") != std::string::npos);
    EXPECT_TRUE(told) << "the import says how to open the analysis";
    PlacedBelowTheColleaguesDataFolder(sent);
    SendersAnalysis(OpenInDcdt(true, sent), sent);
  }

  // The colleague imports the package through the dc/dt screen's "Package
  // ..." before any file is loaded there, where the dialog offers no export,
  // and the analysis opens at once: the sender's.
  void ImportedThroughDcdtsPackageOpensIt() {
    const Sent sent = SenderPackage();
    ASSERT_FALSE(sent.package.empty());
    ASSERT_FALSE(std::isnan(sent.sw)) << "the sender's analysis";

    ASSERT_TRUE(this->StartAnotherUser(receiverHome_.path()));
    const Opened opened = OpenInDcdt(false, sent);
    EXPECT_FALSE(opened.exportOffered);
    PlacedBelowTheColleaguesDataFolder(sent);
    SendersAnalysis(opened, sent);
  }

  // What the colleague receives, and the sender's analysis of it.
  struct Sent {
    std::filesystem::path package;   // the mailed copy
    std::filesystem::path cellData;  // the sender's cell data file (moved away since)
    double sw = NAN;                 // the sender's Sw, Svedberg
  };

  // The sender, from the first start: the run preprocessed into the
  // experiment folder expB, analysed by dc/dt over 1-13 S, the package
  // written from the dc/dt screen and mailed, the sender's files moved away.
  Sent SenderPackage() {
    namespace fs = std::filesystem;
    Sent sent;
    if (!this->Start()) {
      ADD_FAILURE() << "the sender's start";
      return sent;
    }
    const fs::path experiment = this->DataFolder() / "expB";
    fs::create_directories(experiment);
    sent.cellData = this->Preprocess(InstrumentAbsorbanceScansWrite(experiment, LysozymeVelocityRun(boundary_)),
                                     {false, "5.95", "7.2", "6.0", "7.1", "runB"});
    if (sent.cellData.empty()) {
      ADD_FAILURE() << "the run was not preprocessed";
      return sent;
    }
    fs::path written;
    WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
      Shown(dialog);
      Click(*Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio));
      this->answerer_.nextFileAnswer(sent.cellData.string());
      Click(*Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton));
      DcdtAnalysisWait(dialog);
      this->Type(dialog, CdcdtDlg::kAverageFromEdit, "1");
      KeyPress(dialog, "Return");
      this->Type(dialog, CdcdtDlg::kAverageToEdit, "13");
      SettleUntil([&] { return !dialog.Busy(); }, 120000);
      Settle();
      if (dialog.DataLoaded()) sent.sw = dialog.WtAvgCo(0).sw * 1e13;
      WhenShown<CPackageDlg>([&](CPackageDlg& package) {
        Shown(package);
        written = package.packagePath();
        Click(*Child<QPushButton>(package, 1));  // Write package file and exit
        this->StillOpenClose(package);
      });
      Click(*Child<QPushButton>(dialog, CdcdtDlg::kPackageButton));
      Settle();
      this->answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
      dialog.reject();
    });
    MenuChoose('D');
    WhenShownDropPending();
    if (written.empty() || !fs::exists(written)) {
      ADD_FAILURE() << "the package was not written: " << written;
      return sent;
    }
    sent.package = mail_ / written.filename();
    fs::copy_file(written, sent.package);
    fs::create_directories(this->Home() / "moved_away");
    fs::rename(experiment, this->Home() / "moved_away" / "expB");
    return sent;
  }

  // In the package dialog: import mode, the mailed package browsed to, and
  // "Import files from this package and exit".
  void PackageImport(CPackageDlg& dialog, const Sent& sent) {
    Shown(dialog);
    auto* importChoice = Child<QRadioButton>(dialog, CPackageDlg::kImportRadio);
    if (!importChoice->isChecked()) Click(*importChoice);
    this->answerer_.nextFileAnswer(sent.package.string());
    Click(*Child<QPushButton>(dialog, CPackageDlg::kBrowseButton));
    Settle();
    Click(*Child<QPushButton>(dialog, 1));
    this->StillOpenClose(dialog);
  }

  // The colleague imports on the fitting control screen's "Package...".
  void ImportOnTheControlScreen(const Sent& sent) {
    this->App().mainWindow()->repeatChoice = false;
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      Shown(screen);
      WhenShown<CPackageDlg>([&](CPackageDlg& dialog) { PackageImport(dialog, sent); });
      Click(*Child<QPushButton>(screen, CFitParamsDlg::kPackageButton));
      Settle();
      screen.reject();
    });
    MenuChoose('F');
    WhenShownDropPending();
  }

  // What the colleague's dc/dt screen shows of the analysis opened.
  struct Opened {
    double sw = NAN;
    std::string from, to;
    bool exportOffered = true;  // the package dialog offered an export
  };

  // On the colleague's dc/dt screen: "Last", or "Package ..." before any file
  // is loaded and the import there; the analysis that follows waited for and
  // read; then the screen left.
  Opened OpenInDcdt(bool byLast, const Sent& sent) {
    Opened opened;
    WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
      Shown(dialog);
      if (byLast) {
        Click(*Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton));
      } else {
        WhenShown<CPackageDlg>([&](CPackageDlg& package) {
          // Nothing is loaded to send: the dialog is there for the import.
          opened.exportOffered = Child<QRadioButton>(package, CPackageDlg::kExportRadio)->isEnabled();
          PackageImport(package, sent);
        });
        Click(*Child<QPushButton>(dialog, CdcdtDlg::kPackageButton));
      }
      DcdtAnalysisWait(dialog);
      Settle();
      if (dialog.DataLoaded()) opened.sw = dialog.WtAvgCo(0).sw * 1e13;
      opened.from = Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit)->text().toStdString();
      opened.to = Child<QLineEdit>(dialog, CdcdtDlg::kAverageToEdit)->text().toStdString();
      this->answerer_.nextMessageAnswer(PromptAnswer::Yes);
      dialog.reject();
    });
    MenuChoose('D');
    WhenShownDropPending();
    return opened;
  }

  // The colleague's placed .dbc (the newest of the dc/dt recent list, read by
  // the program's reader) lies below the colleague's data folder and names the
  // placed cell data file beside it.
  void PlacedBelowTheColleaguesDataFolder(const Sent& sent) {
    namespace fs = std::filesystem;
    std::vector<RecentFileEntry> recent;
    RecentFilesRead(kRecentDcdtControlFilesList, recent);
    ASSERT_FALSE(recent.empty()) << "the import put the control file on the dc/dt recent list";
    const fs::path control = recent.back().path;
    const fs::path root = fs::canonical(receiverHome_ / "Brunvel");
    EXPECT_EQ(control.string().rfind(root.string(), 0), 0u) << control;
    const fs::path placedCell = control.parent_path() / sent.cellData.filename();
    EXPECT_TRUE(fs::exists(placedCell)) << placedCell;
    EXPECT_NE(FileText(control).find("cellDataFile\t\"" + placedCell.string() + "\""), std::string::npos);
  }

  // The colleague's analysis is the sender's: the range typed there, the
  // sender's Sw, and that Sw is the s the scans were made with.
  void SendersAnalysis(const Opened& opened, const Sent& sent) const {
    EXPECT_EQ(opened.from, "1");
    EXPECT_EQ(opened.to, "13");
    EXPECT_NEAR(opened.sw, sent.sw, 1e-9 * sent.sw) << "the sender's Sw";
    EXPECT_NEAR(opened.sw, boundary_.s * 1e13, 0.1 * boundary_.s * 1e13) << "the s the scans were made with";
  }

  const MovingBoundary boundary_{};
  TempDir receiverHome_;
  TempDir mail_;  // what passes between the two machines
};

}  // namespace brunvel::testing
