// The limits dialog: what it shows, the F-statistics switch with its default
// level, the caller's reading of empty limits, and where it opens.
#include "ui/control/limits_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "core/data/values/core_capacities.h"
#include "tests/support/gui/window_test_kit.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

using testing::Child;

// Opens the limits dialog with texts and anchors set by the caller and looks at it from a handler
// that runs while exec is blocking. The handler takes a snapshot of the widgets, edits them and
// presses OK or Cancel; the checks on the snapshot and on the dialog's text members follow once
// exec has returned. A snapshot is needed because the widgets change during the handler.
struct Seen {
  QString caption, minimum, maximum, confidence;
  bool checked = false, confidenceEnabled = false;
  QPoint corner;
};

Seen SeenIn(CLimitsDlg& dialog) {
  return {Child<QLabel>(dialog, CLimitsDlg::kCaption)->text(),
          Child<QLineEdit>(dialog, CLimitsDlg::kMinimumEdit)->text(),
          Child<QLineEdit>(dialog, CLimitsDlg::kMaximumEdit)->text(),
          Child<QLineEdit>(dialog, CLimitsDlg::kConfidenceEdit)->text(),
          Child<QCheckBox>(dialog, CLimitsDlg::kFStatisticsCheck)->isChecked(),
          Child<QLineEdit>(dialog, CLimitsDlg::kConfidenceEdit)->isEnabled(),
          dialog.frameGeometry().topLeft()};
}

TEST(LimitsDlgTest, ShowsTheCallersTextsAndReturnsWhatTheUserLeft) {
  CLimitsDlg dialog;
  dialog.captionText = "Meniscus in cell 2";
  dialog.minimumText = "5.85";
  dialog.maximumText = "5.95";
  dialog.fStatistics = true;
  dialog.confidenceText = "0.9";
  dialog.defaultConfidenceLevel = 0.95;
  Seen seen;
  // The handler must be armed before exec, which does not return until something closes the
  // dialog. The snapshot comes before the edit, so it still holds 5.95 while the caller's text
  // ends up as 6.
  testing::WhenShown(dialog, [&] {
    seen = SeenIn(dialog);
    testing::Screenshot(dialog, "limits_dlg");
    Child<QLineEdit>(dialog, CLimitsDlg::kMaximumEdit)->setText("6");
    testing::ClickOk(dialog);
  });
  ASSERT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(seen.caption, "Meniscus in cell 2");
  EXPECT_EQ(seen.minimum, "5.85");
  EXPECT_EQ(seen.maximum, "5.95");
  EXPECT_TRUE(seen.checked);
  EXPECT_TRUE(seen.confidenceEnabled);
  EXPECT_EQ(seen.confidence, "0.9") << "a level of its own, not the default";
  EXPECT_EQ(dialog.maximumText, "6");
  EXPECT_EQ(dialog.confidenceText, "0.9");
}

TEST(LimitsDlgTest, CheckEnablesTheLevelAndAnEmptyLevelShowsTheDefault) {
  CLimitsDlg dialog;
  dialog.defaultConfidenceLevel = 0.95;
  Seen opened, unchecked, emptiedAndChecked;
  testing::WhenShown(dialog, [&] {
    opened = SeenIn(dialog);
    auto* check = Child<QCheckBox>(dialog, CLimitsDlg::kFStatisticsCheck);
    // The check starts off, so two clicks turn it on and off again, and the level box must end up
    // disabled. The third click, after the level has been emptied, is the one that has to bring
    // back the default 0.95.
    check->click();
    check->click();
    unchecked = SeenIn(dialog);
    Child<QLineEdit>(dialog, CLimitsDlg::kConfidenceEdit)->clear();
    check->click();
    emptiedAndChecked = SeenIn(dialog);
    testing::ClickCancel(dialog);
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_FALSE(opened.checked);
  EXPECT_FALSE(opened.confidenceEnabled);
  EXPECT_EQ(opened.confidence, "0.95") << "the default level shows while the level text is empty";
  EXPECT_FALSE(unchecked.confidenceEnabled);
  EXPECT_TRUE(emptiedAndChecked.checked);
  EXPECT_TRUE(emptiedAndChecked.confidenceEnabled);
  EXPECT_EQ(emptiedAndChecked.confidence, "0.95");
}

// The dialog hands back plain texts and the caller turns them into numbers. Starting from 1 and 2
// proves that emptying a box replaces the old text, since TextToDouble would otherwise give those
// numbers and not NO_VALUE.
TEST(LimitsDlgTest, EmptyLimitsReachTheCallerAsNoValue) {
  CLimitsDlg dialog;
  dialog.minimumText = "1";
  dialog.maximumText = "2";
  testing::WhenShown(dialog, [&] {
    Child<QLineEdit>(dialog, CLimitsDlg::kMinimumEdit)->clear();
    Child<QLineEdit>(dialog, CLimitsDlg::kMaximumEdit)->clear();
    testing::ClickOk(dialog);
  });
  ASSERT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(TextToDouble(dialog.minimumText), NO_VALUE);
  EXPECT_EQ(TextToDouble(dialog.maximumText), NO_VALUE);
}

TEST(LimitsDlgTest, OpensWithItsRightEdgeAtAnAnchorNearTheScreensRightEdge) {
  // The parent widget stands in for the screen. Anchors are taken from its actual frame and not
  // from the geometry asked for, as a window system may place it elsewhere.
  QWidget screen;
  screen.setGeometry(100, 100, 800, 600);
  screen.show();
  const QRect frame = screen.frameGeometry();
  // A case gives the two anchors and the expected outcome: shiftedLeft when the dialog's right
  // edge should meet the anchor, atSecond when the second anchor should be used. In the second
  // case the anchor is 10 pixels from the frame's right side, too little for the dialog to open to
  // the right.
  struct Case {
    const char* what;
    QPoint first, second;
    bool shiftedLeft, atSecond;
  } cases[] = {
      {"room below and right", frame.topLeft() + QPoint(100, 100), frame.topLeft() + QPoint(100, 80), false, false},
      {"near the right edge", QPoint(frame.right() - 10, frame.top() + 100), QPoint(frame.right() - 10, frame.top() + 80),
       true, false},
  };
  for (const Case& c : cases) {
    CLimitsDlg dialog(&screen);
    dialog.firstAnchor = c.first;
    dialog.secondAnchor = c.second;
    QRect placed;
    // The frame is read while the dialog is open, and Cancel then lets exec return so that the
    // next case can run.
    testing::WhenShown(dialog, [&] {
      placed = dialog.frameGeometry();
      testing::ClickCancel(dialog);
    });
    dialog.exec();
    const QPoint anchor = c.atSecond ? c.second : c.first;
    EXPECT_EQ(placed.top(), anchor.y()) << c.what;
    // QRect::right() is left + width - 1, the last pixel inside the rectangle. A dialog from 300
    // to 499 therefore ends at an anchor of 500, which is why 1 is added.
    if (c.shiftedLeft)
      EXPECT_EQ(placed.right() + 1, anchor.x()) << c.what;
    else
      EXPECT_EQ(placed.left(), anchor.x()) << c.what;
  }
}

}  // namespace
}  // namespace brunvel
