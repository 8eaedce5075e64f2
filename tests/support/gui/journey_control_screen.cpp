// What journeys type on the fitting control screen before a calculation.
#include "tests/support/gui/journey_control_screen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "screens/control/analysis_rows.h"
#include "screens/control/control_screen_view.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_system_user.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_kinetics_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_params_pages.h"

namespace brunvel::testing {

// Drives the fitting control screen for calculation journeys. ControlScreenJourney registers its
// handler before sending the key and reads journeyDone as soon as UserKeys returns, so the result
// is true only if the journey ran by then. The dimer set-ups choose the model first and then type
// their values; the equilibrium one also sets the heading's units before it types the loading, so
// 1e-5 is entered as mol/L.
bool ControlScreenJourney(QWidget& menu, const char* key, const std::function<void(CFitParamsDlg&)>& journey) {
  bool journeyDone = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    journey(screen);
    journeyDone = true;
    screen.done(QDialog::Rejected);
  });
  UserKeys(menu, key);
  return journeyDone;
}

void ModelChoose(CFitParamsDlg& screen, const char* name) {
  auto* models = Child<QComboBox>(screen, kModelCombo);
  // A name that is not in the list gives index -1, which leaves the box with no model selected.
  models->setCurrentIndex(models->findText(name));
  Settle();
}

void LoadingUnitsSet(CFitParamsDlg& screen, const char* units) {
  auto* heading = Child<QPushButton>(*screen.AnalysisPage(), kLoadConcHeadingId);
  if (!heading->text().endsWith(units)) {
    // The click lands 3 pixels inside the lower right corner: on a heading 120 by 30 pixels, at
    // (117, 27).
    MouseClick(heading, QPoint(heading->width() - 3, heading->height() - 3));
    Settle();
  }
  EXPECT_TRUE(heading->text().endsWith(units)) << heading->text().toStdString();
}

void DimerEquilibriumCalculationType(CFitParamsDlg& screen) {
  ModelChoose(screen, "Dimer");
  JourneyTest::Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");
  LoadingUnitsSet(screen, "mol/L");
  JourneyTest::Type(*screen.AnalysisPage(), kRowLoadConcEdit, "1e-5");
}

void DimerKineticCalculationType(CFitParamsDlg& screen) {
  ModelChoose(screen, "Dimer");
  JourneyTest::Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");
  JourneyTest::Type(screen, CFitParamsDlg::kKfEditFirst, "1000");
  JourneyTest::Type(screen, CFitKineticsDialog::kConcentrationEditFirst, "1e-5");
}

}  // namespace brunvel::testing
