// The plot-appearance window over a stand-in main window: controls from the
// settings, every control writing its setting back and asking for a redraw,
// point sizes refused beyond 16, the details toggle, and the kinetic range
// sent or refused, with Enter never closing the window.
#include "ui/fit/fit_grid_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "ui/controls/keyboard_list.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"

namespace brunvel {
namespace {

using testing::Child;

// The fixture plays the main window. Its members are the state behind the window's host: tests set
// style_ or kinetic_, call ControlsFromSettings() to bring the controls up to date, operate the
// controls, then read style_, redraws_ and posted_ for the effect.
class GridWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The answerer stands in for the user, so a refusal prompt is recorded in answerer_ for
    // Messages() to read.
    PromptService::SetAnswerer(&answerer_);
    PlotAppearanceHost host;
    host.style = &style_;
    // Kinetic mode is asked for through a callback and not passed as a value, so a test can set
    // kinetic_ after the window has been built.
    host.kinetic = [this] { return kinetic_; };
    host.redraw = [this] { ++redraws_; };
    host.reactionRange = [] { return KineticRangeRequest{500, 0.0f, 100.0f}; };
    host.rangePost = [this](const KineticRangeRequest& range) { posted_.push_back(range); };
    window_ = std::make_unique<CFitGridWindow>(nullptr, host);
  }
  // The service holds a bare pointer to answerer_, so it is cleared here, before the fixture's
  // members are destroyed.
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  template <class Widget>
  Widget& Control(int id) {
    Widget* widget = Child<Widget>(*window_, id);
    if (widget == nullptr) throw std::runtime_error("missing control");
    return *widget;
  }
  bool Checked(int id) { return Control<QAbstractButton>(id).isChecked(); }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const PromptRequest& request : answerer_.messages()) texts.push_back(request.text);
    return texts;
  }

  testing::ScriptedAnswerer answerer_;
  FitScreenStyleRecord style_;
  bool kinetic_ = false;
  int redraws_ = 0;
  std::vector<KineticRangeRequest> posted_;
  // Declared last and therefore destroyed first, while style_ and the members captured by the host
  // callbacks still exist.
  std::unique_ptr<CFitGridWindow> window_;
};

TEST_F(GridWindow, ControlsShowTheSettings) {
  const struct {
    int x, y;
    int xRadio, yRadio;
  } grids[] = {{1, 2, CFitGridWindow::kXGridFirst, CFitGridWindow::kYGridFirst + 1},
               {2, 0, CFitGridWindow::kXGridFirst + 1, CFitGridWindow::kYGridFirst + 2},
               {0, 1, CFitGridWindow::kXGridFirst + 2, CFitGridWindow::kYGridFirst},
               {9, -3, CFitGridWindow::kXGridFirst + 2, CFitGridWindow::kYGridFirst + 2}};
  for (const auto& g : grids) {
    style_.gridTypeX = g.x;
    style_.gridTypeY = g.y;
    window_->ControlsFromSettings();
    // One loop covers both axes, so it needs every id from kXGridFirst to kYGridFirst + 2 to be a
    // button; a gap would make Control() throw.
    for (int id = CFitGridWindow::kXGridFirst; id <= CFitGridWindow::kYGridFirst + 2; ++id)
      EXPECT_EQ(Checked(id), id == g.xRadio || id == g.yRadio) << g.x << " " << id;
  }
  const struct {
    int cell, stat;
    int cellButton, statButton;  // 0: none
  } corners[] = {{1, 11, CFitGridWindow::kCellTopLeftRadio, CFitGridWindow::kStatTopLeftRadio},
                 {2, 12, CFitGridWindow::kCellTopRightRadio, CFitGridWindow::kStatTopRightRadio},
                 {3, 13, CFitGridWindow::kCellBottomLeftRadio, CFitGridWindow::kStatBottomLeftRadio},
                 {5, 15, CFitGridWindow::kCellBottomRightRadio, CFitGridWindow::kStatBottomRightRadio},
                 {0, 4, 0, 0},
                 {12, 5, CFitGridWindow::kCellTopRightRadio, CFitGridWindow::kStatBottomRightRadio}};
  for (const auto& c : corners) {
    style_.cellNumPos = c.cell;
    style_.fitStatPos = c.stat;
    window_->ControlsFromSettings();
    for (int id : {CFitGridWindow::kCellTopLeftRadio, CFitGridWindow::kCellTopRightRadio, CFitGridWindow::kCellBottomLeftRadio, CFitGridWindow::kCellBottomRightRadio})
      EXPECT_EQ(Checked(id), id == c.cellButton) << c.cell << " " << id;
    for (int id : {CFitGridWindow::kStatTopLeftRadio, CFitGridWindow::kStatTopRightRadio, CFitGridWindow::kStatBottomLeftRadio, CFitGridWindow::kStatBottomRightRadio})
      EXPECT_EQ(Checked(id), id == c.statButton) << c.stat << " " << id;
  }
  style_.showCellNumPlots = true;
  style_.showCellStatPlots = false;
  style_.fitExpScreenPointSize = -4;
  style_.fitResidScreenPointSize = 3;
  window_->ControlsFromSettings();
  EXPECT_TRUE(Checked(CFitGridWindow::kCellNumberCheck));
  EXPECT_FALSE(Checked(CFitGridWindow::kFitStatCheck));
  EXPECT_EQ(Control<QSpinBox>(CFitGridWindow::kObservedStepSpin).value(), -4);
  EXPECT_EQ(Control<QSpinBox>(CFitGridWindow::kResidualStepSpin).value(), 3);
  EXPECT_EQ(Control<QLabel>(CFitGridWindow::kObservedCaption).text(), "Observed");
  // isHidden() reads the widget's own hide state. isVisible() would also depend on the window
  // being on screen, which this test does not arrange.
  EXPECT_TRUE(Control<QLineEdit>(CFitGridWindow::kEndTimeEdit).isHidden());
  EXPECT_FALSE(Control<QCheckBox>(CFitGridWindow::kCellNumberCheck).isHidden());
  EXPECT_EQ(window_->scalingList()->columnCount(), 11);
  // QSpinBox::setValue() emits valueChanged just as a user's step does, so filling the controls
  // must not be taken for an edit.
  EXPECT_EQ(redraws_, 0);  // showing settings changes none
}

