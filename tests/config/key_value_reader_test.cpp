// Statements of the key-and-value reader: keys, subscripts, continuations,
// comments, unknown keys, values by type and the capacity of every store.
#include "config/key_value_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/config/preference_fixture.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

class KeyValueReaderTest : public testing::PreferencesFixture {
 protected:
  // Keeps what each read collected for its caller.
  bool Parse(const std::string& text, PreferenceRecord* table = PreferencesTable, int32_t version = 10,
             int32_t currentIndex = 0) {
    const bool accepted = PreferencesFixture::Parse(text, table, version, currentIndex);
    collected_.insert(collected_.end(), state_.messages.begin(), state_.messages.end());
    return accepted;
  }
  // The boxes shown, then what the reads collected.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& message : answerer_.messages()) texts.push_back(message.text);
    texts.insert(texts.end(), collected_.begin(), collected_.end());
    return texts;
  }

  std::vector<std::string> collected_;
};

TEST_F(KeyValueReaderTest, SubscriptsAndCurrentIndex) {
  PreferenceSet& p = thePreferences;
  EXPECT_TRUE(Parse("fractDist(2)\t0.25\n"));
  EXPECT_EQ(p.claverie.fractDist[0], 1.0);
  EXPECT_EQ(p.claverie.fractDist[1], 0.25);
  EXPECT_TRUE(Parse("fractDist\t0.5\n", PreferencesTable, 10, 2));
  EXPECT_EQ(p.claverie.fractDist[1], 0.5);

  EXPECT_FALSE(Parse("fractDist(1,2)\t0.75\n"));
  EXPECT_EQ(p.claverie.fractDist[0], 1.0);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], "The preferences file line \"fractDist(1,2)\t0.75\" has too many subscripts\nIt will be ignored");
}

TEST_F(KeyValueReaderTest, ElementIndexOfMultiDimensionalKeys) {
  std::vector<double> cube(3 * 96 * 33, 0.0);
  double grid[9] = {};
  PreferenceRecord table[3];
  PreferenceRecordInit(table[0], "molPar(,,)", kPrefDoubleArray, cube.data(), nullptr, 96, 33,
                       static_cast<int32_t>(cube.size()), -1, 0.0, false, false, false, 0, -1, nullptr);
  PreferenceRecordInit(table[1], "fractDist(,)", kPrefDoubleArray, grid, nullptr, 0, 3, 9, -1, 0.0, false, false,
                       false, 0, -1, nullptr);
  PreferenceRecordInit(table[2], "", kPrefInt32, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false, 0, -1,
                       nullptr);
  EXPECT_TRUE(Parse("molPar(2,3,4) 7.5\nfractDist(2) 4.5\n", table));
  EXPECT_EQ(cube[3237], 7.5);
  EXPECT_EQ(grid[5], 4.5);

  // Outside an extent or beyond the storage: refused, nothing stored.
  for (const char* line : {"molPar(1,97,1) 1", "molPar(1,1,34) 1", "molPar(4,1,1) 1", "fractDist(0,1) 1",
                           "fractDist(4,1) 1"}) {
    EXPECT_FALSE(Parse(std::string(line) + "\n", table)) << line;
  }
  EXPECT_EQ(Texts().back(),
            "The preferences file line 1\n\"fractDist(4,1) 1\"\nholds more than Brunvel can store\nIt will be "
            "ignored\n\nPath: /test/Preferences.txt");
  for (double value : grid) EXPECT_TRUE(value == 0.0 || value == 4.5);
}

