// Under a real window manager, on a 1920x1080 screen, a 1366x768 laptop and
// 1920x1080 at twice the scale (960x540 to the program), a new user opens a
// velocity run on the dc/dt screen. In WDA mode, as the screen opens, the
// window of radial points sits on the screen clear of the dc/dt screen: the
// right plot, the Averages row and the averages list are each in sight whole
// (scrolled to where the screen scrolls), none under the radial points. In
// dc/dt mode both plots are in sight whole at a height a user reads and drags
// a range on. The user types the range 1 to 9 S in From and To with the keys;
// the averages list gives the weight-average s, which is the s the scans were
// made with.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/services/prompt_types.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// A plot must show its axis labels and title at the foot, its y title at the
// top, and between them room enough to see a peak and drag a band on it: the
// screen keeps each plot a third of the screen's height, 180 of the 540
// pixels a 1920x1080 screen at twice the scale leaves (360 device pixels).
int PlotFloor(const QWidget& dialog) { return dialog.screen()->availableGeometry().height() / 3; }

// The control scrolled into sight as a user scrolls the screen to it.
void ScrolledTo(CdcdtDlg& dialog, QWidget& control) {
  auto* scroll = dialog.findChild<QScrollArea*>("windowFitScroll", Qt::FindDirectChildrenOnly);
  if (scroll != nullptr && scroll->widget()->isAncestorOf(&control)) {
    const QPoint centre = control.mapTo(scroll->widget(), control.rect().center());
    scroll->ensureVisible(centre.x(), centre.y(), control.width() / 2 + 1, control.height() / 2 + 1);
  }
  Settle();
}

QRect OnScreenRect(const QWidget& control) { return {control.mapToGlobal(QPoint(0, 0)), control.size()}; }

std::string Placed(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Each control, scrolled to, shows whole and lies off the other window (none
// when `other` is null).
void WholeAndUncovered(CdcdtDlg& dialog, const std::vector<int>& ids, const QWidget* other) {
  for (const int id : ids) {
    auto* control = Child<QWidget>(dialog, id);
    ScrolledTo(dialog, *control);
    EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect()) << "control " << id << " is not whole in sight";
    if (other == nullptr) continue;
    const QRect frame = other->frameGeometry(), at = OnScreenRect(*control);
    EXPECT_FALSE(frame.intersects(at)) << "control " << id << " at " << Placed(at) << " lies under the window at "
                                       << Placed(frame) << "; the screen is at " << Placed(dialog.frameGeometry());
  }
}

// The plot's height and the plot whole in sight.
void PlotReadable(CdcdtDlg& dialog, int id) {
  auto* plot = Child<QWidget>(dialog, id);
  EXPECT_GE(plot->height(), PlotFloor(dialog)) << "plot " << id;
  ScrolledTo(dialog, *plot);
  EXPECT_EQ(plot->visibleRegion().boundingRect(), plot->rect()) << "plot " << id << " is not whole in sight";
}

// The Sw of the list's second block, the averages of g (corrected for radial
// dilution), in Svedberg; NAN when the list holds none.
double ListedSwOfG(const QListWidget& list) {
  int found = 0;
  for (int row = 0; row < list.count(); ++row) {
    const std::string text = list.item(row)->text().toStdString();
    if (text.rfind("Sw  =", 0) == 0 && ++found == 2) return std::atof(text.c_str() + 5);
  }
  return NAN;
}

class DcdtScreenRoomWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(DcdtScreenRoomWindowManagerJourney, JourneyThePlotsTheAveragesRowAndTheRadialPointsEachHaveTheirRoom) {
  ASSERT_TRUE(Start());
  // One species diffusing so little that its g(s*) is a narrow peak at its s.
  LammBoundary boundary;
  boundary.D = 1e-8;
  const fs::path experiment = DataFolder() / "room";
  fs::create_directories(experiment);
  InstrumentAbsorbanceRun run;
  run.description = "Lysozyme velocity";
  for (int k = 0; k < 40; ++k) run.times.push_back(600 + 150 * k);
  run.absorbance = boundary;
  const fs::path stored =
      Preprocess(InstrumentAbsorbanceScansWrite(experiment, run), {false, "5.95", "7.2", "6.0", "7.1", "room"});
  ASSERT_FALSE(stored.empty());

  double sw = NAN;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    auto* list = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
    answerer_.nextFileAnswer(stored.string());
    UserClick(*Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton));
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && list->count() == 3; }, 120000);
    ASSERT_TRUE(dialog.DataLoaded());

    // WDA, as the screen opens: the radial points on the screen, clear of it.
    CWavelengthPlotSelectDlg* panel = dialog.RadialPanel();
    ASSERT_TRUE(panel != nullptr);
    ShownByWindowManagerWait(*panel);
    EXPECT_TRUE(OnScreen(*panel));
    EXPECT_TRUE(OnScreen(dialog));
    // Where the window manager settles the two windows.
    const auto apart = [&] { return !panel->frameGeometry().intersects(dialog.frameGeometry()); };
    EXPECT_TRUE(SettleUntil(apart, 10000)) << "the radial points at " << Placed(panel->frameGeometry())
                                           << " lie over the dc/dt screen at " << Placed(dialog.frameGeometry());
    PlotReadable(dialog, CdcdtDlg::kRightPlot);
    WholeAndUncovered(dialog,
                      {CdcdtDlg::kAveragesButton, CdcdtDlg::kAverageFromEdit, CdcdtDlg::kAverageToEdit,
                       CdcdtDlg::kWeightAverageList, 1, 2},  // 1 OK, 2 Cancel
                      panel);
    Screenshot(dialog, "journey_window_manager_dcdt_room_wda_" + ScreenName());

    // dc/dt: both plots readable, the radial points gone.
    UserClick(*Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio));
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && !dialog.RightCurveY().empty(); }, 120000);
    ASSERT_TRUE(dialog.DataLoaded());
    EXPECT_FALSE(panel->isVisible());
    PlotReadable(dialog, CdcdtDlg::kLeftPlot);
    PlotReadable(dialog, CdcdtDlg::kRightPlot);
    WholeAndUncovered(dialog, {CdcdtDlg::kAveragesButton, CdcdtDlg::kWeightAverageList, 1, 2}, nullptr);

    // The range typed with the keys: From, Enter (the keys go on to To), To, Enter.
    UserClick(*Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit));
    UserKeys(dialog, "ctrl+a");
    UserType(dialog, "1");
    UserKeys(dialog, "Return");
    UserType(dialog, "9");
    UserKeys(dialog, "Return");
    SettleUntil([&] { return !dialog.Busy() && !std::isnan(ListedSwOfG(*list)); }, 120000);
    ScrolledTo(dialog, *list);
    EXPECT_EQ(list->visibleRegion().boundingRect(), list->rect()) << "the averages are not whole in sight";
    sw = ListedSwOfG(*list);
    Screenshot(dialog, "journey_window_manager_dcdt_room_averages_" + ScreenName());
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave
    UserKeys(dialog, "Escape");
  });
  Press('D');
  EXPECT_NEAR(sw, boundary.s * 1e13, 0.01 * boundary.s * 1e13);
}

}  // namespace
}  // namespace brunvel
