// A new user's run through the preprocessor on instrument scans, by the
// keyboard: Enter pressed in the boxes that only show or name the run, a
// range end typed on a grid line, a cell base emptied, and the stored run
// opened again. The screen stays, the marks are drawn where they were typed,
// and the run comes back as it was shown.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <memory>
#include <string>

#include "files/cell_data_file_reader.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class PreprocessTypedMarksJourney : public JourneyTest {
 protected:
  // The pixel column of a radius by the plot's axis, as its grid lines are placed.
  static int AxisColumn(const CPlotWindow& plot, double radius) {
    return static_cast<int>(std::lround(radius * plot.xScale + plot.xOffset));
  }

  // The x axis tick nearest to the radius.
  static double TickNear(const CPlotWindow& plot, double radius) {
    const double first = plot.xFirstTick[0], step = plot.xTickStep[0];
    return first + std::round((radius - first) / step) * step;
  }

  static fs::path StoredIn(const fs::path& folder, const std::string& name) {
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".abr" && entry.path().stem().string().ends_with(name)) return entry.path();
    return {};
  }
};

// Enter in the experiment box (which only shows the experiment folder) and in
// the description box does what those boxes are for and no more: the screen
// stays, with no question; the description typed is the stored run's.
TEST_F(PreprocessTypedMarksJourney, JourneyEnterInTheExperimentAndDescriptionBoxesKeepsTheScreen) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "enter";
  const std::vector<fs::path> scans = SixScanVelocityRunWrite(folder);
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    auto* experiment = Child<QLineEdit>(dialog, CPreprocessDlg::kExperimentEdit);
    experiment->setFocus();
    KeyClick(experiment, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter in the experiment box ended an empty screen";
    ScansOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    const size_t before = MessagesSinceStart().size();
    for (const int box : {CPreprocessDlg::kExperimentEdit, CPreprocessDlg::kDescriptionEdit}) {
      if (box == CPreprocessDlg::kDescriptionEdit) Type(dialog, box, "BSA lot 7");
      auto* edit = Child<QLineEdit>(dialog, box);
      edit->setFocus();
      KeyClick(edit, Qt::Key_Return);
      EXPECT_TRUE(dialog.isVisible()) << "Enter in box " << box << " ended the screen";
      EXPECT_EQ(dialog.result(), 0);
    }
    EXPECT_EQ(MessagesSinceStart().size(), before) << "Enter asked nothing";
    RunStore(dialog, {false, "5.95", "7.2", "6.0", "7.1", "enter"});
    dialog.accept();
  });
  Press('P');
  const fs::path stored = StoredIn(folder, "enter");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(std::string(StoredRunRead(stored)->title.descr), "BSA lot 7");
}

// A range end typed on a grid line is drawn there, over the grid, like a
// dragged one; a cell base emptied is taken away (an empty box means "not
// chosen") with its line. The stored file holds both as typed, and opened
// again it shows its axes as the screen showed them.
TEST_F(PreprocessTypedMarksJourney, JourneyTypedMarksAreDrawnWhereTypedAndTheStoredRunComesBackAsShown) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "marks";
  const std::vector<fs::path> scans = SixScanVelocityRunWrite(folder);
  double end = 0.0;
  int xStyle = -1, yStyle = -1;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    const CellScanData2& run = *dialog.Engine().CurrentRun();
    const CPlotWindow& plot = *Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot);
    Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
    Child<QPushButton>(dialog, CPreprocessDlg::kSkipButton)->click();
    TypeAndEnter(dialog, CPreprocessDlg::kMeniscusEdit, "5.95");
    TypeAndEnter(dialog, CPreprocessDlg::kCellBaseEdit, "7.2");
    TypeAndEnter(dialog, CPreprocessDlg::kFitFromEdit, "6.0");
    ASSERT_GT(plot.xTickStep[0], 0.0) << "the x axis has ticks";
    end = TickNear(plot, 7.1);
    ASSERT_GT(end, 6.0);
    ASSERT_LT(end, 7.2);
    TypeAndEnter(dialog, CPreprocessDlg::kFitToEdit, QString::number(end, 'g', 6).toLatin1().constData());
    EXPECT_FLOAT_EQ(run.cellInfo.xFitRange1, static_cast<float>(end));
    const QImage& marks = plot.GridLayer();
    const int middle = plot.height / 2;
    EXPECT_EQ(QColor(marks.pixel(AxisColumn(plot, end), middle)), QColor(Qt::black))
        << "the range end typed on a grid line is drawn there";

    const int baseColumn = AxisColumn(plot, 7.2);
    EXPECT_EQ(QColor(marks.pixel(baseColumn, middle)), QColor(Qt::blue)) << "the base typed is drawn";
    const size_t before = MessagesSinceStart().size();
    Type(dialog, CPreprocessDlg::kCellBaseEdit, "");
    KeyClick(Child<QLineEdit>(dialog, CPreprocessDlg::kCellBaseEdit), Qt::Key_Delete);
    KeyClick(Child<QLineEdit>(dialog, CPreprocessDlg::kCellBaseEdit), Qt::Key_Return);
    SettleUntil([&] { return !dialog.PlotRunning(); });
    EXPECT_EQ(run.cellInfo.xCellBase[0], -1.0f);
    EXPECT_TRUE(Child<QLineEdit>(dialog, CPreprocessDlg::kCellBaseEdit)->text().isEmpty());
    EXPECT_NE(QColor(plot.GridLayer().pixel(baseColumn, middle)), QColor(Qt::blue)) << "the base line is gone";
    EXPECT_EQ(MessagesSinceStart().size(), before);
    EXPECT_TRUE(dialog.isVisible());
    xStyle = plot.xAxisStyle;
    yStyle = plot.yAxisStyle;
    RunFileStore(dialog, "marks");
    dialog.accept();
  });
  Press('P');
  const fs::path stored = StoredIn(folder, "marks");
  ASSERT_FALSE(stored.empty());
  const std::unique_ptr<CellScanData2> back = StoredRunRead(stored);
  EXPECT_FLOAT_EQ(back->cellInfo.xFitRange1, static_cast<float>(end));
  EXPECT_FLOAT_EQ(back->cellInfo.xFitRange0, 6.0f);
  EXPECT_EQ(back->cellInfo.xCellBase[0], -1.0f);

  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ASSERT_NO_FATAL_FAILURE(StoredRunOpen(dialog, stored));
    const CPlotWindow& plot = *Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot);
    EXPECT_EQ(plot.xAxisStyle, xStyle);
    EXPECT_EQ(plot.yAxisStyle, yStyle);
    ASSERT_GT(plot.xTickStep[0], 0.0);
    // A tick between the meniscus and the range start, where no mark lies.
    const double tick = TickNear(plot, 5.9);
    EXPECT_NE(QColor(plot.GridLayer().pixel(AxisColumn(plot, tick), 1)), QColor(Qt::white))
        << "the x axis is drawn at " << tick << " cm";
    answerer_.nextMessageAnswer(PromptAnswer::No);
    dialog.reject();
  });
  Press('P');
}

}  // namespace
}  // namespace brunvel
