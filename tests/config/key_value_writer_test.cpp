// Lines of the key-and-value writer over the preferences table.
#include "config/key_value_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/config/preference_fixture.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

class KeyValueWriterTest : public testing::PreferencesFixture {
 protected:
  static std::string Written(const PreferenceRecord* table = PreferencesTable) {
    std::ostringstream out;
    PreferenceTableWrite(table, out);
    return out.str();
  }
  static bool Has(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
  }
  static bool HasKey(const std::string& text, const std::string& key) {
    return ("\n" + text).find("\n" + key + "\t") != std::string::npos;
  }
};

TEST_F(KeyValueWriterTest, DefaultsFileHoldsEveryWrittenKey) {
  thePreferences.gridTypeX = 1;
  PreferenceDefaultsSet(PreferencesTable);
  const std::string text = Written();
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  // 260 keys less 6 not written, 2 read only, 2 retired, WDAradii and the
  // unused debug outputs, plus two more lines for each of six 3-element arrays.
  EXPECT_EQ(lines, 260u - 12u + 12u);
  for (const char* absent : {"fitScreenPointSize", "fitPrintPointSize", "plotTicks", "useNREquilibration",
                             "wtAbsorbanceScans", "weightUseError", "WDAradii", "debugOutputFiles(1)"}) {
    EXPECT_FALSE(HasKey(text, absent)) << absent;
  }
  EXPECT_TRUE(Has(text, "fractDist(1)\t1\tFraction meniscus-base for density 1\t-1"));
  EXPECT_TRUE(Has(text, "fractDist(3)\t1\tFraction meniscus-base for density 3\t-1"));
  EXPECT_TRUE(Has(text, "gridTypeX\tTICKS\tmarking for fitting plots, x-axis\t517"));
  EXPECT_TRUE(Has(text, "rFractDcdt0\t0.153846\tdc/dt range margin at the meniscus\t-1"));
  EXPECT_TRUE(Has(text, "dcdtReportColSeparator\t9\tchar which separates columns in dc/dt report files\t-1"));
  EXPECT_TRUE(Has(text, "relParToExit\t1e-15\trelative parameter change to end a fit\t-1"));
  EXPECT_TRUE(Has(text, "sRatioDefaultLimit\t[none]\tdefault limit of s/so\t-1"));
  EXPECT_TRUE(Has(text, "simDefSpeed\t50000\tsimulation default rotor speed (rpm)\t787"));
  EXPECT_TRUE(Has(text, "simDefType\tV\tsimulation default type V=sed vel  E=sed equil\t787"));
  EXPECT_TRUE(Has(text, "FIncMb\t0.01 TRUE\tinitial absolute increment in F-statistics for parameter type men,base\t-1"));
  EXPECT_TRUE(Has(text, "concUnitsControl\tg/L\tdefault units for loading concentrations\t-1"));
  EXPECT_TRUE(Has(text, "polyMeth\tISOENR\tpolymerization method\t-1"));
  EXPECT_TRUE(Has(text, "owner\t\"\"\tlast name of person responsible for this copy of Brunvel\t-1"));
}

TEST_F(KeyValueWriterTest, ListsFractionsOutputsAndDebugRecords) {
  PreferenceSet& p = thePreferences;
  PreferenceDefaultsSet(PreferencesTable);
  for (int k = 0; k < 16; ++k) p.minScanPairPrint[k] = k;
  p.initialEquilKinMeth[0] = 3;
  p.initialEquilKinMeth[1] = 1;
  p.expCoeffsS[1] = FRACTION{2, 3};
  p.expCoeffsS[2] = FRACTION{-4, 6};
  p.concROutput = OutputFileSpecMake(2, 1, 0, true, false, 5.95, NO_VALUE, 3);
  p.logsOutput = OutputFileSpecMake(4, 0, 4, false, false, 0.0, 0.0, 0);
  DebugOutputFile& debug = p.debugOutputFiles[1];
  debug.description = "Deconvolution calculation details";
  debug.baseFileName = "Deconv_Detail";
  debug.enabled = true;
  debug.number = 0;
  debug.params[0] = DebugOutputParam{"Scan", 1, 20, 0.0};
  debug.params[2] = DebugOutputParam{"Center r of 11", 2, 0, 6.123456789};
  const std::string text = Written();
  EXPECT_TRUE(Has(text, "minScanPairPrint\t16 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\twhich scan pairs to print "
                        "(start,end,show,skip)\t-1"));
  EXPECT_TRUE(Has(text, "initialEquilKinMeth\t2 3 1\tmethod for kinetics/equilibrium\t458"));
  EXPECT_TRUE(Has(text, "expCoeffsS\t0 2/3 -2/3 0\ta0, a1, a2 a3 in dependence of s on n-mer\t-1"));
  EXPECT_TRUE(Has(text, "concROutput\tTRUE UNUSED MolPerL UNUSED 5.95 [none] 3\tConc(r) file: produce [unused] "
                        "concUnits [unused] r0 r1 freq\t-1"));
  EXPECT_TRUE(Has(text, "logsOutput\tUNUSED 4\tLog files: unused produceLogs\t-1"));
  EXPECT_TRUE(Has(text, "debugOutputFiles(2)\t\"Deconvolution calculation details\"\t\"Deconv_Detail\" TRUE 0 0 "
                        "\"Scan\" 1 20 \"[unused]\" 0 0 \"Center r of 11\" 2 6.123456789\tdebugging output file "
                        "[developer only]\t787"));
  EXPECT_FALSE(HasKey(text, "debugOutputFiles(1)"));
}

