// The smaller dialogs of the control screen, each opened as a user opens it,
// fit the screen they open on: the frame inside the available area, OK and
// Cancel whole in sight, nothing to scroll sideways to and every text field's
// text whole. CTest runs these on a 1920x1080 screen, a 1366x768 laptop
// screen and at twice the scale; the screenshots carry the screen's name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_fit_checks.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/controls/report_text_window.h"
#include "ui/control/advanced_parameters.h"
#include "ui/control/base_adj_dlg.h"
#include "ui/control/clav_params.h"
#include "ui/fit/fcalculator_dlg.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/fit/fit_fstat_window.h"
#include "ui/fit/fit_resid_window.h"
#include "ui/control/limits_dlg.h"
#include "ui/control/synthetic_boundary_dlg.h"
#include "ui/control/weight_dlg.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/models/model_editor_species.h"
#include "ui/models/model_editor_stoich.h"

namespace brunvel {
namespace {

using namespace testing;

// NO_VALUE written out, as a field holding it unchecked shows it.
const QString kMissingValueShown = QStringLiteral("-9.87654e-35");

// The first molar parameter box: the molar mass of the first species.
constexpr int kFirstMolarParameterBox = 1312;

// Chooses a command of the next popup menu as soon as it is open, as Enter
// on the highlighted entry does.
void WhenMenuShownChoose(int command) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, command] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    QAction* action = menu->findChild<QAction*>(QString::number(command));
    if (action == nullptr) {
      menu->close();
      return;
    }
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  timer->start(10);
}

class WorkflowWindowsFitControlDialogsTest : public ControlScreenFixture {
 public:
  // Chooses the command in the cell menu of data set 2's row.
  void CellMenuChoose(int command) {
    WhenMenuShownChoose(command);
    QComboBox* box = screen_->AnalysisPage()->FileCombo(1);
    QTest::mousePress(box, Qt::RightButton, {}, box->rect().center());
    Settle();
  }

 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({AssociationModelRecord("Pair")});
    screen_ = ScreenOpen("Pair");
    // Data sets 1 and 2 with files, data set 2's run of scans 3 and 4: its
    // row's cell menu opens the weights and the synthetic boundary.
    ControlFileRecord& c = screen_->Record();
    c.numDataSets = 2;
    for (size_t d = 0; d < 2; ++d) {
      c.cellFile[d].directory = dir_.path().string();
      c.cellFile[d].baseName = "run" + std::to_string(d + 1);
      c.cellFile[d].extension = "abr";
    }
    auto run = std::make_shared<CellScanData2>();
    for (int number : {3, 4}) run->ScanAppend().params.scanNum = number;
    c.cellRun[1] = run;
    c.syntheticBoundary[1] = -1;
  }
};

// How a user opens one dialog, from the screen shown.
struct DialogWay {
  std::string name;
  const QMetaObject* type;
  std::function<void(WorkflowWindowsFitControlDialogsTest&, CFitParamsDlg&)> open;
};

