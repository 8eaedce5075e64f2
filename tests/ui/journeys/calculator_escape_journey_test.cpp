// A user who has typed the set-up of a calculation presses Escape by habit:
// the equilibrium and the kinetic calculator ask what their Cancel asks
// before the typed work goes, and "Cancel" in that question keeps the
// calculator open with the work as typed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

class CalculatorEscapeJourney : public JourneyTest {};

TEST_F(CalculatorEscapeJourney, JourneyEscapeInACalculatorAsksBeforeTheTypedWorkGoes) {
  ASSERT_TRUE(Start());
  ModelRecord model = DimerModelRecord("Dimer");
  model.speciesNames[0] = "A", model.speciesNames[1] = "A2";
  ModelAdd(model);
  for (const char key : {'E', 'K'}) {
    SCOPED_TRACE(key == 'E' ? "equilibrium calculator" : "kinetic calculator");
    const size_t before = MessagesSinceStart().size();
    bool keptOpen = false;
    std::string kept;
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      auto* models = Child<QComboBox>(screen, kModelCombo);
      models->setCurrentIndex(models->findText("Dimer"));
      Settle();
      Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");
      answerer_.nextMessageAnswer(PromptAnswer::Cancel);  // "Cancel" in the question Cancel asks
      QTest::keyClick(&screen, Qt::Key_Escape);
      Settle();
      keptOpen = screen.isVisible();
      kept = Child<QLineEdit>(screen, CFitParamsDlg::kKeqEditFirst)->text().toStdString();
      answerer_.nextMessageAnswer(PromptAnswer::No);  // now leave without storing
      QTest::keyClick(&screen, Qt::Key_Escape);
      Settle();
      if (screen.isVisible()) screen.QDialog::done(QDialog::Rejected);
    });
    Press(key);
    const std::vector<std::string> messages = MessagesSinceStart();
    ASSERT_GE(messages.size(), before + 1) << "Escape asked nothing";
    EXPECT_TRUE(messages[before].starts_with("Do you want to save the changes to the control file"))
        << messages[before];
    EXPECT_TRUE(keptOpen) << "Cancel in the question keeps the calculator open";
    EXPECT_EQ(kept, "1e5");
  }
}

}  // namespace
}  // namespace brunvel