TEST_F(KeyValueReaderTest, ContinuationsCommentsAndRetiredKeys) {
  PreferenceSet& p = thePreferences;
  const std::string text =
      "// a comment line\n"
      "\n"
      "owner\t\"Sved\n"
      "  &berg // not part\n"
      "&\"\tdescription // trailing\n"
      "dcdtReportDir\t\"//server/reports\"\t// kept inside quotes\n"
      "plotTicks\tFALSE\n"
      "fitScreenPointSize\t12\n"
      "scanFileExts\t\"RA?\"\r\n";
  EXPECT_TRUE(Parse(text));
  EXPECT_EQ(p.owner, "Svedberg");
  EXPECT_EQ(p.plotOptions.dcdtReportDir, "//server/reports");
  EXPECT_FALSE(p.plotTicks);
  EXPECT_EQ(p.scanFileExts, "RA?");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(KeyValueReaderTest, UnknownKeysAreReportedByTheirVersion) {
  EXPECT_FALSE(Parse("futureKey\t1\tfrom a newer program\t800\n"));
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(Parse("\noldKey\t1\tdescription\t748\nnoVersion 2\n"));
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[0],
            "The preferences file line 2\n\"oldKey\t1\tdescription\t748\"\nbegins with the unrecognized symbol "
            "\"oldKey\"It will be ignored\n\nPath: /test/Preferences.txt");
  EXPECT_EQ(Texts()[1],
            "The preferences file line 3\n\"noVersion 2\"\nbegins with the unrecognized symbol \"noVersion\"It will be "
            "ignored\n\nPath: /test/Preferences.txt");
  EXPECT_EQ(state_.unknownLines, (std::vector<std::string>{"oldKey\t1\tdescription\t748", "noVersion 2"}));
  // Nothing is shown in the middle of the read; the caller shows all at once.
  EXPECT_TRUE(answerer_.messages().empty());
  KeyTableMessagesShow(state_);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, state_.messages[0] + "\n\n" + state_.messages[1]);
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Warning);
  reader_.reportUnknownKeys = false;
}

TEST_F(KeyValueReaderTest, NewerVersionIsReadAfterItsMessage) {
  EXPECT_TRUE(Parse("maxNMers\t77\n", PreferencesTable, 11));
  EXPECT_EQ(thePreferences.maxNMers, 77);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], "Preference file version is 11, but Brunvel only supports version <= 10");
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Error);
}

TEST_F(KeyValueReaderTest, ValuesByType) {
  PreferenceSet& p = thePreferences;
  const std::string text =
      "initialEquilKinMeth\t2 3 1\n"
      "expCoeffsS\t0 2/3 0 -1\tdescription\n"
      "key\t[none]\n"
      "maxKIntSteps\t123456789012\n"
      "dcdtReportColSeparator\t44\n"
      "gridTypeY\tTICKS\n"
      "polyMeth\tISODES2\n"
      "concUnitsControl\tmol/L\n"
      "FIncK\t[none] true\n"
      "relParToExit\t[none]\n"
      "controlScreenSizeX\t2.5\n"
      "simDefType\tE\tdescription\n"
      "paramFmt\t\"%12.4f and much more text\"\n"
      "minOutput\tTRUE TRUE MolPerL FALSE\tMinimum file\n"
      "logsOutput\tUNUSED 3\tLog files: unused produceLogs\t-1\n"
      "concROutput\tTRUE UNUSED ScanUn UNUSED 6.1 6.9 5\n";
  EXPECT_TRUE(Parse(text));
  EXPECT_EQ(p.initialEquilKinMethCount, 0);  // fixed-count lists keep their count variable
  EXPECT_EQ(p.initialEquilKinMeth[0], 3);
  EXPECT_EQ(p.initialEquilKinMeth[1], 1);
  EXPECT_EQ(p.expCoeffsS[1].NUMERATOR, 2);
  EXPECT_EQ(p.expCoeffsS[1].DENOMINATOR, 3);
  EXPECT_EQ(p.expCoeffsS[3].NUMERATOR, -1);
  EXPECT_EQ(p.expCoeffsS[3].DENOMINATOR, 1);
  EXPECT_EQ(p.key, -1);
  EXPECT_EQ(p.maxKIntSteps, 123456789012LL);
  EXPECT_EQ(p.plotOptions.dcdtReportColSeparator, ',');
  EXPECT_EQ(p.gridTypeY, 1);
  EXPECT_EQ(p.polyMeth, 4);
  EXPECT_EQ(p.concUnitsControl, 1);
  EXPECT_EQ(p.FIncK.value, NO_VALUE);
  EXPECT_TRUE(p.FIncK.absolute);
  EXPECT_EQ(p.relParToExit, NO_VALUE);
  EXPECT_EQ(p.controlScreenSizeX, 2.5f);
  EXPECT_EQ(p.simDefaults.type, 'E');
  EXPECT_STREQ(p.paramFmt, "%12.4f an");  // cut to the ten-byte buffer
  EXPECT_EQ(p.minOutput.PRODUCE, 1);
  EXPECT_EQ(p.minOutput.PRODUCE2, 1);
  EXPECT_EQ(p.minOutput.TYPE, 1);
  EXPECT_EQ(p.minOutput.NUMBERSEQ, 0);
  EXPECT_EQ(p.logsOutput.PRODUCE, 0);
  EXPECT_EQ(p.logsOutput.PRODUCE2, 3);
  EXPECT_EQ(p.concROutput.TYPE, 2);
  EXPECT_EQ(p.concROutput.R0, 6.1);
  EXPECT_EQ(p.concROutput.R1, 6.9);
  EXPECT_EQ(p.concROutput.FREQ, 5);
  EXPECT_TRUE(Texts().empty());

  // An output line with fewer than four words is refused (and says so).
  EXPECT_FALSE(Parse("reportOutput\tTRUE FALSE\n"));
  EXPECT_EQ(Texts().back(), "The preferences file line \"reportOutput\tTRUE FALSE\" describing output files has invalid format");
}

