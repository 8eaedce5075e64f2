// Report texts of paths, parameter values and parameter names.
#include "core/fit/report/parameter_texts.h"

#include <gtest/gtest.h>

#include "core/data/records/control_handover_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_info.h"

namespace {

// Pins the exact strings the report shows for escaped paths, parameter values and parameter names.
// The first two tests pass their input directly, while the name tests use a fixture that fills the
// global model and run records and a helper that builds a bare parameter record for each call.
// Markup codes such as \\i and \\- are compared as raw text, because nothing here renders them.
TEST(EscapeBackslashes, DoublesEveryBackslashAndCuts) {
  EXPECT_EQ(ESCAPEBACKSLASHES(200, "C:\\data\\run\\"), "C:\\\\data\\\\run\\\\");
  // The limit counts the escaped text, not the input: the full result would be seven characters,
  // and keeping five splits the second doubled pair.
  EXPECT_EQ(ESCAPEBACKSLASHES(5, "a\\b\\c"), "a\\\\b\\");
  EXPECT_EQ(ESCAPEBACKSLASHES(200, "plain"), "plain");
}

TEST(ParameterValueText, FixedScientificPlainAndRich) {
  struct Case {
    double value;
    int32_t width, digits;
    const char* plain;
    const char* rich;
  };
  // With width 14 and 5 digits, 2.0 prints as 2 in plain text but keeps all five decimals in rich
  // text. The narrower rows give fixed decimals in both.
  const Case cases[] = {
      {NO_VALUE, 14, 5, "[none]", "[none]"},
      {0.05, 6, 3, "0.050", "0.050"},
      {1.2345e-5, 14, 5, "1.2345e-5", "1.23450\\.10\\^-5\\-"},
      {2.0, 14, 5, "2", "2.00000"},
      {-3.5e12, 14, 5, "-3.5e12", "-3.50000\\.10\\^12\\-"},
      {0.9, 9, 4, "0.9000", "0.9000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParameterValueText(c.value, c.width, c.digits, false), c.plain) << c.value;
    EXPECT_EQ(ParameterValueText(c.value, c.width, c.digits, true), c.rich) << c.value;
  }
  brunvel::FixedText<40> field;
  PARAMETERVALUETEXT(field, 0.05, 6, 3);
  EXPECT_EQ(field, "0.050");
}

class ParameterNameText : public ::testing::Test {
 protected:
  void SetUp() override {
    MODELINFO::MODEL.SPECIESNAME(1) = "monomer";
    MODELINFO::MODEL.SPECIESNAME(2) = "dimer";
    MODELINFO::MODEL.PARPERSPECIES = 2;
    MODELINFO::MODEL.PTYPE(1) = 4;
    MODELINFO::MODEL.PTYPE(2) = 6;
    MODELINFO::MODEL.SPECIESPARAMETERNAME(1) = "Molar mass";
    MODELINFO::MODEL.SPECIESPARAMETERNAME(2) = "Extinction coefficient";
    // Marks run 2, which the [SB] suffix and the shared-fraction case below depend on.
    RUNINFO::SBSTART(2) = -1;
  }
  void TearDown() override {
    MODELINFO::MODEL.SPECIESNAME(1).clear();
    MODELINFO::MODEL.SPECIESNAME(2).clear();
    MODELINFO::MODEL.PARPERSPECIES = 0;
    MODELINFO::MODEL.PTYPE.fill(0);
    RUNINFO::SBSTART(2) = 0;
  }
  // Ids combine a run and an item as run * 1000 + item, so 2001 is item 1 of run 2, while an id
  // below 1000 names no run.
  static std::string Name(int32_t type, int32_t id, int32_t units = 99, int32_t calc = 0) {
    PARAMETERDATATYPE record{};
    record.PTYPE = type;
    record.ID = id;
    record.CONCUNITS = units;
    record.CALCTYPE = calc;
    return PARAMETERNAMETEXT(300, record);
  }
};

TEST_F(ParameterNameText, EveryKindOfName) {
  EXPECT_EQ(Name(1, 2001), "Temperature (deg K) for run 2");
  EXPECT_EQ(Name(3, 1001), "Density (g/cm\xB3) for run 1");
  EXPECT_EQ(Name(12, 3), "\\iK\\n\\_eq\\- for reaction 3");
  EXPECT_EQ(Name(16, 4001), "\\ir\\n\\_meniscus\\- for run 4");
  EXPECT_EQ(Name(42, 1002), "Synthetic boundary dimer/monomer for run 1");
  // A fraction all runs share names the first synthetic-boundary run, whose values it took.
  RUNINFO::NRUNS = 3;
  // Id 2 carries no run, so the run in the text has to come from the SBSTART marks. NRUNS is 3 for
  // this call so that run 2 lies within it.
  EXPECT_EQ(Name(42, 2), "Synthetic boundary dimer/monomer for run 2");
  RUNINFO::NRUNS = 1;
  EXPECT_EQ(Name(7, 2001, 1), "Load concentration (mol/L) of monomer, run 2 [SB]");
  // Calculation type 3 turns the same kind of record into a ratio against the first species.
  EXPECT_EQ(Name(7, 1002, 1, 3), "Load concentration mol/L ratio dimer/monomer, run 1");
  EXPECT_EQ(Name(7, 2, 0), "Load concentration (g/L) of dimer");
  EXPECT_EQ(Name(4, 2), "Molar mass of dimer");
  EXPECT_EQ(Name(6, 1), "Extinction coefficient of monomer in all runs");
  EXPECT_EQ(Name(6, 3001), "Extinction coefficient of monomer in run 3");
  PARAMETERDATATYPE record{};
  record.PTYPE = 1;
  record.ID = 1001;
  // The length limit cuts the finished name, here after its first 11 characters.
  EXPECT_EQ(PARAMETERNAMETEXT(11, record), "Temperature");
}

}  // namespace
