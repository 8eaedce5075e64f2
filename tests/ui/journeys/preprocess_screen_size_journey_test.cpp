// The preprocessor on the screen a user brings (CTest runs this journey on a
// 1920x1080 screen, on a 1366x768 laptop and on 1920x1080 at twice the
// scale): a run of instrument scans loaded, the meniscus is placed while the
// plot and the placement rows are in sight together, with the companion
// windows open beside them and off them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QGuiApplication>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/dcdt/rmsd_plot_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/preprocessor/scan_summary_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::string RectText(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// What of the widget the user sees, in screen coordinates.
QRect PartSeenOnScreen(const QWidget& widget) {
  const QRect seen = widget.visibleRegion().boundingRect();
  return QRect(widget.mapToGlobal(seen.topLeft()), seen.size());
}

// The screen as the user sees it: the windows drawn at their places, each
// over the ones before it, their frames outlined.
QImage ScreenPicture(const QScreen& screen, const std::vector<QWidget*>& windows) {
  QImage image(screen.geometry().size() * screen.devicePixelRatio(), QImage::Format_RGB32);
  image.setDevicePixelRatio(screen.devicePixelRatio());
  image.fill(QColor(90, 90, 110));
  QPainter painter(&image);
  for (QWidget* window : windows) {
    if (window == nullptr || !window->isVisible()) continue;
    painter.fillRect(window->frameGeometry(), QColor(40, 40, 60));
    painter.drawPixmap(window->geometry().topLeft(), window->grab());
  }
  return image;
}

// The controls of the window the user sees (edits, buttons, lists), as they
// stand on the screen.
std::vector<QWidget*> ControlsSeen(QWidget& window) {
  std::vector<QWidget*> seen;
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (child->window() != &window || !child->isVisible() || child->visibleRegion().isEmpty()) continue;
    if (qobject_cast<QAbstractButton*>(child) != nullptr || qobject_cast<QLineEdit*>(child) != nullptr ||
        qobject_cast<QComboBox*>(child) != nullptr || qobject_cast<QAbstractSpinBox*>(child) != nullptr)
      seen.push_back(child);
  }
  return seen;
}

