// Every start of the program begins without a last control file, whatever
// the process held before.
#include <gtest/gtest.h>

#include "files/control_screen/last_control_file.h"
#include "tests/ui/shell/shell_fixture.h"
#include "ui/shell/brunvel_app.h"

namespace {

using brunvel::testing::ShellTest;

TEST_F(ShellTest, TheStartEmptiesTheLastControlFile) {
  ConfigurationPrepare();
  brunvel::TheLastControlFile() = {"/data/MyExperiment/fit.abc", 'S'};
  CBrunvelApp app(places_);
  ASSERT_TRUE(app.InitInstance(""));
  EXPECT_EQ(brunvel::TheLastControlFile().path, "");
  EXPECT_EQ(brunvel::TheLastControlFile().analysisLetter, 0);
  app.ExitInstance();
}

}  // namespace
