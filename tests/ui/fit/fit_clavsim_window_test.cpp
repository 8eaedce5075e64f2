// The Claverie simulation window: the bars' colours after a set-up, the two
// modes (legend of species for the kinetic calculator, run list otherwise),
// and the timer's texts and run rows.
#include "ui/fit/fit_clavsim_window.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>

#include "core/data/services/fit_screen_services.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/colour_swatch.h"
#include "ui/fit/gradient_progress_ctrl.h"

namespace brunvel {
namespace {

using testing::Child;

// The progress window is driven directly with made-up values, and its bars, boxes, legend and run
// list are read back. ModeSet chooses between the species legend and the run list and empties what
// an earlier fit left, so it comes before ProgressShow and StepAppend, which fill the boxes, bars
// and rows. SetUp colours the bars and hides the window. Bar colours are checked on what is
// painted: the widget is rendered into an image and one pixel is taken from its middle row, so x
// has to lie within the widget's width.
QColor Pixel(QWidget& widget, int x) {
  QImage image(widget.size(), QImage::Format_RGB32);
  widget.render(&image);
  return image.pixelColor(x, widget.height() / 2);
}

TEST(ClaverieWindow, SetUpGivesEachBarItsColoursAndHidesTheWindow) {
  CFitClavsimWindow window(nullptr);
  window.show();
  // Choosing a mode first gives SetUp something to undo: modeChosen() has to be false again
  // afterwards.
  window.ModeSet(false, {});
  window.SetUp();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.modeChosen());
  // SetUp has hidden the window, so it is shown again and left to settle, which gives the bars
  // their laid-out widths before pixels are read at their ends.
  window.show();
  testing::Settle();
  // Full bars begin with the gradient's start and end with its end; empty bars show the background.
  const struct {
    int id;
    QColor start, end;
  } bars[] = {{CFitClavsimWindow::kRunBar, {0, 160, 0}, {0, 255, 0}},
              {CFitClavsimWindow::kScansBar, {128, 128, 255}, {192, 192, 255}},
              {CFitClavsimWindow::kTimeBar, {255, 128, 64}, {255, 220, 0}},
              {CFitClavsimWindow::kTimeToScanBar, {0, 174, 174}, {0, 255, 255}}};
  for (const auto& b : bars) {
    CGradientProgressCtrl* bar = Child<CGradientProgressCtrl>(window, b.id);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->lower(), 0);
    // Positions count in millionths of the full bar, so 500000 is half.
    EXPECT_EQ(bar->upper(), 1000000);
    EXPECT_EQ(bar->pos(), 0);
    // At position 0 nothing is filled, so the middle pixel has the background colour.
    EXPECT_EQ(Pixel(*bar, bar->width() / 2), QColor(255, 255, 210)) << b.id;
    bar->SetPos(1000000);
    EXPECT_EQ(Pixel(*bar, 0), b.start) << b.id;
    const QColor last = Pixel(*bar, bar->width() - 1);
    // The start colour is compared exactly, but the last pixel may fall a little short of the
    // gradient's end, so each channel may differ by 8. In the run bar green climbs by 255 - 160 =
    // 95 over the whole width.
    EXPECT_NEAR(last.red(), b.end.red(), 8) << b.id;
    EXPECT_NEAR(last.green(), b.end.green(), 8) << b.id;
    EXPECT_NEAR(last.blue(), b.end.blue(), 8) << b.id;
  }
}

TEST(ClaverieWindow, KineticModeListsTheSpeciesInTheLegend) {
  CFitClavsimWindow window(nullptr);
  window.ModeSet(true, {"Monomer                  ", "A very long species name!", "B"});
  EXPECT_TRUE(window.modeChosen());
  EXPECT_EQ(window.windowTitle(), "Kinetic calculator: molar concentrations as a function of time");
  EXPECT_TRUE(window.runList()->isHidden());
  CSwatch& legend = *window.legend();
  EXPECT_FALSE(legend.isHidden());
  EXPECT_TRUE(legend.labelsShown);
  // The legend keeps room for 30 items whatever the mode is given; the number shown is what
  // follows the three species.
  EXPECT_EQ(legend.itemCount, 30);
  EXPECT_EQ(legend.shownItemCount, 3);
  EXPECT_EQ(legend.items[0].label, "Monomer");               // trailing blanks dropped
  // The 20th character is the blank after "species" and it stays, so trailing blanks are dropped
  // before the cut and not after it.
  EXPECT_EQ(legend.items[1].label, "A very long species ");  // cut to 20
  for (int i = 0; i < 3; ++i) {
    int32_t colour = 0, style = 0, width = 0;
    // The expected look is taken from CurveStyleGet and not written out here, so the legend has to
    // agree with the curve style of the same index.
    CurveStyleGet(i, colour, style, width);
    EXPECT_EQ(legend.items[static_cast<size_t>(i)].colour, static_cast<COLORREF>(colour));
    EXPECT_EQ(legend.items[static_cast<size_t>(i)].penStyle, style);
  }
  window.show();
  testing::Screenshot(window, "fit_clavsim_window_kinetic");
}

