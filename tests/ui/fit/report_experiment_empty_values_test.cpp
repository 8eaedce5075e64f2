// A fit report's experiment information of a run whose experiment values were
// left empty in the preprocessor's experiment information: each reads
// "[none]", as every other value of the report that has none, never the
// no-value mark printed as a number.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "core/fit/run_data_report.h"
#include "files/cell_data_core_read.h"
#include "files/cell_records.h"
#include "files/file_job_settings.h"

namespace brunvel {
namespace {

TEST(ReportExperimentEmptyValues, AnEmptyValueReadsNoneBesideItsUnitAndChoice) {
  const std::vector<ExperimentFieldText> fields = {{"Solvent", 0, {{3, "PBS"}}}, {"Density", 3, {}}};
  ExperimentInfo info;
  const auto add = [&info](uint8_t field, int16_t index, double value) {
    info.field[info.n] = field;
    info.index[info.n] = index;
    info.value[info.n] = value;
    ++info.n;
  };
  add(0, -3, NO_VALUE);  // a concentration of PBS, its value box left empty
  add(1, kExperimentEntryNumber, NO_VALUE);
  std::array<char, 1500> list{};
  ExperimentTextListBuild(info, fields, list);

  const std::vector<std::string> lines =
      FITDATA::ExperimentInformationLines(std::string_view(list.data(), list.size()));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "\\iSolvent:\\n [none] mg/ml PBS   \\iDensity:\\n [none]");
  EXPECT_EQ(lines[0].find("e-35"), std::string::npos);
}

}  // namespace
}  // namespace brunvel
