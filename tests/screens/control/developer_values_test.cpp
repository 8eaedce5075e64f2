// Developer values between the record and the dialog, and the warning a store
// gives for a checked option that is no longer in use.
#include "screens/control/developer_values.h"

#include <gtest/gtest.h>

#include "tests/screens/control/store_test_setup.h"

namespace brunvel::testing {
namespace {

TEST(DeveloperValuesTest, AllFiveGroupsGoOutAndComeBack) {
  ControlFileRecord c;
  c.developerOptions[24] = true;
  c.debugOutputs[29] = true;
  c.developerParams = {1.5, NO_VALUE, 3, NO_VALUE, NO_VALUE, -2};
  c.developerPaths = {"/opt/options.txt", "second", "third"};
  DeveloperValues values = ControlDeveloperValues(c, {false, true});
  EXPECT_TRUE(values.options[24]);
  EXPECT_TRUE(values.debugOutputs[29]);
  EXPECT_EQ(values.spare, (DeveloperSpareFlags{false, true}));
  EXPECT_EQ(values.params, c.developerParams);
  EXPECT_EQ(values.paths, c.developerPaths);

  values.options[24] = false;
  values.options[0] = true;
  values.spare = {true, false};
  values.params[1] = 7;
  values.paths[0] = "/opt/other.txt";
  DeveloperSpareFlags spare{};
  ControlDeveloperValuesTake(values, c, spare);
  EXPECT_FALSE(c.developerOptions[24]);
  EXPECT_TRUE(c.developerOptions[0]);
  EXPECT_EQ(spare, (DeveloperSpareFlags{true, false}));
  EXPECT_EQ(c.developerParams[1], 7);
  EXPECT_EQ(c.developerPaths[0], "/opt/other.txt");
  EXPECT_EQ(c.developerPaths[2], "third");
}

// Options 23 and 35 are no longer in use, option 4 is: a store warns for the
// first two, in option order, and still writes the file.
TEST(DeveloperValuesTest, AStoreWarnsOfEveryCheckedOptionNoLongerInUseAndGoesOn) {
  StoreSetup setup;
  setup.C().developerOptions[3] = true;
  setup.C().developerOptions[34] = true;
  setup.C().developerOptions[22] = true;
  EXPECT_EQ(setup.Check(), 0);
  std::vector<std::string> warnings;
  for (const PromptRequest& message : setup.answerer_.messages())
    if (message.text.rfind("WARNING: Developer option", 0) == 0) warnings.push_back(message.text);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].rfind("WARNING: Developer option is no longer available:\n\n023 [not in use]-was", 0), 0u);
  EXPECT_EQ(warnings[1], "WARNING: Developer option is no longer available:\n\n035 [not in use]");
  EXPECT_TRUE(std::filesystem::exists(setup.C().controlFilePath));
}

}  // namespace
}  // namespace brunvel::testing
