// The control screen's settings dialogs reached from the screen: the
// extinction grid from "Ext coeff by cell" on its row, and the synthetic
// boundary of a data set, refused for a scan the run does not have.
#include "ui/control/fit_params_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "models/model_file.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/grid_ctrl.h"
#include "ui/developer/mfc_grid_ctrl.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/synthetic_boundary_dlg.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

using namespace testing;

// Drives two settings dialogs through a screen opened on a two-component model and checks what
// they leave in the screen's control record and boxes. Each test first fills that record, then
// queues a WhenShown action, then triggers the dialog. The queued action does the typing and
// presses OK while the triggering call is still running, so the checks can follow directly. The
// constant is the zero-based place of "Ext coeff" in the model's velocity rows, and the first test
// asserts that the record agrees.
constexpr int kExtinctionRow = 2;

// A + B = AB with components A and B; velocity rows M, s and e.
ModelRecord TwoComponentModel() {
  ModelRecord model = AssociationModelRecord("Pair");
  // Order matters here: the third entry gives the extinction row index 2, so moving an entry means
  // changing kExtinctionRow too.
  VelocityRowsSet(model, {{4, "Molar mass"}, {30, "s"}, {6, "Ext coeff"}});
  return model;
}

class FitParamsDlgDialogsTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    // The model must be on disk before the screen opens, because ScreenOpen asks for it by name.
    ModelsWrite({TwoComponentModel()});
    screen_ = ScreenOpen("Pair");
  }

};

TEST_F(FitParamsDlgDialogsTest, ExtCoeffByCellSitsOnItsRowAndStoresTheGrid) {
  ControlFileRecord& c = screen_->Record();
  ASSERT_EQ(c.extCoeffPar, kExtinctionRow);
  c.numDataSets = 2;
  screen_->ShowControlData();
  Settle();
  auto* button = Child<QPushButton>(*screen_, CFitParamsDlg::kExtByCellButton);
  auto* label = Child<QLabel>(*screen_, CFitParamsDlg::kParamLabelFirst + kExtinctionRow);
  ASSERT_TRUE(button->isVisible());
  EXPECT_EQ(button->text(), "Ext coeff by cell");
  // geometry() is relative to the parent widget, so these bounds mean something only while button
  // and label share a parent.
  EXPECT_GE(button->geometry().top(), label->geometry().top());
  EXPECT_LE(button->geometry().bottom(), label->geometry().bottom());
  Screenshot(*screen_, "fit_params_dlg_ext_coeff_by_cell");

  // Queued before the click, since the grid opens and closes within it. Column 2 belongs to
  // species index 1.
  WhenShown<MFCGridCtrl>([](MFCGridCtrl& grid) {
    for (int r = 1; r <= 3; ++r) grid.grid().SetCellText(r, 2, "0.5");
    Child<QPushButton>(grid, MFCGridCtrl::kOkButton)->click();
  });
  button->click();
  // With 0.5 in all three rows, the value is held once for the species and the per-cell entry
  // stays NO_VALUE.
  EXPECT_EQ(c.molPar[kExtinctionRow][1], 0.5);
  EXPECT_EQ(c.molParCell[1][1], NO_VALUE);
  // Box ids run seven to a row, so row 2, species 1 is 7 * 2 + 1 = 15 past the first.
  EXPECT_EQ(Child<QLineEdit>(*screen_, CFitParamsDlg::kMolParEditFirst + 7 * kExtinctionRow + 1)->text(), "0.5");
}

TEST_F(FitParamsDlgDialogsTest, SyntheticBoundaryOfADataSetMarksItsLoadingBoxes) {
  ControlFileRecord& c = screen_->Record();
  c.numDataSets = 2;
  auto run = std::make_shared<CellScanData2>();
  // Scan numbers differ from their positions on purpose: scan 3 is at index 0 and scan 4 at index
  // 1.
  for (int number : {3, 4}) run->ScanAppend().params.scanNum = number;
  c.cellRun[1] = run;
  // -1 means that the data set has no synthetic boundary.
  c.syntheticBoundary[1] = -1;
  // Loading boxes have four ids per data set, so index 1 starts at offset 4.
  const auto box = [this](int col) {
    return Child<QLineEdit>(*screen_->AnalysisPage(), kRowLoadConcEdit + 4 * 1 + col);
  };

  WhenShown<CSyntheticBoundaryDlg>([](CSyntheticBoundaryDlg& dialog) {
    Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSyntheticBoundaryCheck)->click();
    Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kScanEdit)->setText("8");
    ClickOk(dialog);
  });
  screen_->SyntheticBoundaryEdit(1);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, "Scan 8 is not part of the scans for this cell");
  // A refused scan leaves the record untouched, so the next dialog starts unticked and one click
  // ticks it again.
  EXPECT_EQ(c.syntheticBoundary[1], -1);

  WhenShown<CSyntheticBoundaryDlg>([](CSyntheticBoundaryDlg& dialog) {
    Screenshot(dialog, "synthetic_boundary_dlg_from_screen");
    Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSyntheticBoundaryCheck)->click();
    Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kScanEdit)->setText("4");
    ClickOk(dialog);
  });
  screen_->SyntheticBoundaryEdit(1);
  // The record keeps the scan's index within the run, not its number: scan 4 is stored as 1.
  EXPECT_EQ(c.syntheticBoundary[1], 1);
  EXPECT_EQ(box(0)->text(), "Synth bndry");
  EXPECT_TRUE(box(0)->isReadOnly());

  WhenShown<CSyntheticBoundaryDlg>([](CSyntheticBoundaryDlg& dialog) {
    Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSyntheticBoundaryCheck)->click();  // off
    ClickOk(dialog);
  });
  screen_->SyntheticBoundaryEdit(1);
  EXPECT_EQ(c.syntheticBoundary[1], -1);
  EXPECT_EQ(box(0)->text(), "");
  EXPECT_FALSE(box(0)->isReadOnly());
}

}  // namespace
}  // namespace brunvel
