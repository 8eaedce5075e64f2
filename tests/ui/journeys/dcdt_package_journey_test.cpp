// A user analyses a velocity run by dc/dt, averages over a typed range and
// sends the analysis to a colleague as a dc/dt package ("Package ..." on the
// dc/dt screen). The colleague, a new user on another machine, opens it in
// dc/dt from the first start, after the sender's files have been moved away:
// either through the fitting control screen's package import and then "Last"
// on the dc/dt screen, or through the dc/dt screen's own "Package ..." before
// any file is loaded there. Either way the colleague's Sw is the sender's, and
// it is the s the scans were made with.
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
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/files/package_dlg.h"
#include "ui/fitting/fit_params_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class DcdtPackageJourney : public FitJourneyTest {
 protected:
  // What the colleague receives, and the sender's analysis of it.
  struct Sent {
    fs::path package;  // the mailed copy
    fs::path cellData;  // the sender's cell data file (moved away since)
    double sw = NAN;    // the sender's Sw, Svedberg
  };

  // The sender's side, from the first start: the run preprocessed into the
  // experiment folder expB, analysed by dc/dt over 1-13 S, the package written
  // from the dc/dt screen and mailed, the sender's files then moved away.
  Sent SenderPackage() {
    Sent sent;
    if (!Start()) {
      ADD_FAILURE() << "the sender's start";
      return sent;
    }
    const fs::path experiment = DataFolder() / "expB";
    fs::create_directories(experiment);
    InstrumentAbsorbanceRun run;
    run.description = "Lysozyme velocity";
    for (int k = 0; k < 12; ++k) run.times.push_back(900 + 240 * k);
    run.absorbance = boundary_;
    sent.cellData =
        Preprocess(InstrumentAbsorbanceScansWrite(experiment, run), {false, "5.95", "7.2", "6.0", "7.1", "runB"});
    if (sent.cellData.empty()) {
      ADD_FAILURE() << "the run was not preprocessed";
      return sent;
    }
    fs::path written;
    WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
      Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio)->click();
      answerer_.nextFileAnswer(sent.cellData.string());
      Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
      SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && !dialog.RightCurveY().empty(); }, 120000);
      Type(dialog, CdcdtDlg::kAverageFromEdit, "1");
      KeyClick(Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit), Qt::Key_Return);
      Type(dialog, CdcdtDlg::kAverageToEdit, "13");
      SettleUntil([&] { return !dialog.Busy(); }, 120000);
      Settle();
      if (dialog.DataLoaded()) sent.sw = dialog.WtAvgCo(0).sw * 1e13;
      WhenShown<CPackageDlg>([&](CPackageDlg& package) {
        written = package.packagePath();
        Child<QPushButton>(package, 1)->click();  // Write package file and exit
        StillOpenClose(package);
      });
      Child<QPushButton>(dialog, CdcdtDlg::kPackageButton)->click();
      Settle();
      answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
      dialog.reject();
    });
    Press('D');
    WhenShownDropPending();
    if (written.empty() || !fs::exists(written)) {
      ADD_FAILURE() << "the package was not written: " << written;
      return sent;
    }
    sent.package = mail_ / written.filename();
    fs::copy_file(written, sent.package);
    fs::create_directories(Home() / "moved_away");
    fs::rename(experiment, Home() / "moved_away" / "expB");
    return sent;
  }

  // On the colleague's dc/dt screen: waits for the analysis the import or
  // "Last" started and reads its Sw and averaging range; then leaves.
  struct Opened {
    double sw = NAN;
    std::string from, to;
  };
  Opened AnalysisRead(CdcdtDlg& dialog) {
    Opened opened;
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && !dialog.RightCurveY().empty(); }, 120000);
    Settle();
    if (dialog.DataLoaded()) opened.sw = dialog.WtAvgCo(0).sw * 1e13;
    opened.from = Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit)->text().toStdString();
    opened.to = Child<QLineEdit>(dialog, CdcdtDlg::kAverageToEdit)->text().toStdString();
    answerer_.nextMessageAnswer(PromptAnswer::Yes);
    dialog.reject();
    return opened;
  }

  // The colleague's placed .dbc (the newest of the dc/dt recent list, read by
  // the program's reader) names the placed cell data file below the
  // colleague's own data folder.
  void PlacedBelow(const fs::path& receiverData, const fs::path& sendersCell) {
    std::vector<RecentFileEntry> recent;
    RecentFilesRead(kRecentDcdtControlFilesList, recent);
    ASSERT_FALSE(recent.empty()) << "the import put the control file on the dc/dt recent list";
    const fs::path control = recent.back().path;
    const fs::path root = fs::canonical(receiverData);
    EXPECT_EQ(control.string().rfind(root.string(), 0), 0u) << control;
    const fs::path placedCell = control.parent_path() / sendersCell.filename();
    EXPECT_TRUE(fs::exists(placedCell)) << placedCell;
    EXPECT_NE(FileText(control).find("cellDataFile\t\"" + placedCell.string() + "\""), std::string::npos);
  }

  const MovingBoundary boundary_;
  TempDir receiverHome_;
  TempDir mail_;  // what passes between the two machines
};

