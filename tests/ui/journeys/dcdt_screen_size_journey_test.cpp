// A new user types an averaging range on the dc/dt screen as fast as the
// hands go, on each screen size (CTest runs this journey on a 1366x768
// laptop, a 1920x1080 screen, the same at twice the scale and a desktop).
// The input goes through the window as a user's does: keys to the control
// that has the focus, a click to whatever lies under the pointer. From the
// first start, a velocity run of forty instrument scans is preprocessed and
// opened on the dc/dt screen; the user clears the range boxes, types 1 in
// From, Enter, clicks To where it was seen and types 11.5 while dc/dt runs
// again: the range used is 1 - 11.5 S and its Sw the s the scans were made
// with. Enter in a box never sends the focus to Cancel, and the exit
// question keeps the analysis unless Yes is chosen. And with the run analysed
// in either mode, the plots keep a third of the screen's height and every
// control is reached by scrolling up or down only.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/services/prompt_types.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The box in sight, as the user scrolls to it where the screen scrolls.
void ScrollTo(CdcdtDlg& dialog, QWidget* box) {
  if (auto* scroll = dialog.findChild<QScrollArea*>("windowFitScroll", Qt::FindDirectChildrenOnly))
    scroll->ensureWidgetVisible(box);
  Settle();
}

// Everything in a box selected and deleted, from the keyboard, after a click in it.
void Empty(CdcdtDlg& dialog, QLineEdit* box) {
  WindowClick(dialog, WindowPointOf(*box));
  WindowKeyClick(dialog, Qt::Key_A, Qt::ControlModifier);
  WindowKeyClick(dialog, Qt::Key_Delete);
}

std::string FocusName(const QWidget& window) {
  const QWidget* focus = window.focusWidget();
  return focus == nullptr ? "nothing" : focus->objectName().toStdString();
}

// Each plot shown at least a third of the screen's height; the screen scrolls
// only up and down, and each box, button and list, scrolled to, shows whole.
void PlotsAndControlsInSight(CdcdtDlg& dialog, const std::string& mode) {
  SCOPED_TRACE(mode);
  Settle();
  const int third = dialog.screen()->availableGeometry().height() / 3;
  for (const int id : {CdcdtDlg::kLeftPlot, CdcdtDlg::kRightPlot}) {
    auto* plot = Child<QWidget>(dialog, id);
    if (plot->isVisible()) {
      EXPECT_GE(plot->height(), third) << "plot " << id;
    }
  }
  auto* scroll = dialog.findChild<QScrollArea*>("windowFitScroll", Qt::FindDirectChildrenOnly);
  if (scroll != nullptr) {
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "the screen scrolls sideways";
  }
  for (QWidget* control : dialog.findChildren<QWidget*>()) {
    const bool kind = qobject_cast<QAbstractButton*>(control) != nullptr ||
                      qobject_cast<QLineEdit*>(control) != nullptr || qobject_cast<QComboBox*>(control) != nullptr ||
                      qobject_cast<QListWidget*>(control) != nullptr;
    if (!kind || control->window() != &dialog || !control->isVisible()) continue;
    if (scroll != nullptr && scroll->widget()->isAncestorOf(control)) {
      // As far as a user scrolls to see the whole control (the scroll area's
      // own ensureWidgetVisible shows no more of a box than its cursor).
      const QPoint centre = control->mapTo(scroll->widget(), control->rect().center());
      scroll->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1, control->height() / 2 + 1);
    }
    Settle();
    EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect())
        << "control " << control->objectName().toStdString() << " \""
        << control->property("text").toString().toStdString() << "\" is not whole in sight";
  }
  if (scroll != nullptr) scroll->verticalScrollBar()->setValue(0);
  Settle();
  Screenshot(dialog, "journey_dcdt_screen_" + mode + "_" + ScreenName());
}

