// The numerical core reads from the bottom up: every folder of core/ includes
// only itself and the folders below it, and nothing outside core/. The test
// reads the include lines of the source tree, so a new arrow upwards fails
// here before it turns the folders into one knot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Bottom floor first.
const std::vector<std::string> kCoreFloors = {"data",      "output", "linalg", "ode",      "nleq",
                                              "lamm",      "chemistry", "kinetics", "dcdt",  "wda",
                                              "analysis",  "claverie", "equilibrium", "fit"};

// The one loop the design needs: the equilibrium calculation hands a model with
// an infinite self-association to a kinetics step of length 0, and a kinetics
// step hands its equilibrium groups to the equilibrium calculation.
const std::set<std::string> kAllowedUpward = {
    "core/chemistry/self_association_equilibrium.cpp -> core/kinetics/kinetic_step.h"};

int FloorOf(const std::string& folder) {
  const auto at = std::find(kCoreFloors.begin(), kCoreFloors.end(), folder);
  return at == kCoreFloors.end() ? -1 : static_cast<int>(at - kCoreFloors.begin());
}

TEST(CoreLayout, EveryIncludePointsDownOrStaysInItsFolder) {
  const std::filesystem::path root = BRUNVEL_SOURCE_DIR;
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> upward;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "core")) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || !(name.ends_with(".h") || name.ends_with(".cpp"))) continue;
    ++files;
    const std::string from = std::filesystem::relative(entry.path(), root).generic_string();
    const std::string fromFolder = from.substr(5, from.find('/', 5) - 5);
    ASSERT_GE(FloorOf(fromFolder), 0) << "core/" << fromFolder << " has no floor in the list";
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string to = match[1];
      if (!to.starts_with("core/")) {
        if (std::filesystem::exists(root / to)) upward.push_back(from + " -> " + to);
        continue;
      }
      const std::string toFolder = to.substr(5, to.find('/', 5) - 5);
      if (FloorOf(toFolder) > FloorOf(fromFolder) && !kAllowedUpward.contains(from + " -> " + to))
        upward.push_back(from + " -> " + to);
    }
  }
  EXPECT_GT(files, 100);
  std::string listed;
  for (const std::string& arrow : upward) listed += "\n  " + arrow;
  EXPECT_TRUE(upward.empty()) << "includes that point up or leave core/:" << listed;
}

}  // namespace
