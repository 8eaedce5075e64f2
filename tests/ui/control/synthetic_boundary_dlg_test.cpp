// The synthetic-boundary dialog offscreen: the check box names the action,
// what is enabled for each source and data set, held and fitted ratios by
// right click, and what OK reads back.
#include "ui/control/synthetic_boundary_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "screens/control/parameter_colours.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/grid_ctrl.h"
#include "ui/control/limits_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

// Opens CSyntheticBoundaryDlg on a prepared SyntheticBoundaryChoice, works its widgets through
// their control ids and checks the public choice member. Tests start from the same three
// components and alter fields before the dialog is constructed, since the constructor reads them.
// Clicks on the source buttons and on a ratio's row show in choice at once, whereas the scan
// number, the path and the grid text are checked after accept(). Tests that send mouse clicks to
// the grid show the dialog and settle first, so that the item rectangles they aim at are laid out.
SyntheticBoundaryChoice ThreeComponents() {
  SyntheticBoundaryChoice choice;
  choice.components = 3;
  choice.sbOn = true;
  choice.fromScan = true;
  choice.scanNumber = 7;
  choice.scanText = "7";
  choice.ratio = {1.0, 0.5, 0.25};
  choice.ratioHeld = {true, false, true};
  choice.ratioFromFit[2] = true;
  choice.rowLabel = {"A/A", "B/A", "C/A"};
  return choice;
}

// The expected background comes from ParameterBoxColours with only the middle argument varying, so
// a change of palette does not break the grid checks.
QColor HeldColour(bool held) { return QColorOf(ParameterBoxColours(false, held, false).background); }

TEST(SyntheticBoundaryDlgTest, FirstDataSetEditsTheRatiosOfAScan) {
  SyntheticBoundaryChoice choice = ThreeComponents();
  // With firstCell set, the check box for shared ratios and the grid are both open; the next test
  // leaves it unset and finds both disabled.
  choice.firstCell = true;
  CSyntheticBoundaryDlg dialog(choice);
  dialog.show();
  Settle();
  Screenshot(dialog, "synthetic_boundary_dlg");
  EXPECT_EQ(Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSyntheticBoundaryCheck)->text(), "Fit this cell with synthetic boundary");
  EXPECT_TRUE(Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSyntheticBoundaryCheck)->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSameForAllCheck)->isEnabled());
  EXPECT_TRUE(Child<QRadioButton>(dialog, CSyntheticBoundaryDlg::kFromScanRadio)->isChecked());
  EXPECT_EQ(Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kScanEdit)->text(), "7");
  EXPECT_TRUE(Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kScanEdit)->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kPathEdit)->isEnabled());

  CGridCtrl* grid = dialog.RatioGrid();
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_TRUE(grid->isEnabled());
  EXPECT_EQ(grid->CellText(1, 0), "B/A");
  // A whole ratio keeps one decimal, "1.0", while 0.25 appears without padding.
  EXPECT_EQ(grid->CellText(0, 1), "1.0");
  EXPECT_EQ(grid->CellText(2, 1), "0.25");
  // Component 3 is both held and from a fit. The fit shows in the text colour and the hold in the
  // background, so the two marks can appear together.
  EXPECT_EQ(grid->item(2, 1)->foreground().color(), QColor(Qt::red)) << "a best-fit ratio is red";
  EXPECT_EQ(grid->CellColour(1, 1), HeldColour(false));

  // A right click on a ratio's row toggles its held state; component 1 stays held.
  MouseClick(grid->viewport(), grid->visualItemRect(grid->item(1, 0)).center(), Qt::RightButton);
  // The click before this one fell on the label column, so the whole row counts and not just the
  // ratio cell. This one falls on the value of component 1 and must be ignored.
  MouseClick(grid->viewport(), grid->visualItemRect(grid->item(0, 1)).center(), Qt::RightButton);
  // Row 1 went from false to true without OK. Row 0 was already true, so a toggle there would have
  // made it false.
  EXPECT_TRUE(dialog.choice.ratioHeld[1]);
  EXPECT_TRUE(dialog.choice.ratioHeld[0]);
  EXPECT_EQ(grid->CellColour(1, 1), HeldColour(true));

  grid->SetCellText(1, 1, "0.75");
  Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kScanEdit)->setText("9");
  // The flag is the inverse of the box: unchecking "same for all" reads back as perCell true.
  Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSameForAllCheck)->setChecked(false);
  dialog.accept();
  EXPECT_EQ(dialog.choice.scanNumber, 9);
  EXPECT_TRUE(dialog.choice.perCell);
  // The untouched ratios pass through the grid's text as well. 1.0, 0.75 and 0.25 are exact in
  // binary, so comparing for equality is sound.
  EXPECT_EQ(dialog.choice.ratio[0], 1.0);
  EXPECT_EQ(dialog.choice.ratio[1], 0.75);
  EXPECT_EQ(dialog.choice.ratio[2], 0.25);
}

