// The linear-solver self-test: a listed system, the blocks it skips, and a
// missing input file.
#include "core/chemistry/lu_solve_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace EQUILIBRIUMSOLVERS;

// Runs the self-test in a fresh folder of this process (tests run side by side)
// holding the given input (none when null).
std::string SelfTest(const char* input) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / ("lu_self_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (input) std::ofstream(folder / "SolveTestMatrices.txt") << input;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::ostringstream out;
  LUSOLVETEST(out);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  return out.str();
}

std::string Line(std::initializer_list<const char*> fields) {
  std::string line;
  for (const char* f : fields) line += std::string(10 - std::string(f).size(), ' ') + f;
  return line + "\n";
}

TEST(LuSolveTest, ListsTheStagesOfAnAcceptedSystem) {
  const std::string input = Line({"0", "1"}) + Line({"1", "0"}) + Line({"2", "3"});
  EXPECT_EQ(SelfTest(input.c_str()),
            "A 2 x 2\n"
            "   0.000000E+00   1.000000E+00\n"
            "   1.000000E+00   0.000000E+00\n"
            "b 2 x 1\n"
            "   2.000000E+00\n"
            "   3.000000E+00\n"
            "L 2 x 2\n"
            "   1.000000E+00   0.000000E+00\n"
            "  -0.000000E+00   1.000000E+00\n"
            "U 2 x 2\n"
            "   1.000000E+00   0.000000E+00\n"
            "   0.000000E+00   1.000000E+00\n"
            "iPvt   det=    2   -1  -1.000000000000000E+00\n"
            "x 2 x 1\n"
            "   3.000000E+00\n"
            "   2.000000E+00\n");
}

TEST(LuSolveTest, SkipsIllFormedAndOversizedBlocks) {
  std::string input = Line({"1", "2"}) + Line({"3", "4", "5"}) + Line({"1", "1"}) + "\n";  // a row too long
  input += Line({"2", "x"}) + Line({"1", "1"}) + Line({"1", "1"}) + "\n";                 // not a number
  input += Line({"1", "1"}) + Line({"1", "1"}) + "\n";                                   // a line short
  // Order 100: 101 lines, more than the work table's 100 rows.
  for (int i = 0; i <= 100; ++i) {
    std::string row;
    for (int j = 0; j < 100; ++j) row += i == j || i == 100 ? "         1" : "         0";
    input += row + "\n";
  }
  input += "\n" + Line({"4"}) + Line({"2"});
  EXPECT_EQ(SelfTest(input.c_str()).substr(0, 8), "A 1 x 1\n");
  EXPECT_NE(SelfTest(input.c_str()).find("x 1 x 1\n   5.000000E-01\n"), std::string::npos);
  EXPECT_EQ(SelfTest(input.c_str()).find("A 2"), std::string::npos);
  EXPECT_EQ(SelfTest(input.c_str()).find("A 100"), std::string::npos);
}

TEST(LuSolveTest, MissingFileListsNothing) { EXPECT_EQ(SelfTest(nullptr), ""); }

}  // namespace