TEST_F(GridWindow, EachControlStoresItsSettingAndRedraws) {
  window_->ControlsFromSettings();
  Control<QRadioButton>(CFitGridWindow::kXGridFirst + 1).click();
  EXPECT_EQ(style_.gridTypeX, 2);
  Control<QRadioButton>(CFitGridWindow::kYGridFirst).click();
  EXPECT_EQ(style_.gridTypeY, 1);
  Control<QRadioButton>(CFitGridWindow::kXGridFirst + 2).click();
  EXPECT_EQ(style_.gridTypeX, 0);
  Control<QCheckBox>(CFitGridWindow::kCellNumberCheck).click();
  EXPECT_TRUE(style_.showCellNumPlots);
  Control<QCheckBox>(CFitGridWindow::kFitStatCheck).click();
  EXPECT_TRUE(style_.showCellStatPlots);
  Control<QRadioButton>(CFitGridWindow::kCellBottomLeftRadio).click();
  EXPECT_EQ(style_.cellNumPos, 3);
  Control<QRadioButton>(CFitGridWindow::kStatBottomRightRadio).click();
  // The two labels store corners differently: the cell number as the bare digit (3 above), the
  // statistic with 10 added (15 here, 11 below).
  EXPECT_EQ(style_.fitStatPos, 15);
  Control<QRadioButton>(CFitGridWindow::kStatTopLeftRadio).click();
  EXPECT_EQ(style_.fitStatPos, 11);
  EXPECT_FALSE(Checked(CFitGridWindow::kStatBottomRightRadio));  // one corner per label
  EXPECT_TRUE(Checked(CFitGridWindow::kCellBottomLeftRadio));    // the other label keeps its own
  // Eight clicks, eight redraws: the radio that loses its check when a neighbour is clicked must
  // not ask for one of its own.
  EXPECT_EQ(redraws_, 8);
}

