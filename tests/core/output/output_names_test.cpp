// Output names on a folder of existing numbered outputs.
#include "core/output/output_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using brunvel::testing::TempDir;

// The temporary stream is destroyed at the end of the statement, so the file is closed before the
// folder is searched.
void Touch(const std::filesystem::path& path) { std::ofstream(path) << "x\n"; }

class OutputNamesTest : public ::testing::Test {
 protected:
  // The number is process-wide and doubles as a request: left nonzero, it would make the next
  // test's OUTPUTNAMES_SET look for equilibration files too.
  void TearDown() override { OUTPUTNAMES::EQUILIBRATIONNUMBER = 0; }
  TempDir dir;
};

TEST_F(OutputNamesTest, BlankInTheNameIsKeptAndTheFirstNumberIsOne) {
  OUTPUTNAMES_SET((dir / "My run.abc").string());
  EXPECT_EQ(OUTPUTNAMES::OUTPUTBASE.trimmed(), (dir / "My run").string());
  EXPECT_EQ(OUTPUTNAMES::OUTPUTSTEM.trimmed(), "My run");
  EXPECT_EQ(OUTPUTNAMES::OUTPUTBASELEN, static_cast<int32_t>((dir / "My run").string().size()));
  EXPECT_EQ(OUTPUTNAMES::OUTPUTNUMBER, 1);
}

TEST_F(OutputNamesTest, NumberIsOneAboveTheHighestOfTheFourKinds) {
  // Of the numbers 4, 7 and 2 that belong to run, 7 is the highest, so 8 comes next. The 20
  // belongs to another stem and the 12 to the separate equilibration count.
  Touch(dir / "run_Report004.rtf");
  Touch(dir / "run_Log007.txt");
  Touch(dir / "run_01Min002.txt");
  Touch(dir / "run_Equilibration012.txt");  // numbered on its own
  Touch(dir / "other_Log020.txt");
  OUTPUTNAMES_SET((dir / "run.dbc").string() + "   ");
  EXPECT_EQ(OUTPUTNAMES::OUTPUTNUMBER, 8);
  EXPECT_EQ(OUTPUTNAMES::EQUILIBRATIONNUMBER, 0);  // not wanted: not sought

  // Any nonzero value would not survive as such: the 1 asks for the search and is replaced by 12 +
  // 1 = 13.
  OUTPUTNAMES::EQUILIBRATIONNUMBER = 1;
  OUTPUTNAMES_SET((dir / "run.dbc").string());
  EXPECT_EQ(OUTPUTNAMES::EQUILIBRATIONNUMBER, 13);
  EXPECT_EQ(OUTPUTNAMES::OUTPUTNUMBER, 8);
}

TEST_F(OutputNamesTest, NameWithoutExtensionIsTheWholePath) {
  OUTPUTNAMES_SET((dir / "cell2").string());
  EXPECT_EQ(OUTPUTNAMES::OUTPUTBASE.trimmed(), (dir / "cell2").string());
  EXPECT_EQ(OUTPUTNAMES::OUTPUTSTEM.trimmed(), "cell2");
}

TEST_F(OutputNamesTest, NextFileNumberReadsOnlyMatchingDigits) {
  int32_t number = 0;
  NEXTFILENUMBER((dir / "x_Report???.rtf").string(), number);
  EXPECT_EQ(number, 1);  // empty folder
  Touch(dir / "x_Report003.rtf");
  // None of these three counts: the first has another extension, the second has letters under the
  // question marks, the third has four digits for three marks. Only 003 remains, giving 4.
  Touch(dir / "x_Report011.txt");
  Touch(dir / "x_ReportAB1.rtf");
  Touch(dir / "x_Report0042.rtf");
  NEXTFILENUMBER((dir / "x_Report???.rtf").string(), number);
  EXPECT_EQ(number, 4);
  // A folder that does not exist gives 1, as an empty one does.
  NEXTFILENUMBER((dir / "missing" / "x_Report???.rtf").string(), number);
  EXPECT_EQ(number, 1);
}

}  // namespace
