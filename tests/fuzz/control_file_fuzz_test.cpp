// The fitting control-file reader's fuzz entry over mutated files that the
// control-file writer made of a small fitting set-up.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "files/control/control_file_writer.h"
#include "tests/files/control/control_test_support.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {
namespace {

TEST(ControlFileFuzz, MutatedControlFilesNeverBreakTheReader) {
  const PreferenceValues preferences = testing::ControlTestPreferences();
  ControlScreenModel screen(preferences);
  ControlFileRecord& c = testing::CurrentModelSet(
      screen, testing::ControlTestModel("Dimer", {"A", "B"}, {{{0, -2}, {1, 1}}}, {0}, {{4, "M"}, {30, "s"}}));
  c.numDataSets = 2;
  c.eqnU = {"K(1) = kf(1)/kr(1)", "s(2) = s(1)*1.4"};
  std::string text, refused;
  ASSERT_TRUE(ControlFileTextBuild(screen, "/data/Exp1/fit.abc", std::time_t{1700000000}, text, refused)) << refused;
  // Seeds that reach past the first refusal: statements refused by the
  // hundred (unknown keys, subscripts out of range, numbers that are none)
  // and equations whose refusals name their own values.
  std::string hostile = text;
  const size_t end = hostile.rfind("\r\n", refused.size() - 3);
  ASSERT_NE(end, std::string::npos);
  std::string lines;
  for (int n = 1; n <= 200; ++n) {
    lines += "noSuchKey" + std::to_string(n) + "\t1\r\n";
    lines += "sample#\t" + std::to_string(n) + "\r\n";
    lines += "eqnU\tqv(" + std::to_string(1000 + n) + ")=1\r\n";
    lines += "numDataSets\t1e" + std::to_string(n) + "\r\n";
  }
  hostile.insert(end + 2, lines);
  testing::FuzzOverSeeds("control_file", {text, hostile}, ControlFileFuzzOne, 200);
}

}  // namespace
}  // namespace brunvel
