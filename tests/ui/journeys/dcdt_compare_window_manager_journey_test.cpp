// Under a real window manager, a user with a library of dc/dt reports clicks
// "C" on the dc/dt screen to compare them: the plot comparison opens and its
// "Pick one or more dc/dt files" selector stands in front of it, the window
// the user works in, not hidden behind the plot, and both are drawn on the
// screen.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "files/report_library.h"
#include "tests/support/files/report_fixtures.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_pixels.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/dcdt/compare_plots_dlg.h"
#include "ui/dcdt/compare_plots_file_picker.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class DcdtCompareWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(DcdtCompareWindowManagerJourney, JourneyTheFileSelectorOfTheComparisonOpensInFront) {
  ASSERT_TRUE(Start());
  // Two analyses' reports and the library that lists them.
  const fs::path reports = DataFolder() / "reports";
  const fs::path library = DataFolder() / "library";
  fs::create_directories(reports);
  fs::create_directories(library);
  ReportRows rows;
  for (int i = 1; i <= 5; ++i)
    rows.push_back({std::to_string(i), "1", "0", "0", std::to_string(i % 3 + 1), "0", "0", "1"});
  for (const char* name : {"first", "second"}) {
    const std::string cell = (reports / (std::string(name) + ".abr")).string();
    ReportCellDataWrite(cell, name, "20260101", "100000");
    const std::string report = (reports / ("r_" + std::string(name) + "_gOfs.txt")).string();
    TextFileWrite(report, DcdtReportText("2026-03-01 08:00:00", report, cell, rows));
  }
  thePreferences.plotOptions.dcdtReportDir = library.string();
  ReportLibraryRescan(true, false, true, reports.string(), library.string());

  std::string title;
  bool inFront = false;
  std::string why;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    UserClick(*Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio));
    WhenShown<ComparePlotsDlg>([&](ComparePlotsDlg& compare) {
      ShownByWindowManagerWait(compare);
      ComparePlotsFilePicker& picker = *compare.picker();
      ShownByWindowManagerWait(picker);
      title = picker.windowTitle().toStdString();
      const ::testing::AssertionResult front = InFrontAndActive(picker);
      inFront = static_cast<bool>(front);
      why = front.message();
      // Both opened from within two modal loops (the dc/dt screen's, the
      // comparison's): the X server holds their drawing, not a black area.
      EXPECT_TRUE(DrawnOnTheServer(compare));
      EXPECT_TRUE(DrawnOnTheServer(picker));
      Screenshot(compare, "journey_window_manager_dcdt_compare_" + ScreenName());
      compare.reject();
    });
    UserClick(*Child<QPushButton>(dialog, CdcdtDlg::kLibraryCompareButton));
    dialog.reject();
  });
  Press('D');
  EXPECT_EQ(title, "Pick one or more dc/dt files to plot");
  EXPECT_TRUE(inFront) << why;
}

}  // namespace
}  // namespace brunvel