TEST_F(KeyValueWriterTest, LineLayoutCommentsAndRefusedTexts) {
  double values[3] = {1e-9, NO_VALUE, -6.25};
  int32_t count = 3;
  std::string text = "a \"quoted\" name";
  std::string path = "/data/runs";
  PreferenceRecord table[6];
  PreferenceRecordInit(table[0], "radii", kPrefDoubleList, &count, values, 0, 0, 0, -1, NO_VALUE, false, false,
                       false, 0, 0, nullptr, 3);
  PreferenceRecordInit(table[1], "section", kPrefComment, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false, false,
                       false, 0, -1, "Paths %1and folders");
  PreferenceRecordInit(table[2], "bad", kPrefText, &text, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false, 0, -1,
                       "");
  PreferenceRecordInit(table[3], "good", kPrefText, &path, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false, 0, -1,
                       "");
  PreferenceRecordInit(table[4], "blank", kPrefComment, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false,
                       0, -1, nullptr);
  PreferenceRecordInit(table[5], "", kPrefInt32, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false, 0, -1,
                       nullptr);
  // Lists of reals are written exactly, so that small values survive.
  EXPECT_EQ(Written(table), "radii\t3 1e-09 -9.87654e-35 -6.25\t\n// Paths and folders\ngood\t\"/data/runs\"\t\t-1\n//\n");
  EXPECT_FALSE(KeyValueTextStorable("two\nlines"));
  EXPECT_FALSE(KeyValueTextStorable("cr\r"));
  EXPECT_TRUE(KeyValueTextStorable("C:\\data // not a comment"));
}

// Types the preferences table does not use still read back what was written.
TEST_F(KeyValueWriterTest, OtherWritableTypesRoundTrip) {
  struct Values {
    int16_t port = 0;
    int32_t radiiCount = 0;
    double radii[4] = {};
    int32_t indexCount = 0;
    int32_t indexes[3] = {};
    double limits[2] = {};
    bool absolute[2] = {};
    int32_t units[2] = {};
  };
  KeywordEntry unitNames[2] = {{0, "g/L"}, {1, "mol/L"}};
  auto table = [&unitNames](Values& v, PreferenceRecord (&records)[6]) {
    PreferenceRecordInit(records[0], "port", kPrefInt16, &v.port, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false,
                         0, -1, nullptr);
    PreferenceRecordInit(records[1], "radii", kPrefDoubleList, &v.radiiCount, v.radii, 0, 0, 0, -1, NO_VALUE, false,
                         false, false, 0, -1, nullptr, 4);
    PreferenceRecordInit(records[2], "indexes", kPrefIntListFrom0, &v.indexCount, v.indexes, 0, 0, 0, -1, NO_VALUE,
                         false, false, false, 0, -1, nullptr, 3);
    PreferenceRecordInit(records[3], "limit()", kPrefDoubleFlagArray, v.limits, v.absolute, 0, 0, 2, -1, NO_VALUE,
                         false, false, false, 0, -1, nullptr);
    PreferenceRecordInit(records[4], "unit()", kPrefKeywordArray, v.units, unitNames, 0, 0, 2, 0, NO_VALUE, false,
                         false, false, 2, -1, nullptr);
    PreferenceRecordInit(records[5], "", kPrefInt32, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false, 0,
                         -1, nullptr);
  };
  Values written;
  written.port = static_cast<int16_t>(50000);
  written.radiiCount = 4;
  const double radii[4] = {5.9, 1e-12, NO_VALUE, 7.123456789012345};
  std::copy(radii, radii + 4, written.radii);
  written.indexCount = 3;
  written.indexes[0] = 0;
  written.indexes[1] = 4;
  written.indexes[2] = 17;
  written.limits[1] = 0.25;
  written.absolute[1] = true;
  written.units[0] = 1;
  written.units[1] = 0;
  PreferenceRecord out[6];
  table(written, out);
  const std::string text = Written(out);
  EXPECT_NE(text.find("port\t50000\t\t-1\n"), std::string::npos) << text;

  Values read;
  PreferenceRecord in[6];
  table(read, in);
  ASSERT_TRUE(Parse(text, in));
  EXPECT_EQ(read.port, written.port);
  EXPECT_EQ(read.radiiCount, 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(read.radii[k], written.radii[k]) << k;
  EXPECT_EQ(read.indexCount, 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(read.indexes[k], written.indexes[k]) << k;
  EXPECT_EQ(read.limits[1], 0.25);
  EXPECT_TRUE(read.absolute[1]);
  EXPECT_FALSE(read.absolute[0]);
  EXPECT_EQ(read.units[0], 1);
  EXPECT_EQ(read.units[1], 0);
}

}  // namespace
}  // namespace brunvel