class PreprocessScreenSizeJourney : public JourneyTest {
 protected:
  // As the window shows itself after loading, with no scrolling by the user:
  // every placement row is seen whole, on the screen; the plot is seen at
  // least a third of the screen's height; no companion covers the plot, the
  // placement rows or (`offEveryControl`) any control the user sees; each
  // companion lies whole on the screen.
  // `offEveryControl`: the companions that cover none of the window's
  // controls; the others (a second companion on a screen without room for
  // it) may cover the header that chose the run, never the work below it.
  static void PlotAndPlacementsInSight(CPreprocessDlg& dialog, const std::vector<QWidget*>& companions,
                                       const std::vector<QWidget*>& offEveryControl) {
    Settle();
    const QRect area = dialog.screen()->availableGeometry();
    const int rows[] = {CPreprocessDlg::kJitterAtEdit,     CPreprocessDlg::kGoButton,      CPreprocessDlg::kMeniscusButton,
                        CPreprocessDlg::kMeniscusEdit,     CPreprocessDlg::kCellBaseButton, CPreprocessDlg::kCellBaseEdit,
                        CPreprocessDlg::kRangeToFitButton, CPreprocessDlg::kFitFromEdit,   CPreprocessDlg::kFitToEdit};
    for (int id : rows) {
      SCOPED_TRACE("control " + std::to_string(id));
      auto* control = Child<QWidget>(dialog, id);
      const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
      EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect())
          << "not wholly in sight: seen " << RectText(PartSeenOnScreen(*control)) << " of " << RectText(onScreen);
      EXPECT_TRUE(area.contains(onScreen)) << RectText(onScreen) << " off the screen " << RectText(area);
      for (const QWidget* companion : companions)
        EXPECT_FALSE(companion->frameGeometry().intersects(onScreen))
            << companion->windowTitle().toStdString() << " at " << RectText(companion->frameGeometry())
            << " covers it at " << RectText(onScreen);
    }
    for (QWidget* control : ControlsSeen(dialog))
      for (const QWidget* companion : offEveryControl)
        EXPECT_FALSE(companion->frameGeometry().intersects(PartSeenOnScreen(*control)))
            << companion->windowTitle().toStdString() << " at " << RectText(companion->frameGeometry())
            << " covers control " << control->objectName().toStdString() << " ("
            << control->metaObject()->className() << ") at " << RectText(PartSeenOnScreen(*control));
    const QRect plotSeen = PartSeenOnScreen(*Child<QWidget>(dialog, CPreprocessDlg::kPlot)).intersected(area);
    EXPECT_GE(plotSeen.height(), area.height() / 3) << "plot seen " << RectText(plotSeen) << " on " << RectText(area);
    for (const QWidget* companion : companions)
      EXPECT_FALSE(companion->frameGeometry().intersects(plotSeen))
          << companion->windowTitle().toStdString() << " at " << RectText(companion->frameGeometry())
          << " covers the plot seen at " << RectText(plotSeen);
    for (const QWidget* companion : companions)
      EXPECT_TRUE(area.contains(companion->frameGeometry()))
          << companion->windowTitle().toStdString() << " at " << RectText(companion->frameGeometry());
  }

  // The summary shows four scans at least, its scan number, speeds and
  // temperature whole, without scrolling sideways.
  static void SummaryReadable(CScanSummaryDlg& summary) {
    auto* table = Child<QTableWidget>(summary, CScanSummaryDlg::kScanTable);
    const QRect view = table->viewport()->rect();
    ASSERT_GT(table->rowCount(), 4);
    EXPECT_GE(view.height(), 4 * table->rowHeight(0)) << "rows seen: " << view.height() / std::max(1, table->rowHeight(0));
    EXPECT_EQ(table->horizontalScrollBar()->value(), 0);
    for (int column = 0; column < std::min(4, table->columnCount()); ++column)
      EXPECT_LE(table->columnViewportPosition(column) + table->columnWidth(column), view.width())
          << "column " << column << " cut at " << RectText(summary.frameGeometry());
  }

  // The approach to equilibrium opens with its fields whole in sight (a
  // number cut at its edge is misread) and its plot large enough to read the
  // trend of a few scans, without scrolling inside it.
  static void ApproachReadable(RMSDPlotDlg& approach) {
    for (int id : {RMSDPlotDlg::kRadiusFromEdit, RMSDPlotDlg::kRadiusToEdit, RMSDPlotDlg::kFirstScanEdit,
                   RMSDPlotDlg::kReferenceScanEdit, RMSDPlotDlg::kWavelengthEdit, RMSDPlotDlg::kReplotButton,
                   RMSDPlotDlg::kShowRmsdCheck, RMSDPlotDlg::kShowAngleCheck}) {
      const auto* field = Child<QWidget>(approach, id);
      EXPECT_EQ(field->visibleRegion().boundingRect(), field->rect())
          << "field " << id << " seen " << RectText(PartSeenOnScreen(*field)) << " in "
          << RectText(approach.frameGeometry());
    }
    const QRect plot = PartSeenOnScreen(*Child<QWidget>(approach, RMSDPlotDlg::kPlot));
    EXPECT_GE(plot.width(), 240) << "plot seen " << RectText(plot);
    EXPECT_GE(plot.height(), 120) << "plot seen " << RectText(plot) << " in " << RectText(approach.frameGeometry());
  }
};

// A velocity run as an instrument writes it: scans from the first after the
// meniscus forms to the boundary near the base.
std::vector<fs::path> VelocityRunWrite(const fs::path& folder, int scans) {
  InstrumentAbsorbanceRun run;
  run.description = "BSA velocity cell 1";
  for (int k = 0; k < scans; ++k) run.times.push_back(600 + 150 * k);
  run.absorbance = MovingBoundary{};
  fs::create_directories(folder);
  return InstrumentAbsorbanceScansWrite(folder, run);
}

