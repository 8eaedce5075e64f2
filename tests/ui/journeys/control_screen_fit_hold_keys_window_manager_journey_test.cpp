// Under a real window manager a user who works from the keyboard walks the
// control screen by Tab as it reads, top to bottom: the file row, the
// molecular parameters, the settings below them, the page, then the buttons at
// the foot. The user sets a starting value and switches it between fitted and
// held constant without the mouse: the context-menu key on the box with the
// focus does what a right click does, Shift+F10 too, and the box shows each
// change as it shows a click's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/control/analysis_rows.h"
#include "screens/control/control_screen_view.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_keyboard.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

// How the box shows its value: the colours of its back and its text, and its
// font (fitted and held values differ in their backs).
std::string Shown(const QLineEdit& box) {
  return box.palette().color(QPalette::Base).name().toStdString() + " " +
         box.palette().color(QPalette::Text).name().toStdString() + " " + box.font().toString().toStdString();
}

class ControlScreenFitHoldKeysWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(ControlScreenFitHoldKeysWindowManagerJourney, JourneyTheContextMenuKeyAndShiftF10SwitchFitAndHold) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const bool ran = ControlScreenJourney(*App().mainWindow(), "f", [&](CFitParamsDlg& screen) {
    ModelChoose(screen, "Ideal");
    auto& mass = *Child<QLineEdit>(screen, MolecularBox(0));
    UserTabTo(screen, mass);
    ASSERT_FALSE(HasFatalFailure());
    UserKeysServed(screen, "ctrl+a");
    UserType(screen, "18000");
    ASSERT_TRUE(SettleUntil([&] { return mass.text() == "18000"; }));
    const std::string before = Shown(mass);

    UserKeysServed(screen, "Menu");
    EXPECT_TRUE(SettleUntil([&] { return Shown(mass) != before; }))
        << "the context-menu key switched the mass between fitted and held: " << Shown(mass);
    const std::string switched = Shown(mass);
    EXPECT_TRUE(FocusIn(mass)) << "the focus stays on the box";

    UserKeysServed(screen, "shift+F10");
    EXPECT_TRUE(SettleUntil([&] { return Shown(mass) == before; }))
        << "Shift+F10 switched it back: " << Shown(mass) << " (was " << before << ", then " << switched << ")";
    EXPECT_EQ(mass.text(), "18000") << "the keys typed nothing into the box";
  });
  EXPECT_TRUE(ran);
}

TEST_F(ControlScreenFitHoldKeysWindowManagerJourney, JourneyTabWalksTheScreenFromTopToFoot) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const bool ran = ControlScreenJourney(*App().mainWindow(), "f", [&](CFitParamsDlg& screen) {
    ModelChoose(screen, "Ideal");
    auto& model = *Child<QWidget>(screen, kModelCombo);
    UserTabTo(screen, model);
    ASSERT_FALSE(HasFatalFailure());
    // The controls the focus meets, by their ids, from the Model list to Cancel.
    std::vector<int> met;
    for (int press = 0; press < 300; ++press) {
      UserKeysServed(screen, "Tab");
      const QWidget* focus = QApplication::focusWidget();
      const int id = focus != nullptr ? focus->objectName().toInt() : -1;
      met.push_back(id);
      if (id == CFitParamsDlg::kCancelButton) break;
    }
    const auto at = [&](int id) {
      return static_cast<long>(std::find(met.begin(), met.end(), id) - met.begin());
    };
    ASSERT_LT(at(CFitParamsDlg::kCancelButton), static_cast<long>(met.size())) << "Tab reached Cancel";
    const int pageField = kRowDescriptionEdit;  // the analysis page's first data row
    EXPECT_LT(at(CFitParamsDlg::kControlFileNameEdit), at(MolecularBox(0)));
    EXPECT_LT(at(MolecularBox(0)), at(CFitParamsDlg::kAnalyzeRadio))
        << "the molecular parameters, above, before the settings below them";
    EXPECT_LT(at(CFitParamsDlg::kAnalyzeRadio), at(pageField));
    EXPECT_LT(at(pageField), at(CFitParamsDlg::kAdvancedButton)) << "the page before the buttons at the foot";
    EXPECT_LT(at(CFitParamsDlg::kAdvancedButton), at(CFitParamsDlg::kOkButton));
  });
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace brunvel