TEST_F(DcdtPackageJourney, JourneyImportedOnTheControlScreenLastOpensItInDcdtWithTheSendersSw) {
  const Sent sent = SenderPackage();
  ASSERT_FALSE(sent.package.empty());
  ASSERT_FALSE(std::isnan(sent.sw)) << "the sender's analysis";

  ASSERT_TRUE(StartAnotherUser(receiverHome_.path()));
  OnControlScreen([&](CFitParamsDlg& screen) {
    WhenShown<CPackageDlg>([&](CPackageDlg& dialog) {
      Child<QRadioButton>(dialog, CPackageDlg::kImportRadio)->click();
      answerer_.nextFileAnswer(sent.package.string());
      Child<QPushButton>(dialog, CPackageDlg::kBrowseButton)->click();
      Settle();
      Child<QPushButton>(dialog, 1)->click();  // Import files from this package and exit
      StillOpenClose(dialog);
    });
    Child<QPushButton>(screen, CFitParamsDlg::kPackageButton)->click();
    Settle();
    screen.reject();
  });
  WhenShownDropPending();
  // The import's own message names the road to the analysis.
  bool told = false;
  for (const std::string& text : MessagesSinceStart())
    told = told || (text.find("Imported from the package") != std::string::npos &&
                    text.find("\"Last\" on the dc/dt screen opens it") != std::string::npos);
  EXPECT_TRUE(told) << "the import says how to open the analysis";
  PlacedBelow(receiverHome_ / "Brunvel", sent.cellData);

  Opened opened;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
    opened = AnalysisRead(dialog);
  });
  Press('D');
  EXPECT_EQ(opened.from, "1");
  EXPECT_EQ(opened.to, "13");
  EXPECT_NEAR(opened.sw, sent.sw, 1e-9 * sent.sw) << "the sender's Sw";
  EXPECT_NEAR(opened.sw, boundary_.s * 1e13, 0.1 * boundary_.s * 1e13) << "the s the scans were made with";
}

TEST_F(DcdtPackageJourney, JourneyImportedThroughDcdtsPackageBeforeAnyFileOpensWithTheSendersSw) {
  const Sent sent = SenderPackage();
  ASSERT_FALSE(sent.package.empty());
  ASSERT_FALSE(std::isnan(sent.sw)) << "the sender's analysis";

  ASSERT_TRUE(StartAnotherUser(receiverHome_.path()));
  Opened opened;
  bool exportOffered = true;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    WhenShown<CPackageDlg>([&](CPackageDlg& package) {
      // Nothing is loaded to send: the dialog is there for the import.
      exportOffered = Child<QRadioButton>(package, CPackageDlg::kExportRadio)->isEnabled();
      EXPECT_TRUE(Child<QRadioButton>(package, CPackageDlg::kImportRadio)->isChecked());
      answerer_.nextFileAnswer(sent.package.string());
      Child<QPushButton>(package, CPackageDlg::kBrowseButton)->click();
      Settle();
      Child<QPushButton>(package, 1)->click();
      StillOpenClose(package);
    });
    Child<QPushButton>(dialog, CdcdtDlg::kPackageButton)->click();
    opened = AnalysisRead(dialog);
  });
  Press('D');
  EXPECT_FALSE(exportOffered);
  PlacedBelow(receiverHome_ / "Brunvel", sent.cellData);
  EXPECT_EQ(opened.from, "1");
  EXPECT_EQ(opened.to, "13");
  EXPECT_NEAR(opened.sw, sent.sw, 1e-9 * sent.sw) << "the sender's Sw";
  EXPECT_NEAR(opened.sw, boundary_.s * 1e13, 0.1 * boundary_.s * 1e13) << "the s the scans were made with";
}

}  // namespace
}  // namespace brunvel
