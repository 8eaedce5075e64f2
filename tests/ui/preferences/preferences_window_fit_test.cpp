// The preferences on every screen a user brings (CTest runs this on the
// desktop, a 1366x768 laptop and at twice the scale): every page's tab shows
// its whole name, nothing scrolls sideways, and the WDA radii window of the
// dc/dt page opens off the preferences.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <string>

#include "config/preferences_file.h"
#include "tests/ui/preferences/page_test_support.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/preferences/preference_dcdt.h"
#include "ui/preferences/preferences_edit.h"

namespace brunvel {
namespace {

using namespace testing;

// Measures the open preferences sheet against the primary screen and checks that the radii window
// of the dc/dt page stays clear of it. The measuring runs in a callback given to WhenShown before
// PreferencesEdit opens the sheet, and the callback ends by cancelling. SetUp writes a preferences
// file for one user first, so the sheet has a current user to work on.
class WindowFitPreferences : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    PreferenceSet& p = thePreferences;
    p.key = 0;
    p.developerMode = false;
    p.preferenceUserCount = 1;
    p.preferenceUserIndex = 0;
    p.preferenceUsers[0] = {"alice", Path("Preferences.txt"), false};
    ASSERT_TRUE(PreferenceFileWrite(*profile_).ok);
  }
};

// Gives position and size for the failure messages, for example "10,20 300x200" for a rectangle at
// x 10, y 20.
std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

TEST_F(WindowFitPreferences, EveryTabNamedWholeNothingScrollsSidewaysAndTheRadiiWindowStaysOff) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Set once a visible radii window has been found; without it the window loop below would pass
  // when there is nothing to compare.
  bool checked = false;
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    Settle();
    QTabBar* bar = sheet.tabs()->tabBar();
    for (int tab = 0; tab < bar->count(); ++tab) {
      const QString name = bar->tabText(tab);
      EXPECT_GE(bar->tabRect(tab).width(), bar->fontMetrics().horizontalAdvance(name)) << name.toStdString();
      // right() is x + width - 1, so a tab at x 200 that is 100 wide has right 299 and fits a bar
      // 300 wide.
      EXPECT_LE(bar->tabRect(tab).right(), bar->width()) << name.toStdString() << " beyond the tab row";
    }
    EXPECT_LE(sheet.frameGeometry().width(), area.width()) << Text(sheet.frameGeometry());
    for (const QScrollArea* scroll : sheet.findChildren<QScrollArea*>())
      EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "a sideways scroll bar on " << ScreenName();
    Screenshot(sheet, "preferences_fit_" + ScreenName());

    sheet.tabs()->setCurrentWidget(sheet.findChild<CPreferenceDcdt*>());
    Settle();
    // The radii window is a top-level window of its own, so it is sought among the application's
    // windows and not among the sheet's children.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* radii = qobject_cast<CWavelengthPlotSelectDlg*>(window);
      if (radii == nullptr || !radii->isVisible()) continue;
      checked = true;
      EXPECT_FALSE(radii->frameGeometry().intersects(sheet.frameGeometry()))
          << "radii " << Text(radii->frameGeometry()) << " over preferences " << Text(sheet.frameGeometry());
      EXPECT_TRUE(area.contains(radii->frameGeometry())) << Text(radii->frameGeometry()) << " on " << Text(area);
    }
    // Closes the sheet so that PreferencesEdit can return.
    ClickCancel(sheet);
  });
  PreferencesEdit(*profile_);
  EXPECT_TRUE(checked) << "the dc/dt page shows its radii window";
}

}  // namespace
}  // namespace brunvel