// A velocity run of forty-eight scans: the window keeps its size as the run
// loads, the plot and the placement rows are seen together as the window
// shows them, with the "Summary of scans" readable and off every control,
// and the meniscus typed there is the run's.
TEST_F(PreprocessScreenSizeJourney, JourneyAVelocityRunLoadedLeavesThePlotAndThePlacementRowsInSight) {
  ASSERT_TRUE(Start());
  const std::vector<fs::path> scans = VelocityRunWrite(DataFolder() / "bsa", 48);
  bool checked = false;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    Settle();
    const QSize opened = dialog.size();
    // Before loading, the window shows where the work starts: the
    // experiment, the data lists and their Browse buttons, and the keys go to
    // a control in sight.
    for (int id : {CPreprocessDlg::kExperimentEdit, CPreprocessDlg::kCentrifugeBrowseButton,
                   CPreprocessDlg::kCellDataBrowseButton, CPreprocessDlg::kCentrifugeCombo}) {
      const auto* control = Child<QWidget>(dialog, id);
      EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect()) << "control " << id << " out of sight";
    }
    if (const QWidget* focused = dialog.focusWidget()) {
      EXPECT_FALSE(focused->visibleRegion().isEmpty()) << "the keys go to " << focused->objectName().toStdString();
    }
    ScansOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
    Settle();
    EXPECT_GE(dialog.width(), opened.width()) << "the window narrowed on loading";
    EXPECT_GE(dialog.height(), opened.height()) << "the window shrank on loading: " << RectText(dialog.geometry());
    auto* summary = dialog.findChild<CScanSummaryDlg*>();
    ASSERT_TRUE(summary != nullptr && summary->isVisible()) << "the summary of scans is open";
    PlotAndPlacementsInSight(dialog, {summary}, {summary});
    SummaryReadable(*summary);
    Screenshot(ScreenPicture(*dialog.screen(), {&dialog, summary}), "journey_preprocess_velocity_" + ScreenName());

    Child<QAbstractButton>(dialog, CPreprocessDlg::kSkipButton)->click();
    Type(dialog, CPreprocessDlg::kMeniscusEdit, "5.95");
    KeyClick(Child<QWidget>(dialog, CPreprocessDlg::kMeniscusEdit), Qt::Key_Return);
    SettleUntil([&] { return dialog.Engine().CurrentRun()->cellInfo.xMeniscus[0] == 5.95f; });
    EXPECT_FLOAT_EQ(dialog.Engine().CurrentRun()->cellInfo.xMeniscus[0], 5.95f);
    checked = true;
    answerer_.nextMessageAnswer(PromptAnswer::No);  // Cancel: the run is not kept
    dialog.reject();
  });
  Press('P');
  EXPECT_TRUE(checked);
}

// An equilibrium run: the approach to equilibrium opens beside the summary,
// itself readable, and both leave the plot and the placement rows in sight, the
// window its size.
TEST_F(PreprocessScreenSizeJourney, JourneyAnEquilibriumRunsTwoCompanionsLeaveThePlotAndThePlacementRowsInSight) {
  ASSERT_TRUE(Start());
  fs::create_directories(DataFolder() / "antibody");
  const std::vector<fs::path> scans = InstrumentAbsorbanceScansWrite(
      DataFolder() / "antibody", EquilibriumRun(EquilibriumGradient{}, "Antibody equilibrium cell 1", 4));
  bool checked = false;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    Settle();
    const QSize opened = dialog.size();
    ScansOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->click();
    auto* summary = dialog.findChild<CScanSummaryDlg*>();
    SettleUntil([&] {
      const auto* approach = dialog.findChild<RMSDPlotDlg*>();
      return summary != nullptr && summary->isVisible() && approach != nullptr && approach->isVisible();
    });
    auto* approach = dialog.findChild<RMSDPlotDlg*>();
    ASSERT_TRUE(summary != nullptr && summary->isVisible()) << "the summary of scans is open";
    ASSERT_TRUE(approach != nullptr && approach->isVisible()) << "the approach to equilibrium is open";
    Settle();
    EXPECT_GE(dialog.height(), opened.height()) << "the window shrank on loading: " << RectText(dialog.geometry());
    EXPECT_FALSE(summary->frameGeometry().intersects(approach->frameGeometry()))
        << RectText(summary->frameGeometry()) << " and " << RectText(approach->frameGeometry());
    // Neither covers a control: on a small screen the two share the room
    // beside the plot.
    PlotAndPlacementsInSight(dialog, {summary, approach}, {summary, approach});
    // A screen of 768 rows leaves room beside the plot for both; half of
    // 1080 at twice the scale leaves too little to read a plot in.
    if (dialog.screen()->availableGeometry().height() >= 700) ApproachReadable(*approach);
    Screenshot(ScreenPicture(*dialog.screen(), {&dialog, summary, approach}),
               "journey_preprocess_equilibrium_" + ScreenName());
    checked = true;
    answerer_.nextMessageAnswer(PromptAnswer::No);  // Cancel: the run is not kept
    dialog.reject();
  });
  Press('P');
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace brunvel
