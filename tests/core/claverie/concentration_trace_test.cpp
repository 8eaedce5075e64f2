// The hourly concentration trace (debug output 21): written at whole hours of
// simulated time only, one line per species present and a total per debug
// radius, and the run's results are the same with it on.
#include "core/claverie/concentration_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/services/log_services.h"
#include "tests/core/claverie/claverie_world.h"
#include "tests/support/scoped_table.h"

namespace brunvel::testing {
namespace {

TEST(ConcentrationTrace, WholeHoursOnlyWithATotalPerDebugRadius) {
  ClaverieRunSpec p;
  p.points = 121;
  p.scanTimes = {5400.0};
  p.dt0 = 1800.0;
  ClaverieWorld world(p);
  world.simulate();
  const double quiet = CLAVERIEINFO::CM(60, 1, 1);

  ScopedTable<LogServices> table(logServices());
  std::vector<std::string> lines;
  logServices().trace = [&lines](std::string_view line) { lines.emplace_back(line); };
  CLAVERIEINFO::DEBUGOUTPUTENABLED(21) = 1;
  world.load();
  world.simulate();  // steps start at 0, 1800 and 3600 s; no kinetics
  CLAVERIEINFO::DEBUGOUTPUTENABLED(21) = 0;
  EXPECT_EQ(CLAVERIEINFO::CM(60, 1, 1), quiet);

  std::vector<std::string> titles;
  for (const std::string& line : lines) {
    if (line.rfind("   iRad", 0) == 0) titles.push_back(line);
  }
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0],
            "   iRad       r Species iRun  Cm(iRad,iSpecies,iRun)  Concs before time step at t=  0.0000E+00 dt=  "
            "1.8000E+03");
  EXPECT_NE(titles[1].find(" at t=  3.6000E+03 "), std::string::npos) << titles[1];
  // 25 debug radii, each with its one species and its total.
  size_t traceLines = 0;
  for (const std::string& line : lines) traceLines += line.find("ClavSim") == std::string::npos;
  EXPECT_EQ(traceLines, 2u * (1u + 25u * 2u));
  const auto first = static_cast<size_t>(std::find(lines.begin(), lines.end(), titles[0]) - lines.begin());
  EXPECT_EQ(lines[first + 1], "      1  6.0000       1    1  1.0000000000000000E+00");
  EXPECT_EQ(lines[first + 2], "      1  6.0000  *Total at r  1.0000000000000000E+00");
}

}  // namespace
}  // namespace brunvel::testing