TEST_F(WorkflowWindowsFitControlDialogsTest, TheScreensDialogsFit) {
  const DialogWay ways[] = {
      {"parameter_limits", &CLimitsDlg::staticMetaObject,
       [](auto&, CFitParamsDlg& screen) {
         auto* box = Child<QLineEdit>(screen, kFirstMolarParameterBox);
         QTest::mousePress(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
         QTest::mouseRelease(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
       }},
      {"weights", &CWeightDlg::staticMetaObject,
       [](auto& test, auto&) { test.CellMenuChoose(CFitAnalyzeDialog::kWeights); }},
      {"synthetic_boundary", &CSyntheticBoundaryDlg::staticMetaObject,
       [](auto& test, auto&) { test.CellMenuChoose(CFitAnalyzeDialog::kSyntheticBoundary); }},
      {"base_adjustment", &BaseAdjDlg::staticMetaObject,
       [](auto&, CFitParamsDlg& screen) {
         WhenShown<CAdvancedParameters>([](CAdvancedParameters& sheet) {
           sheet.SetActivePage(1);
           Child<QPushButton>(*sheet.claverie, CClavParams::kBaseConcButton)->click();
           ClickCancel(sheet);
         });
         Child<QPushButton>(screen, CFitParamsDlg::kAdvancedButton)->click();
       }},
      // The F-statistics and residual windows a fit started here shows.
      {"f_calculator", &FCalculatorDlg::staticMetaObject,
       [](auto&, CFitParamsDlg& screen) {
         CFitFStatWindow statistics(&screen);
         statistics.show();
         Child<QPushButton>(statistics, CFitFStatWindow::kCalculatorButton)->click();
       }},
      {"residual_limits", &CFitResidualLimits::staticMetaObject,
       [](auto&, CFitParamsDlg& screen) {
         CFitResidWindow residuals(&screen);
         residuals.show();
         Child<QCheckBox>(residuals, CFitResidWindow::kAbsoluteCheck)->click();
       }},
  };
  for (const DialogWay& way : ways) {
    bool shown = false;
    detail::WhenModalShown(*way.type, [&](QWidget& dialog) {
      shown = true;
      ExpectFits(dialog, way.name, EndButtons(dialog));
      for (const std::string& cut : FieldsWithTextCut(dialog)) ADD_FAILURE() << way.name << ": " << cut;
      // A value not set shows as an empty field, never as the number that marks it.
      for (const QLineEdit* field : dialog.findChildren<QLineEdit*>())
        EXPECT_FALSE(field->text().contains(kMissingValueShown))
            << way.name << ": field " << field->objectName().toStdString();
      static_cast<QDialog&>(dialog).reject();
    });
    way.open(*this, *screen_);
    Settle();
    EXPECT_TRUE(shown) << way.name;
    WhenShownDropPending();
  }
}

// The reactions page's details of a kinetic model with an intermediate: two
// pathways from A and B to C, one through D.
TEST_F(WorkflowWindowsFitControlDialogsTest, TheModelEditorsDetailsFit) {
  Child<QPushButton>(*screen_, CFitParamsDlg::kModelEditorButton)->click();
  Settle();
  auto* editor = screen_->findChild<CModelEditorNewDlg*>();
  ASSERT_NE(editor, nullptr);
  QTabWidget* tabs = editor->Tabs();
  const auto page = [tabs](int index) -> QWidget& {
    tabs->setCurrentIndex(index);
    return *tabs->widget(index);
  };
  constexpr int kSpecies = 1, kReactions = 3;
  const auto type = [&](int column, int row, const char* text) {
    auto* cell = Child<QLineEdit>(page(kReactions), CModelEditorStoich::kCellFirst + 10 * column + row);
    cell->selectAll();
    cell->del();
    QTest::keyClicks(cell, text);
  };
  Child<QSpinBox>(page(kSpecies), CModelEditorSpecies::kSpeciesCountSpin)->setValue(4);
  Child<QSpinBox>(page(kReactions), CModelEditorStoich::kReactionCountSpin)->setValue(3);
  type(0, 1, "-1");
  type(3, 1, "1");
  type(3, 2, "-1");
  type(1, 2, "-1");
  type(2, 2, "1");
  Child<QCheckBox>(page(kReactions), CModelEditorStoich::kKineticCheck)->click();
  Child<QRadioButton>(page(kSpecies), CModelEditorSpecies::kRoleFirst + 3 * 3 + 1)->click();
  Child<QPushButton>(page(kReactions), CModelEditorStoich::kShowDetailsButton)->click();
  RichEditWindow* details = editor->ReactionsPage()->DetailsWindow();
  ASSERT_NE(details, nullptr);
  ASSERT_TRUE(details->isVisible());
  ExpectFits(*details, "model_editor_details", {});
  editor->close();
}

}  // namespace
}  // namespace brunvel