// The radial-point window lies wholly on the screen, and the range boxes, the
// averages and the end buttons, scrolled to, show whole and uncovered by it.
void RadiiWindowClear(CdcdtDlg& dialog, const std::string& when) {
  SCOPED_TRACE(when);
  Settle();
  CWavelengthPlotSelectDlg* panel = dialog.RadialPanel();
  ASSERT_TRUE(panel != nullptr && panel->isVisible()) << "the radial-point window is open in WDA mode";
  const QRect area = dialog.screen()->availableGeometry();
  const QRect frame = panel->frameGeometry();
  EXPECT_TRUE(area.contains(frame)) << "the radial-point window at " << frame.x() << "," << frame.y() << " "
                                    << frame.width() << "x" << frame.height();
  const std::array<int, 6> ends = {CdcdtDlg::kAverageFromEdit, CdcdtDlg::kAverageToEdit, CdcdtDlg::kWeightAverageList,
                                   CdcdtDlg::kReportFileButton, 1, 2};  // 1 OK, 2 Cancel
  for (const int id : ends) {
    auto* box = Child<QWidget>(dialog, id);
    ScrollTo(dialog, box);
    const QRect onScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    EXPECT_EQ(box->visibleRegion().boundingRect(), box->rect()) << "control " << id << " is not whole in sight";
    EXPECT_FALSE(frame.intersects(onScreen)) << "the radial-point window covers control " << id;
  }
}

class DcdtScreenSizeJourney : public JourneyTest {
 protected:
  // A velocity run of forty instrument scans, preprocessed from the main menu.
  fs::path RunStored(const MovingBoundary& boundary) {
    const fs::path experiment = DataFolder() / "fast";
    fs::create_directories(experiment);
    InstrumentAbsorbanceRun run;
    run.description = "Lysozyme velocity";
    for (int k = 0; k < 40; ++k) run.times.push_back(600 + 150 * k);
    run.absorbance = boundary;
    return Preprocess(InstrumentAbsorbanceScansWrite(experiment, run), {false, "5.95", "7.2", "6.0", "7.1", "fast"});
  }
};

// The screen opens in WDA mode (the preferences' default) with the radii
// window beside it or in a strip at its foot, and is switched to dc/dt.
TEST_F(DcdtScreenSizeJourney, JourneyThePlotsKeepAThirdOfTheScreenAndEveryControlIsReached) {
  ASSERT_TRUE(Start());
  const fs::path stored = RunStored(MovingBoundary{});
  ASSERT_FALSE(stored.empty());
  bool checked = false;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    EXPECT_TRUE(Child<QRadioButton>(dialog, CdcdtDlg::kWideDistributionRadio)->isChecked());
    auto* list = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
    answerer_.nextFileAnswer(stored.string());
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && list->count() == 3; }, 120000);
    ASSERT_TRUE(dialog.DataLoaded());
    PlotsAndControlsInSight(dialog, "wda");
    Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio)->click();
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && !dialog.RightCurveY().empty(); }, 120000);
    ASSERT_TRUE(dialog.DataLoaded());
    PlotsAndControlsInSight(dialog, "dcdt");
    // Back to WDA on the analysed run: the radii window comes back beside
    // the screen or in its foot strip, never over the screen's controls.
    Child<QRadioButton>(dialog, CdcdtDlg::kWideDistributionRadio)->click();
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && list->count() == 3; }, 120000);
    ASSERT_TRUE(dialog.DataLoaded());
    RadiiWindowClear(dialog, "wda again");
    checked = true;
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
    dialog.reject();
  });
  Press('D');
  EXPECT_TRUE(checked);
}