TEST_F(GridWindow, PointSizesBeyondSixteenAreRefusedWithTheQuestionSound) {
  style_.fitExpScreenPointSize = 16;
  style_.fitResidScreenPointSize = -16;
  window_->ControlsFromSettings();
  // The count covers the whole process, so the test compares against this starting value and not
  // against zero.
  const int sounds = SystemSoundCount(SystemSound::Question);
  Control<QSpinBox>(CFitGridWindow::kObservedStepSpin).stepUp();
  Control<QSpinBox>(CFitGridWindow::kResidualStepSpin).stepDown();
  // Both steps leave the range -16 to 16, to 17 and to -17, and each sounds once.
  EXPECT_EQ(SystemSoundCount(SystemSound::Question), sounds + 2);
  EXPECT_EQ(style_.fitExpScreenPointSize, 16);
  EXPECT_EQ(style_.fitResidScreenPointSize, -16);
  EXPECT_EQ(redraws_, 0);
  // This step also proves that the refusal put the spin box back to 16: had it stayed at 17, one
  // step down would store 16 and not the 15 expected below.
  Control<QSpinBox>(CFitGridWindow::kObservedStepSpin).stepDown();
  Control<QSpinBox>(CFitGridWindow::kResidualStepSpin).stepUp();
  EXPECT_EQ(style_.fitExpScreenPointSize, 15);
  EXPECT_EQ(style_.fitResidScreenPointSize, -15);
  EXPECT_EQ(Control<QSpinBox>(CFitGridWindow::kObservedStepSpin).value(), 15);
  EXPECT_EQ(redraws_, 2);
}

TEST_F(GridWindow, DetailsGrowTheWindowAndUncheckingShrinksItToTheFrame) {
  window_->show();
  testing::Settle();
  // The sizing frame is a child widget whose size is the window's size without details. It is read
  // after Settle() so that pending layout work is done.
  const QSize frame = Control<QWidget>(CFitGridWindow::kSizingFrameBox).size();
  EXPECT_FALSE(window_->detailsShown());
  EXPECT_EQ(window_->size(), frame);
  EXPECT_TRUE(window_->scalingList()->isHidden());
  testing::Screenshot(*window_, "fit_grid_window");

  Control<QCheckBox>(CFitGridWindow::kDetailsCheck).click();
  EXPECT_TRUE(window_->detailsShown());
  EXPECT_GT(window_->height(), frame.height());
  EXPECT_FALSE(window_->scalingList()->isHidden());
  EXPECT_EQ(Control<QLabel>(CFitGridWindow::kHelpNote).text(), CFitGridWindow::kHelpText);
  window_->RunListFill(2, {{6.0f, 7.0f, -0.1f, 1.5f, 4, 0, 12, 3, 1, 300}});
  // An ASSERT, because item() returns null for a row that does not exist and the next lines
  // dereference it.
  ASSERT_EQ(window_->scalingList()->rowCount(), 1);
  EXPECT_EQ(window_->scalingList()->item(0, 0)->text(), " 3");
  EXPECT_EQ(window_->scalingList()->item(0, 4)->text(), "resid");
  testing::Settle();
  testing::Screenshot(*window_, "fit_grid_window_details");

  Control<QCheckBox>(CFitGridWindow::kDetailsCheck).click();
  EXPECT_FALSE(window_->detailsShown());
  // The exact frame size is required, so toggling the details leaves no leftover height behind.
  EXPECT_EQ(window_->size(), frame);
  EXPECT_TRUE(window_->scalingList()->isHidden());
}