TEST_F(KeyValueReaderTest, CountsBeyondTheStorageAreRefused) {
  PreferenceSet& p = thePreferences;
  EXPECT_FALSE(Parse("minScanPairPrint\t17 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n"));
  EXPECT_EQ(p.minScanPairPrint[0], -1);
  EXPECT_FALSE(Parse("expCoeffsS\t1 2 3 4 5\n"));
  EXPECT_EQ(p.expCoeffsS[0].NUMERATOR, 0);
  EXPECT_FALSE(Parse("gridDens(4)\t2\n"));
  EXPECT_FALSE(Parse("gridDens(0)\t2\n"));
  EXPECT_FALSE(Parse("gridDens\t2\n"));  // no subscript and no current element
  EXPECT_FALSE(Parse("WDAradii\t2 5.9 6.0\n"));  // no storage attached
  EXPECT_EQ(Texts().size(), 6u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.claverie.gridDens[i], 1);

  char buffer[12] = {};
  PreferenceRecord table[2];
  PreferenceRecordInit(table[0], "notes", kPrefTextList, buffer, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false,
                       sizeof buffer, -1, nullptr);
  PreferenceRecordInit(table[1], "", kPrefInt32, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false, 0, -1,
                       nullptr);
  EXPECT_FALSE(Parse("notes\tabc\nnotes\tdefg\nnotes\txy\n", table));
  EXPECT_STREQ(buffer, "abc");
  EXPECT_STREQ(buffer + 4, "defg");
  EXPECT_EQ(buffer[9], '\0');
}

TEST_F(KeyValueReaderTest, CountedListOfRealsWithUnsetAndBadValues) {
  std::vector<double> values(6, 0.0);
  int32_t count = 0;
  PreferenceRecord table[2];
  PreferenceRecordInit(table[0], "radii", kPrefDoubleList, &count, values.data(), 0, 0, 0, -1, NO_VALUE, false, false,
                       false, 0, -1, nullptr, 6);
  PreferenceRecordInit(table[1], "", kPrefInt32, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false, 0, -1,
                       nullptr);
  EXPECT_TRUE(Parse("radii\t5 1e-9 [none] 6.5 oops 7\n", table));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(values[0], 1e-9);
  EXPECT_EQ(values[1], NO_VALUE);
  EXPECT_EQ(values[2], 6.5);
  EXPECT_EQ(values[3], NO_VALUE);
  EXPECT_EQ(values[4], NO_VALUE);
}