TEST(SyntheticBoundaryDlgTest, ALaterDataSetWithSharedRatiosCannotEditThem) {
  SyntheticBoundaryChoice choice = ThreeComponents();
  // firstCell keeps its default here, and the choice still shares its ratios: the box is checked
  // but locked.
  choice.cell = 2;
  CSyntheticBoundaryDlg dialog(choice);
  EXPECT_FALSE(Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSameForAllCheck)->isEnabled());
  EXPECT_TRUE(Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSameForAllCheck)->isChecked());
  EXPECT_FALSE(dialog.RatioGrid()->isEnabled());
}

TEST(SyntheticBoundaryDlgTest, SourcesExcludeOneAnotherAndAConcentrationFileTakesNoRatios) {
  SyntheticBoundaryChoice choice = ThreeComponents();
  choice.firstCell = true;
  CSyntheticBoundaryDlg dialog(choice);
  // click() emits the clicked signal as a user's click would; setChecked() emits only toggled.
  Child<QRadioButton>(dialog, CSyntheticBoundaryDlg::kConcentrationFileRadio)->click();
  EXPECT_FALSE(Child<QRadioButton>(dialog, CSyntheticBoundaryDlg::kFromScanRadio)->isChecked());
  // The source is stored on the click itself, before any accept().
  EXPECT_TRUE(dialog.choice.fromConcFile);
  EXPECT_FALSE(Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kScanEdit)->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kPathEdit)->isEnabled());
  EXPECT_FALSE(dialog.RatioGrid()->isEnabled());
  EXPECT_FALSE(Child<QLabel>(dialog, CSyntheticBoundaryDlg::kGridLabel)->isEnabled());

  Child<QRadioButton>(dialog, CSyntheticBoundaryDlg::kScanFileRadio)->click();
  EXPECT_FALSE(Child<QRadioButton>(dialog, CSyntheticBoundaryDlg::kConcentrationFileRadio)->isChecked());
  // Moving from the concentration file to a scan file brings the ratios back into use, so the grid
  // opens again.
  EXPECT_TRUE(dialog.RatioGrid()->isEnabled());

  Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSyntheticBoundaryCheck)->click();  // off
  for (int id : {CSyntheticBoundaryDlg::kFromScanRadio, CSyntheticBoundaryDlg::kConcentrationFileRadio, CSyntheticBoundaryDlg::kScanFileRadio})
    EXPECT_FALSE(Child<QRadioButton>(dialog, id)->isEnabled()) << id;
  EXPECT_FALSE(dialog.RatioGrid()->isEnabled());
  Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSyntheticBoundaryCheck)->click();  // on again: a fit starts from a scan
  // The scan file chosen before switching off is not restored; the source returns to the scan.
  EXPECT_TRUE(Child<QRadioButton>(dialog, CSyntheticBoundaryDlg::kFromScanRadio)->isChecked());
  EXPECT_TRUE(dialog.choice.fromScan);
}