TEST_F(GridWindow, KineticLayoutTakesTheCalculatorsRange) {
  kinetic_ = true;
  // These texts become the titles of the grid groups, as the x group's title shows below.
  window_->ScalingTextsSet("For time (x-axis), show", "For conc (y-axis), show");
  window_->ControlsFromSettings();
  // Nothing in this test calls show(), so the window has to be on screen through the calls above
  // alone.
  EXPECT_TRUE(window_->isVisible());
  for (int id :
       {CFitGridWindow::kFromLabel, CFitGridWindow::kToLabel, CFitGridWindow::kSecondsLabel, CFitGridWindow::kStartTimeEdit, CFitGridWindow::kEndTimeEdit, CFitGridWindow::kGoButton, CFitGridWindow::kPointsCaption, CFitGridWindow::kPointsEdit})
    EXPECT_FALSE(Control<QWidget>(id).isHidden()) << id;
  for (int id : {CFitGridWindow::kCellNumberCheck, CFitGridWindow::kFitStatCheck, CFitGridWindow::kCellTopLeftRadio, CFitGridWindow::kCellTopRightRadio, CFitGridWindow::kCellBottomLeftRadio,
                 CFitGridWindow::kCellBottomRightRadio, CFitGridWindow::kStatTopLeftRadio, CFitGridWindow::kStatTopRightRadio, CFitGridWindow::kStatBottomLeftRadio,
                 CFitGridWindow::kStatBottomRightRadio, CFitGridWindow::kResidualCaption, CFitGridWindow::kResidualStepSpin})
    EXPECT_TRUE(Control<QWidget>(id).isHidden()) << id;
  EXPECT_EQ(Control<QLabel>(CFitGridWindow::kObservedCaption).text(), "Set size");
  EXPECT_EQ(Control<QGroupBox>(CFitGridWindow::kXGridGroup).title(), "For time (x-axis), show");
  // The point count comes from the host's reactionRange, which returns 500, while the end time
  // starts empty for the user to fill in.
  EXPECT_EQ(Control<QLineEdit>(CFitGridWindow::kPointsEdit).text(), "500");
  EXPECT_EQ(Control<QLineEdit>(CFitGridWindow::kEndTimeEdit).text(), "");
  EXPECT_TRUE(Control<QLineEdit>(CFitGridWindow::kStartTimeEdit).isReadOnly());
  // lastRange() already holds the calculator's range before anything has been sent with "Go".
  EXPECT_EQ(window_->lastRange().points, 500);
  // One column fewer than the 11 of the other layout, with the species in the first.
  EXPECT_EQ(window_->scalingList()->columnCount(), 10);
  EXPECT_EQ(window_->scalingList()->horizontalHeaderItem(0)->text(), "Species");
  testing::Settle();
  testing::Screenshot(*window_, "fit_grid_window_kinetic");
}

TEST_F(GridWindow, GoSendsAValidRangeAndRefusesTheRest) {
  kinetic_ = true;
  // The run time converts an end time in seconds to percent: the 1800 entered further down becomes
  // 1800 / 3600 = 50 %. An entry with a percent sign is used as it stands.
  window_->RunTimeSet(3600.0);
  window_->ControlsFromSettings();
  QLineEdit& end = Control<QLineEdit>(CFitGridWindow::kEndTimeEdit);
  QLineEdit& points = Control<QLineEdit>(CFitGridWindow::kPointsEdit);
  end.setText("100%");
  Control<QPushButton>(CFitGridWindow::kGoButton).click();
  // ASSERT, since the lines below index posted_.
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0].points, 500);
  EXPECT_EQ(posted_[0].startPercent, 0.0f);
  EXPECT_EQ(posted_[0].endPercent, 100.0f);

  end.setText("101%");
  Control<QPushButton>(CFitGridWindow::kGoButton).click();
  // The end is valid again here, so the 9 points alone cause the second refusal. Each refused "Go"
  // gives one message and posts nothing.
  end.setText("0.01");
  points.setText("9");
  Control<QPushButton>(CFitGridWindow::kGoButton).click();
  EXPECT_EQ(posted_.size(), 1u);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Percent must be between 0 and 100",
                                                  "Number of points must be between 10 and 10,000"}));
  EXPECT_EQ(answerer_.messages().back().icon, PromptIcon::Error);
  EXPECT_EQ(window_->lastRange().endPercent, 100.0f);  // the last range sent stays

  // Enter in a range edit is "Go"; on a radio button it does nothing.
  end.setText("1800");
  // The upper limit itself is accepted.
  points.setText("10000");
  end.setFocus();
  // A widget gets the keyboard focus only in an active window; until then Qt just remembers the
  // setFocus() request.
  window_->activateWindow();
  testing::KeyClick(&end, Qt::Key_Return);
  ASSERT_EQ(posted_.size(), 2u);
  EXPECT_EQ(posted_[1].endPercent, 50.0f);
  Control<QRadioButton>(CFitGridWindow::kXGridFirst).setFocus();
  testing::KeyClick(&Control<QRadioButton>(CFitGridWindow::kXGridFirst), Qt::Key_Return);
  EXPECT_TRUE(window_->isVisible());
  // The edits still hold the valid 1800 and 10000, so a Return that reached "Go" would show up as
  // a third posted range.
  EXPECT_EQ(posted_.size(), 2u);
  EXPECT_EQ(answerer_.messages().size(), 2u);
}

}  // namespace
}  // namespace brunvel