TEST_F(KeyValueReaderTest, AddendumBlocksAndQuadrupleLists) {
  AddendumBlock blocks[2];
  std::vector<KeyTableQuadruple> received;
  PreferenceRecord table[3];
  PreferenceRecordInit(table[0], "AddendumBegin", kPrefAddendum, blocks, nullptr, 0, 0, 0, -1, NO_VALUE, false, false,
                       false, 0, -1, nullptr);
  PreferenceRecordInit(table[1], "schedule", kPrefQuadrupleList, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false,
                       false, false, 0, -1, nullptr);
  PreferenceRecordInit(table[2], "", kPrefInt32, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false, 0, -1,
                       nullptr);
  const std::string text =
      "\n"
      "AddendumBegin \t\"Notes\"\n"
      "2 7 1 2 3 4 5\n"
      "first line\n"
      "// skipped\n"
      "&second line\n"
      "AddendumEnd \t\"Notes\"\n"
      "schedule 1,2,0.5,1e3,,3,4,5,6,9\n"
      "unknownAfter 1\n";
  std::istringstream file(text);
  reader_ = KeyTableReader{};
  reader_.kindName = "control";
  reader_.file = &file;
  reader_.table = table;
  reader_.highestVersion = 5;
  reader_.fileVersion = 5;
  reader_.reportUnknownKeys = true;
  reader_.owner = [&received](const KeyTableQuadruple& q) { received.push_back(q); };
  KeyTableReaderReset(state_);
  EXPECT_FALSE(PreferenceFileParse(reader_, state_));
  collected_ = state_.messages;
  EXPECT_EQ(state_.addendumCount, 1);
  EXPECT_EQ(blocks[1].name, "Notes");
  EXPECT_EQ(blocks[1].code, 2);
  EXPECT_EQ(blocks[1].code2, 7);
  EXPECT_EQ(blocks[1].values[4], 5);
  EXPECT_EQ(blocks[1].text, "first line\n&second line");
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].first, 1);
  EXPECT_EQ(received[0].second, 10);
  EXPECT_EQ(received[0].third, 0.5);
  EXPECT_EQ(received[0].fourth, 1000.0);
  EXPECT_EQ(received[1].first, 3);
  EXPECT_EQ(received[1].second, 30);
  // The statement after the block has its own line number: each line counted once.
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].rfind("The control file line 9\n", 0), 0u) << Texts()[0];
}

// Damaged statements never store outside their records and never crash.
TEST_F(KeyValueReaderTest, DamagedStatementsAreHarmless) {
  for (const char* line :
       {"fractDist(", "fractDist(x)\t2", "fractDist()\t2", "gridDens(99999999999)\t2", "gridDens(-3)\t2",
        "debugOutputFiles(1)\t\"a\"", "debugOutputFiles(31)\t\"a\"\t\"b\" TRUE 0 0 \"p\" 1 2 \"q\" 1 2 \"r\" 1 2",
        "minScanPairPrint\t-5 1 2", "minScanPairPrint\t99999999999", "expCoeffsS", "reportOutput", "owner",
        "WDARadiiCalc(4)\t\"x\"", "plotErrorBarColor(3,1)\t5", "&orphan continuation"}) {
    Parse(std::string(line) + "\n");
  }
  EXPECT_EQ(thePreferences.claverie.fractDist[0], 1.0);
  EXPECT_EQ(thePreferences.claverie.gridDens[2], 1);
  EXPECT_EQ(thePreferences.minScanPairPrint[0], -1);
  EXPECT_EQ(thePreferences.debugOutputFiles[0].description, "[not in use]");
  EXPECT_EQ(thePreferences.WDARadiiCalc[2], "");
  EXPECT_EQ(thePreferences.owner, "");
}

TEST_F(KeyValueReaderTest, QuotedValueSplit) {
  std::string quoted;
  std::string rest;
  QuotedValueSplit("key\t\"a b\" tail", quoted, rest);
  EXPECT_EQ(quoted, "a b");
  EXPECT_EQ(rest, " tail");
  QuotedValueSplit("key\t\"open end", quoted, rest);
  EXPECT_EQ(quoted, "open end");
  QuotedValueSplit("key\tnone", quoted, rest);
  EXPECT_EQ(quoted, "");
}

}  // namespace
}  // namespace brunvel
