// A user edits a dc/dt control file by hand and opens it with "Last": every
// value the screen cannot use is named in one box, with what stands in for
// it, and the analysis runs on that; a value it can use is used without a
// word. What the screen then shows is compared with the same run chosen
// afresh by Browse, whose values are the screen's own.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/recent_file_list.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_dcdt.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// The boxes that show what the analysis used.
struct Used {
  std::string ds, smoothing, firstScan, lastScan;
  bool analysed = false;
};

Used UsedOn(CdcdtDlg& dialog) {
  const auto text = [&dialog](int box) { return Child<QLineEdit>(dialog, box)->text().toStdString(); };
  return {text(CdcdtDlg::kSStarStepEdit), text(CdcdtDlg::kSmoothingPercentEdit),
          text(CdcdtDlg::kFirstScanSpanEdit), text(CdcdtDlg::kLastScanSpanEdit), dialog.DataLoaded()};
}

class DcdtControlFileValuesJourney : public JourneyTest {};

TEST_F(DcdtControlFileValuesJourney, JourneyLastNamesEveryValueTheScreenCannotUseAndRunsOnWhatStandsIn) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "hand-edited";
  fs::create_directories(experiment);
  const fs::path stored = Preprocess(InstrumentAbsorbanceScansWrite(experiment, LysozymeVelocityRun()),
                                     {false, "5.95", "7.2", "6.0", "7.1", "run_edit"});
  ASSERT_FALSE(stored.empty());

  struct Case {
    const char* lines;  // after the header and the cell data file
    const char* named;  // empty: no message
    const char* ds;     // the step used; empty: the automatic one
  };
  const std::vector<Case> cases = {
      // The file's lines: 1 the header, 2 the cell data file, then these.
      {"userChoseDeltaS\tTRUE\nds\t1e308\n", "line 4: ds 1e308 (inf S) lies outside 0.001 - 1000 S", ""},
      {"userChoseDeltaS\tTRUE\nds\t5000\n",
       "line 4: ds 5000 (5e+16 S) lies outside 0.001 - 1000 S; the automatic spacing is used", ""},
      {"userChoseDeltaS\tTRUE\nds\t1e-320\n", "line 4: ds 1e-320 (", ""},
      {"userChoseDeltaS\tTRUE\nds\tnan\n", "ds nan is no number; the automatic spacing is used", ""},
      {"userChoseDeltaS\tbanana\nds\t2e-14\n", "userChoseDeltaS banana is neither TRUE nor FALSE; FALSE is used", ""},
      {"smoothPct\tnan\n", "smoothPct nan is no number; the default smoothing is used", ""},
      {"numScansTaken\t-5\nscansToFit\t\"#?\"\n", "numScansTaken -5 lies outside 1 - 9801; the scans are chosen", ""},
      {"numScansTaken\t2147483647\n", "numScansTaken 2147483647 lies outside 1 - 9801", ""},
      {"numScansTaken\t12\nscansToFit\t\"~~~\"\n", "scansToFit ~~~ is no choice of 12 scans", ""},
      // The file holds the spacing in seconds: 1e-12 s is 10 S. Last, as a
      // file that names no spacing keeps the one the screen has.
      {"userChoseDeltaS\tTRUE\nds\t1e-12\n", "", "10"},
  };

  Used browsed;
  std::vector<Used> last;
  std::vector<std::vector<std::string>> messages;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    DcdtBrowse(dialog, answerer_, stored);
    Settle();
    browsed = UsedOn(dialog);
    for (size_t k = 0; k < cases.size(); ++k) {
      const fs::path file = experiment / ("edited " + std::to_string(k) + ".dbc");
      std::ofstream(file) << "Brunvel 5 794 D \"" << file.string() << "\"  Last modified 01/01/26 10:00:00\n"
                          << "cellDataFile\t\"" << stored.string() << "\"\n"
                          << cases[k].lines;
      RecentFilesUpdate(kRecentDcdtControlFilesList, "", file.string(), 'D', 0, nullptr);
      const size_t before = MessagesSinceStart().size();
      Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
      DcdtAnalysisWait(dialog);
      Settle();
      last.push_back(UsedOn(dialog));
      const std::vector<std::string> now = MessagesSinceStart();
      messages.emplace_back(now.begin() + static_cast<std::ptrdiff_t>(before), now.end());
    }
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
    dialog.reject();
  });
  Press('D');
  ASSERT_TRUE(browsed.analysed);
  ASSERT_EQ(last.size(), cases.size());
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.lines);
    EXPECT_TRUE(last[k].analysed);
    if (std::string(c.named).empty()) {
      EXPECT_TRUE(messages[k].empty()) << messages[k].front();
    } else {
      ASSERT_EQ(messages[k].size(), 1u) << "one box for the read";
      EXPECT_NE(messages[k][0].find("holds values Brunvel cannot use"), std::string::npos) << messages[k][0];
      EXPECT_NE(messages[k][0].find(c.named), std::string::npos) << messages[k][0];
    }
    EXPECT_EQ(last[k].ds, std::string(c.ds).empty() ? browsed.ds : c.ds);
    EXPECT_EQ(last[k].smoothing, browsed.smoothing);
    EXPECT_EQ(last[k].firstScan, browsed.firstScan);
    EXPECT_EQ(last[k].lastScan, browsed.lastScan);
  }
}

}  // namespace
}  // namespace brunvel
