// A control file whose 32 data sets all name one cell data file that has
// been moved away: the control screen shows it and tells the missing file
// once, not once for each data set.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/files/model_test_records.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

class ControlMissingCellFile : public ControlScreenFixture {};

TEST_F(ControlMissingCellFile, AFileThatEveryDataSetNamesIsToldMissingOnce) {
  ModelsWrite({DimerModelRecord("Dimer")});
  screen_ = ScreenOpen("Dimer");
  ControlFileRecord& c = screen_->Record();
  c.numDataSets = 32;
  for (int d = 0; d < c.numDataSets; ++d) c.cellFile[d].DirAndNameSet(dir_.path().string(), "moved.abr");
  screen_->ShowControlData();

  const std::string missing = "The cell data file moved.abr was not found in directory " + dir_.path().string();
  int told = 0;
  for (const PromptRequest& message : answerer_.messages()) told += message.text.find(missing) != std::string::npos;
  EXPECT_EQ(told, 1);
  // Shown again later (another action of the user), it is told again.
  screen_->ShowControlData();
  told = 0;
  for (const PromptRequest& message : answerer_.messages()) told += message.text.find(missing) != std::string::npos;
  EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace brunvel