TEST(ClaverieWindow, FitModeShowsTheTimersTextsAndRunRows) {
  CFitClavsimWindow window(nullptr);
  FitProgressTexts texts;
  texts.iteration = "12";
  texts.part = "3";
  texts.timeIncrement = "0.500000";
  texts.stepsAtIncrement = "40";
  texts.species = "---";
  texts.functionEvaluations = "77";
  // A bar takes a position and its text, which have to be worked out together: 1 of 2 is 500000,
  // and 30.00 of 120.00 is 250000. Bars 1 and 2 keep their defaults.
  texts.bars[0] = {500000, "1 of 2"};
  texts.bars[3] = {250000, "30.00 / 120.00"};
  texts.claverieMode = "Parallel";
  texts.kineticMode = "Serial";
  texts.processors = "8";
  texts.maxThreads = "16";
  texts.threadsAvailable = "6";
  texts.claverieThreads = "4";
  texts.kineticThreads = "1";
  // The window is filled before the mode is set, since empty boxes would prove nothing in a window
  // that had not been used.
  window.ProgressShow(texts);
  window.StepAppend({"1", "2.5", "300", "0", "0", "300", "0"});

  window.ModeSet(false, {});  // a new fit empties everything
  const std::pair<int, const char*> empty[] = {
      {CFitClavsimWindow::kIterationBox, ""}, {CFitClavsimWindow::kFuncEvalBox, ""}, {CFitClavsimWindow::kClaverieModeBox, ""}, {CFitClavsimWindow::kKineticThreadsUsedBox, ""}};
  for (const auto& [id, text] : empty) EXPECT_EQ(Child<QLineEdit>(window, id)->text(), text) << id;
  EXPECT_EQ(window.bar(0)->pos(), 0);
  EXPECT_EQ(window.bar(0)->text(), "");
  QTreeWidget* runs = window.runList();
  EXPECT_EQ(runs->topLevelItemCount(), 0);
  const QStringList captions{"Run", "Sec", "ClSteps", "Retries", "Retried", "Good", "Bad"};
  const int widths[] = {35, 40, 50, 50, 50, 60, 60};
  ASSERT_EQ(runs->columnCount(), 7);
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(runs->headerItem()->text(c), captions[c]);
    // At least the design's width, wider where the heading needs more.
    EXPECT_GE(runs->columnWidth(c), widths[c]) << c;
    EXPECT_GE(runs->columnWidth(c), runs->header()->sectionSizeHint(c)) << c;
  }
  EXPECT_TRUE(window.legend()->isHidden());

  // The same data goes in a second time. The list then has to hold one row; two would mean that
  // ModeSet had kept the old one.
  window.ProgressShow(texts);
  // The seven texts follow the order of the columns, so the third, "300", lands under ClSteps.
  window.StepAppend({"1", "2.5", "300", "0", "0", "300", "0"});
  // The single threadsAvailable text, "6", fills both the Claverie and the kinetic box, while the
  // threads used come from separate texts, "4" and "1".
  const std::pair<int, const char*> shown[] = {{CFitClavsimWindow::kIterationBox, "12"},
                                               {CFitClavsimWindow::kPartBox, "3"},
                                               {CFitClavsimWindow::kTimeIncrementBox, "0.500000"},
                                               {CFitClavsimWindow::kStepsBox, "40"},
                                               {CFitClavsimWindow::kSpeciesBox, "---"},
                                               {CFitClavsimWindow::kFuncEvalBox, "77"},
                                               {CFitClavsimWindow::kClaverieModeBox, "Parallel"},
                                               {CFitClavsimWindow::kKineticModeBox, "Serial"},
                                               {CFitClavsimWindow::kProcessorsBox, "8"},
                                               {CFitClavsimWindow::kMaxThreadsBox, "16"},
                                               {CFitClavsimWindow::kClaverieThreadsAvailableBox, "6"},
                                               {CFitClavsimWindow::kKineticThreadsAvailableBox, "6"},
                                               {CFitClavsimWindow::kClaverieThreadsUsedBox, "4"},
                                               {CFitClavsimWindow::kKineticThreadsUsedBox, "1"}};
  for (const auto& [id, text] : shown) {
    QLineEdit* box = Child<QLineEdit>(window, id);
    EXPECT_EQ(box->text(), text) << id;
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 192));
  }
  // Bars are addressed by the same index as texts.bars, so 0 and 3 are the two filled in above.
  EXPECT_EQ(window.bar(0)->pos(), 500000);
  EXPECT_EQ(window.bar(0)->text(), "1 of 2");
  EXPECT_EQ(window.bar(3)->text(), "30.00 / 120.00");
  ASSERT_EQ(runs->topLevelItemCount(), 1);
  EXPECT_EQ(runs->topLevelItem(0)->text(2), "300");
  window.show();
  testing::Screenshot(window, "fit_clavsim_window");
}

}  // namespace
}  // namespace brunvel
