// The control screen's choices of model and kind of run leave their names in
// the session log, read back from the log file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

#include <algorithm>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/session_log_capture.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

class ControlScreenSessionLog : public ControlScreenFixture {};

TEST_F(ControlScreenSessionLog, ModelAndRunKindChoicesAreLogged) {
  ModelsWrite({DimerModelRecord("Dimer")});
  SessionLogCapture log;
  screen_ = ScreenShow();
  ModelChoose(*screen_, "Dimer");
  Child<QRadioButton>(*screen_, CFitParamsDlg::kSimulateRadio)->click();
  Settle();
  Child<QRadioButton>(*screen_, CFitParamsDlg::kAnalyzeRadio)->click();
  Settle();
  const std::vector<std::string> lines = log.Lines();
  for (const char* text : {"Model changed", "Simulate selected", "Analyze selected"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << text;
  screen_.reset();
}

}  // namespace
}  // namespace brunvel