TEST(SyntheticBoundaryDlgTest, ASimulationStartsFromFilesAndFitsNoRatio) {
  SyntheticBoundaryChoice choice = ThreeComponents();
  choice.simulation = true;
  choice.firstCell = true;
  choice.sbOn = false;
  choice.fromScan = false;
  // With each ratio held from the start, a toggle would be seen as a change to false.
  choice.ratioHeld = {true, true, true};
  CSyntheticBoundaryDlg dialog(choice);
  dialog.show();
  Settle();
  Screenshot(dialog, "synthetic_boundary_dlg_simulation");
  EXPECT_EQ(Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSyntheticBoundaryCheck)->text(), "Simulate with synthetic boundary");
  Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSyntheticBoundaryCheck)->click();
  EXPECT_FALSE(Child<QRadioButton>(dialog, CSyntheticBoundaryDlg::kFromScanRadio)->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kScanEdit)->isEnabled());
  // The path box opens as soon as the action is switched on, before either file button has been
  // clicked.
  EXPECT_TRUE(Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kPathEdit)->isEnabled());
  Child<QRadioButton>(dialog, CSyntheticBoundaryDlg::kScanFileRadio)->click();
  CGridCtrl* grid = dialog.RatioGrid();
  // Fatal on purpose: a disabled grid would get no mouse events, and the held check below would
  // then pass without testing anything.
  ASSERT_TRUE(grid->isEnabled());
  MouseClick(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center(), Qt::RightButton);
  EXPECT_TRUE(dialog.choice.ratioHeld[1]) << "nothing is fitted in a simulation";
  Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kPathEdit)->setText("/data/scan.ip1");
  dialog.accept();
  EXPECT_TRUE(dialog.choice.fromScanFile);
  EXPECT_EQ(dialog.choice.initPath, "/data/scan.ip1");
}

TEST(SyntheticBoundaryDlgTest, ShiftClickOnARatioEditsItsLimits) {
  SyntheticBoundaryChoice choice = ThreeComponents();
  choice.firstCell = true;
  choice.cell = 0;
  choice.ratioLo[1] = 0.1;
  choice.ratioHi[1] = 10.0;
  CSyntheticBoundaryDlg dialog(choice);
  dialog.show();
  Settle();
  QString caption;
  // The handler is set up before the click that opens the limits dialog, because the checks after
  // that click expect it to have run already, with no settling in between.
  WhenShown<CLimitsDlg>([&caption](CLimitsDlg& limits) {
    caption = Child<QLabel>(limits, CLimitsDlg::kCaption)->text();
    EXPECT_EQ(Child<QLineEdit>(limits, CLimitsDlg::kMinimumEdit)->text(), "0.1");
    Child<QLineEdit>(limits, CLimitsDlg::kMaximumEdit)->setText("5");
    ClickOk(limits);
  });
  CGridCtrl* grid = dialog.RatioGrid();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    grid->visualItemRect(grid->item(1, 1)).center());
  // The data set index counts from 0 and the caption from 1, so cell 0 reads "cell 1".
  EXPECT_EQ(caption, "B/A in cell 1");
  EXPECT_EQ(dialog.choice.ratioHi[1], 5.0);
  // The minimum was not edited, yet 0.1 must come back exactly, even if it travels through the
  // text "0.1".
  EXPECT_EQ(dialog.choice.ratioLo[1], 0.1);
}

TEST(SyntheticBoundaryDlgTest, OneComponentHasNoGridAndNoRatio) {
  SyntheticBoundaryChoice choice = ThreeComponents();
  // Only the count changes; the arrays still describe three components. OK therefore has to
  // replace the 1.0 in ratio[0] with NO_VALUE, not leave it.
  choice.components = 1;
  CSyntheticBoundaryDlg dialog(choice);
  EXPECT_EQ(dialog.RatioGrid()->rowCount(), 0);
  dialog.accept();
  EXPECT_EQ(dialog.choice.ratio[0], NO_VALUE);
}

}  // namespace
}  // namespace brunvel