TEST_F(DcdtScreenSizeJourney, JourneyARangeTypedFastWhileDcdtRunsAgainIsTheRangeUsed) {
  ASSERT_TRUE(Start());
  const MovingBoundary boundary;
  const fs::path stored = RunStored(boundary);
  ASSERT_FALSE(stored.empty());

  std::vector<std::string> emptiedRows;
  std::string toText, focusAfterEnter, focusAfterTwoEnters;
  std::array<double, 2> emptiedRange{}, usedRange{};
  double sw = NAN;
  bool busyWhileTyping = false, openAfterTwoEnters = false, openAfterEscape = false;
  size_t askedByEnters = 0;
  std::vector<PromptRequest> askedByEscape;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio)->click();
    answerer_.nextFileAnswer(stored.string());
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && !dialog.RightCurveY().empty(); }, 120000);
    if (!dialog.DataLoaded()) {
      ADD_FAILURE() << "the run was not analysed";
      dialog.QDialog::done(QDialog::Rejected);
      return;
    }
    auto* from = Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit);
    auto* to = Child<QLineEdit>(dialog, CdcdtDlg::kAverageToEdit);
    auto* list = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
    ScrollTo(dialog, to);
    dialog.activateWindow();
    SettleUntil([&] { return dialog.isActiveWindow(); });

    // A first range, typed slowly, then both boxes emptied: its averages go.
    WindowClick(dialog, WindowPointOf(*from));
    WindowType(dialog, "2");
    WindowClick(dialog, WindowPointOf(*to));
    WindowType(dialog, "9");
    SettleUntil([&] { return list->count() > 1 && list->item(1)->text().startsWith("Sn"); });
    Empty(dialog, from);
    Empty(dialog, to);
    Settle();
    for (int row = 0; row < list->count(); ++row)
      if (!list->item(row)->text().isEmpty()) emptiedRows.push_back(list->item(row)->text().toStdString());
    emptiedRange = dialog.Screen().AveragedRange();
    Screenshot(dialog, "journey_dcdt_fast_range_emptied_" + ScreenName());

    // Where the user sees To before pressing Enter is where the click goes.
    ScrollTo(dialog, to);
    const QPoint toSeen = WindowPointOf(*to);
    WindowClick(dialog, WindowPointOf(*from));
    WindowType(dialog, "1");
    WindowKeyClick(dialog, Qt::Key_Return);
    focusAfterEnter = FocusName(dialog);
    WindowClick(dialog, toSeen);
    WindowType(dialog, "11.5");
    busyWhileTyping = dialog.Busy();
    SettleUntil([&] { return !dialog.Busy(); }, 120000);
    Settle();
    toText = to->text().toStdString();
    usedRange = dialog.Screen().AveragedRange();
    sw = dialog.WtAvgCo(0).sw * 1e13;
    Screenshot(dialog, "journey_dcdt_fast_range_" + ScreenName());

    // Enter twice in To: the range is taken again, nothing asks to leave.
    const size_t asked = answerer_.messages().size();
    WindowKeyClick(dialog, Qt::Key_Return);
    SettleUntil([&] { return !dialog.Busy(); }, 120000);
    WindowKeyClick(dialog, Qt::Key_Return);
    SettleUntil([&] { return !dialog.Busy(); }, 120000);
    Settle();
    askedByEnters = answerer_.messages().size() - asked;
    focusAfterTwoEnters = FocusName(dialog);
    openAfterTwoEnters = dialog.isVisible();

    // Escape asks; the answer Enter gives keeps the screen.
    const size_t before = answerer_.messages().size();
    WindowKeyClick(dialog, Qt::Key_Escape);
    Settle();
    const std::vector<PromptRequest> all = answerer_.messages();
    askedByEscape.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    openAfterEscape = dialog.isVisible();
    if (dialog.isVisible()) {
      answerer_.nextMessageAnswer(PromptAnswer::Yes);
      dialog.reject();
    }
  });
  Press('D');
  EXPECT_EQ(emptiedRows, std::vector<std::string>{"Select a range for averages"});
  EXPECT_EQ(emptiedRange[0], NO_VALUE) << "the averages of the emptied range are still those listed";
  EXPECT_TRUE(busyWhileTyping) << "dc/dt had ended before the keys came";
  EXPECT_EQ(focusAfterEnter, std::to_string(CdcdtDlg::kAverageToEdit)) << "Enter in From";
  EXPECT_EQ(toText, "11.5");
  EXPECT_EQ(usedRange, (std::array<double, 2>{1, 11.5}));
  EXPECT_NEAR(sw, boundary.s * 1e13, 0.1 * boundary.s * 1e13);
  EXPECT_EQ(askedByEnters, 0u);
  EXPECT_TRUE(openAfterTwoEnters);
  EXPECT_EQ(focusAfterTwoEnters, std::to_string(CdcdtDlg::kAverageToEdit));
  ASSERT_EQ(askedByEscape.size(), 1u);
  EXPECT_EQ(askedByEscape[0].text, "Are you sure you want to exit dc/dt?");
  EXPECT_EQ(DefaultAnswer(askedByEscape[0]), PromptAnswer::No);
  EXPECT_TRUE(openAfterEscape);
}

}  // namespace
}  // namespace brunvel
