// The state dump: file names, group order, values of the records, and dumps
// of runs simulated in parallel.
#include "core/data/text/state_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "tests/support/temp_dir.h"

namespace {

using Strings = std::vector<std::string>;

// Fills global records with known values, writes them with STATE_NAMELIST_DUMP and reads the file
// back as lines. Groups lists the group names in file order and Item picks out one value line, so
// the tests can check structure and contents apart. The records are shared by the whole process,
// so the fixture clears those the tests depend on before each test and takes back the changed
// values afterwards. Each test writes into its own temporary folder, which also lets it count the
// files left there.
Strings ReadLines(const std::filesystem::path& path) {
  std::ifstream file(path);
  Strings lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

Strings Groups(const Strings& lines) {
  Strings groups;
  for (const std::string& line : lines) {
    // A group opens with '&' in the first column, while item lines start with a blank, so the
    // first character is enough to tell them apart.
    if (!line.empty() && line[0] == '&') groups.push_back(line.substr(1));
  }
  return groups;
}

// The line of an item, from its name to the end of the line.
std::string Item(const Strings& lines, const std::string& name) {
  for (const std::string& line : lines) {
    // The leading blank and the '=' make the whole name match, so "RM" cannot hit a longer name.
    // The first match wins, which matters when a group occurs more than once.
    if (line.rfind(" " + name + "=", 0) == 0) return line.substr(1);
  }
  return "(missing " + name + ")";
}

const Strings kGroupsWithoutParameters{"FITINFO_NL",        "RUNINFO_NL",           "KINETICS_NL",
                                       "MODELDATATYPE_NL",  "SELFASSOCINFO_NL",     "SCANDATA_NL",
                                       "CLAVERIEINFO_NL",   "DATAXFERCONTROL_NL",   "COMMON_CONCENTRATIONL_NL",
                                       "COMMON_SPECIES_NL", "COMMON_PARAMETERS_NL", "COMMON_UNCLASSIFIED_NL"};

TEST(StateDump, FileNameCarriesTheRunInTwoDigits) {
  EXPECT_EQ(STATE_DUMP_PATH("/data/exp/fit3   ", 7), "/data/exp/fit3_Run07_Dump.txt");
  EXPECT_EQ(STATE_DUMP_PATH("/data/exp/fit3", 12), "/data/exp/fit3_Run12_Dump.txt");
}

class StateDumpFile : public ::testing::Test {
 protected:
  // The records whose dump the tests read start as in a fresh process,
  // whatever an earlier test in this process left: no parameter records, no
  // scan sequences, blank paths and zero arrays.
  void SetUp() override {
    // The parameter records and their count are separate state, so both are reset here and in
    // TearDown.
    PARAMETERS_DEALLOCATE();
    COMMON_PARAMETERS::NPARAMTABLE = 0;
    SCANDATA::SCANSEQ.deallocate();
    FITINFO::DEVELOPEROPTIONS.fill(0);
    RUNINFO::RM.fill(0.0);
    for (auto& path : RUNINFO::CELLDATAFILEPATH) path.clear();
    DATAXFERCONTROL::XF_SEDAI.fill({0, 0});
    // Hundreds of megabytes: written only when something is there, so that
    // a fresh process does not commit them.
    auto& cm = CLAVERIEINFO::CM;
    if (std::any_of(cm.begin(), cm.end(), [](double v) { return v != 0.0; })) cm.fill(0.0);
  }
  void TearDown() override {
    FITINFO::GRAND_TOTAL_COUNT = 0;
    FITINFO::FITTYPENAME.clear();
    FITINFO::DEVELOPEROPTIONS(4) = 0;
    RUNINFO::RM(2) = 0;
    MODELINFO::MODEL.MODELNAME.clear();
    DATAXFERCONTROL::XF_SEDAI(1, 2) = {0, 0};
    // Only the one cell a test sets is put back, which avoids a pass over the whole array.
    CLAVERIEINFO::CM(0, 1, 1) = 0;
    PARAMETERS_DEALLOCATE();
    COMMON_PARAMETERS::NPARAMTABLE = 0;
  }

  // Members are initialised in the order they are declared, so folder_ must stand before base_,
  // which is built from it.
  brunvel::testing::TempDir folder_;
  std::string base_ = (folder_ / "fit").string();
};

TEST_F(StateDumpFile, HeaderThenEveryGroupInOrderWithTheRecordsValues) {
  FITINFO::GRAND_TOTAL_COUNT = 42;
  FITINFO::FITTYPENAME = "Std dev";
  FITINFO::DEVELOPEROPTIONS(4) = 1;
  RUNINFO::RM(2) = 6.25;
  // The quotes inside the name test the escaping: each is doubled in the dump, and the closing
  // quote makes three in a row at the end.
  MODELINFO::MODEL.MODELNAME = "Dimer \"AB\"";
  // Element (1, 2) is the sixth of eight in the dump, and the two members of the pair are written
  // as separate items.
  DATAXFERCONTROL::XF_SEDAI(1, 2) = {-2, 3};
  // This is the first cell in dump order, so the item reads 1.5 followed by one repeat count for
  // the other 30726143 zeros.
  CLAVERIEINFO::CM(0, 1, 1) = 1.5;

  const Strings header{"Brunvel fit of fit.abc   ", "second line"};
  STATE_NAMELIST_DUMP(3, base_, header);
  const Strings lines = ReadLines(base_ + "_Run03_Dump.txt");
  ASSERT_GE(lines.size(), 2u);
  // The first header line was passed with trailing blanks, and the file holds it without them.
  EXPECT_EQ(lines[0], "Brunvel fit of fit.abc");
  EXPECT_EQ(lines[1], "second line");
  EXPECT_EQ(lines[2], "&FITINFO_NL");
  EXPECT_EQ(Groups(lines), kGroupsWithoutParameters);  // no parameter records
  // Each of the twelve groups closes with a line of a blank and a slash.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " /"), 12);

  EXPECT_EQ(Item(lines, "GRAND_TOTAL_COUNT"), "GRAND_TOTAL_COUNT= 42");
  EXPECT_EQ(Item(lines, "FITTYPENAME"), "FITTYPENAME= \"Std dev\"");
  // The options are stored as numbers but written as logical values: with the fourth of 35 set,
  // three F come before the T and 31 after it.
  EXPECT_EQ(Item(lines, "DEVELOPEROPTIONS"), "DEVELOPEROPTIONS= 3*F, T, 31*F");
  EXPECT_EQ(Item(lines, "RM"), "RM= 0, 6.25, 30*0");
  EXPECT_EQ(Item(lines, "MODEL%MODELNAME"), "MODEL%MODELNAME= \"Dimer \"\"AB\"\"\"");
  EXPECT_EQ(Item(lines, "XF_SEDAI%NUMERATOR"), "XF_SEDAI%NUMERATOR= 5*0, -2, 2*0");
  EXPECT_EQ(Item(lines, "XF_SEDAI%DENOMINATOR"), "XF_SEDAI%DENOMINATOR= 5*0, 3, 2*0");
  // 10002 radii × 96 species × 32 runs.
  EXPECT_EQ(Item(lines, "CM"), "CM= 1.5, 30726143*0");
  EXPECT_EQ(Item(lines, "SCANSEQ"), "SCANSEQ=");  // not allocated
  EXPECT_EQ(Item(lines, "CELLDATAFILEPATH"), "CELLDATAFILEPATH= 32*\"\"");
}

TEST_F(StateDumpFile, OneGroupPerParameterRecordAfterTheRunRecord) {
  ASSERT_EQ(PARAMETERS_ALLOCATE(2), 0);
  COMMON_PARAMETERS::NPARAMTABLE = 2;
  COMMON_PARAMETERS::PARAMTABLE(2).VALUE = 0.125;
  COMMON_PARAMETERS::PARAMTABLE(2).FPROB = 0.95f;
  STATE_NAMELIST_DUMP(1, base_, {});
  const Strings lines = ReadLines(base_ + "_Run01_Dump.txt");
  const Strings groups = Groups(lines);
  // Two parameter records add one group each to the twelve that are there without them.
  ASSERT_EQ(groups.size(), 14u);
  EXPECT_EQ(groups[0], "FITINFO_NL");
  EXPECT_EQ(groups[1], "RUNINFO_NL");
  EXPECT_EQ(groups[2], "PARAMETERDATATYPE_ONE_NL");
  EXPECT_EQ(groups[3], "PARAMETERDATATYPE_ONE_NL");
  EXPECT_EQ(groups[4], "KINETICS_NL");
  // The search starts at the second record's number, so a matching line in the first record cannot
  // satisfy the checks below.
  const auto second = std::find(lines.begin(), lines.end(), " IPAR= 2");
  ASSERT_NE(second, lines.end());
  EXPECT_EQ(*(second + 1), " MOLKINPAR_ONE%PTYPE= 0");
  EXPECT_NE(std::find(second, lines.end(), " MOLKINPAR_ONE%VALUE= 0.125"), lines.end());
  // FPROB is set from a float and written with the digits a float needs; widened to double it
  // would show as 0.949999988 and so on.
  EXPECT_NE(std::find(second, lines.end(), " MOLKINPAR_ONE%FPROB= 0.95"), lines.end());
  EXPECT_EQ(Item(lines, "PARAMNAME"), "PARAMNAME= 2*\"\"");
}

TEST_F(StateDumpFile, ParallelRunsEachGetAWholeFile) {
  const Strings header{"header"};
#pragma omp parallel for num_threads(4)
  // Four threads may dump at the same moment from the same records. Each run number gives its own
  // file name, so no two iterations share a target.
  for (int32_t run = 1; run <= 4; ++run) STATE_NAMELIST_DUMP(run, base_, header);
  const Strings first = ReadLines(base_ + "_Run01_Dump.txt");
  EXPECT_EQ(Groups(first), kGroupsWithoutParameters);
  // The records and the header are the same for the four runs, so the files must agree line for
  // line; mixed or cut output would differ.
  for (int32_t run = 2; run <= 4; ++run) EXPECT_EQ(ReadLines(STATE_DUMP_PATH(base_, run)), first) << run;
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 4);
}

TEST_F(StateDumpFile, AnUnwritableFolderLeavesNothingAndARunOutsideTheFitIsRefused) {
  // The parent folder does not exist, so the file cannot be created, and the call must return
  // without ending the test.
  STATE_NAMELIST_DUMP(1, (folder_ / "missing" / "fit").string(), {});
  // Run 33 is one past the 32 runs of a fit. The folder is writable here, so only the refusal
  // keeps it empty.
  STATE_NAMELIST_DUMP(33, base_, {});
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

}  // namespace
