// The source tree's layers hold by the include lines. The numerical core
// reads from the bottom up: every folder of core/ includes only itself and
// the folders below it, and nothing outside core/. Around it, util/ is the
// floor of the services (it includes none of files/, config/, models/ or
// screens/), and the screens' widget-free logic in screens/ is included only
// by the windows (ui/), the program (app/), the tests and benchmarks, and
// itself; the dc/dt windows reach the dc/dt and WDA core only through it.
// The tests read the include lines of the source tree, so a new arrow the
// wrong way fails here before it turns the folders into one knot.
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

// One include line of a source file: the including file and the included
// path, both relative to the source tree.
struct Include {
  std::string from;
  std::string to;
};

// The quoted includes of the .h and .cpp files under the given top folders
// that name a file of the source tree.
std::vector<Include> IncludesUnder(const std::vector<std::string>& folders) {
  const std::filesystem::path root = BRUNVEL_SOURCE_DIR;
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> found;
  for (const std::string& folder : folders) {
    if (!std::filesystem::is_directory(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || !(name.ends_with(".h") || name.ends_with(".cpp"))) continue;
      const std::string from = std::filesystem::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, include) && std::filesystem::exists(root / match[1].str()))
          found.push_back({from, match[1]});
      }
    }
  }
  return found;
}

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

std::string Listed(const std::vector<std::string>& arrows) {
  std::string listed;
  for (const std::string& arrow : arrows) listed += "\n  " + arrow;
  return listed;
}

TEST(CoreLayout, EveryIncludePointsDownOrStaysInItsFolder) {
  std::vector<std::string> upward;
  std::set<std::string> files;
  for (const Include& include : IncludesUnder({"core"})) {
    files.insert(include.from);
    const std::string fromFolder = include.from.substr(5, include.from.find('/', 5) - 5);
    ASSERT_GE(FloorOf(fromFolder), 0) << "core/" << fromFolder << " has no floor in the list";
    if (!include.to.starts_with("core/")) {
      upward.push_back(include.from + " -> " + include.to);
      continue;
    }
    const std::string toFolder = include.to.substr(5, include.to.find('/', 5) - 5);
    const std::string arrow = include.from + " -> " + include.to;
    if (FloorOf(toFolder) > FloorOf(fromFolder) && !kAllowedUpward.contains(arrow)) upward.push_back(arrow);
  }
  EXPECT_GT(files.size(), 100u);
  EXPECT_TRUE(upward.empty()) << "includes that point up or leave core/:" << Listed(upward);
}

TEST(ServicesLayout, UtilIncludesNoFolderAboveIt) {
  const std::set<std::string> above = {"files", "config", "models", "screens"};
  std::vector<std::string> upward;
  for (const Include& include : IncludesUnder({"util"}))
    if (above.contains(TopFolder(include.to))) upward.push_back(include.from + " -> " + include.to);
  EXPECT_TRUE(upward.empty()) << "util/ includes a folder above it:" << Listed(upward);
}

// Tests and benchmarks may include any folder; they are not read here.
TEST(ServicesLayout, ScreensAreIncludedOnlyByTheWindowsAndThemselves) {
  const std::set<std::string> allowed = {"screens", "ui", "app"};
  const std::vector<Include> includes =
      IncludesUnder({"core", "files", "config", "models", "equations", "platform", "util", "screens", "ui", "app"});
  std::vector<std::string> wrong;
  int screenIncludes = 0;
  for (const Include& include : includes) {
    if (TopFolder(include.to) != "screens") continue;
    ++screenIncludes;
    if (!allowed.contains(TopFolder(include.from))) wrong.push_back(include.from + " -> " + include.to);
  }
  // The rule must have something to hold: the windows include the screens' logic.
  EXPECT_GT(screenIncludes, 0);
  EXPECT_TRUE(wrong.empty()) << "includes of screens/ from below it:" << Listed(wrong);
}

// The dc/dt windows reach the dc/dt and WDA core only through the screen's
// engine in screens/dcdt: its one input and one result per job, and its reads
// of the results between jobs.
TEST(ServicesLayout, TheDcdtWindowsIncludeNothingOfTheDcdtOrWdaCore) {
  std::vector<std::string> wrong;
  size_t includes = 0;
  for (const Include& include : IncludesUnder({"ui/dcdt"})) {
    ++includes;
    if (include.to.starts_with("core/dcdt/") || include.to.starts_with("core/wda/"))
      wrong.push_back(include.from + " -> " + include.to);
  }
  EXPECT_GT(includes, 0u);
  EXPECT_TRUE(wrong.empty()) << "the dc/dt windows include the core's dc/dt or WDA:" << Listed(wrong);
}

}  // namespace
