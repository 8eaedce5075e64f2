// Copying the working control data into the stored copy and the comparison
// that names the first group of fields that differs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "tests/files/control/control_test_support.h"

namespace brunvel {
namespace {

using testing::ControlTestModel;
using testing::ControlTestPreferences;

// Holds a working record and its stored copy, both reached through one screen model. The
// constructor gives the record values that the tests then change, so a field's starting value here
// must differ from the value a test assigns to it.
class ControlDataCompareTest : public ::testing::Test {
 protected:
  ControlDataCompareTest() : screen_(prefs_) {
    // The model has three species, and its table has three parameters. Indices within those counts
    // are compared; the test of uncompared fields uses indices just beyond them.
    screen_.slots()[0] = ControlTestModel("AB", {"A", "B", "C"}, {{{0, -1}, {1, -1}, {2, 1}}, {{2, -1}, {0, 1}}},
                                          {0, 1}, {{4, "M"}, {30, "s"}, {6, "e"}});
    screen_.currentSlot = 0;
    ControlFileRecord& c = screen_.record();
    // Data sets 0 to 3 are in use, so the tests can change index 3 and expect a code, while a
    // change at index 10 is ignored.
    c.numDataSets = 4;
    c.extCoeffPar = 2;
    // Two equations let the cases below edit one, append one and remove one, each from a known
    // starting list.
    c.eqnU = {"K(1)=2*K(2)", "s(3)=s(1)"};
    c.runDescription[0] = "first run";
    c.kineticCalculator = true;
    // Kind 8 marks a cell data file, which the case for code 30 relies on when it changes a base
    // name.
    for (CFileInfo& file : c.cellFile) file.sourceKind = 8;
  }

  // Copies working into the stored copy, mutates working and compares.
  int CompareAfter(const std::function<void(ControlFileRecord&)>& change) {
    // Copying first makes both sides agree, whatever earlier calls left in the working record. A
    // code returned below then comes from this change alone.
    ControlScreenModel::CopyControlData(screen_, screen_.StoredCopy());
    change(screen_.record());
    // The result is 0 when the two agree, otherwise the code of the first differing group.
    return ControlScreenModel::CompareControlData(screen_, screen_.StoredCopy());
  }

  // Must stay declared before screen_: members are initialised in declaration order, and screen_
  // is constructed from these preferences.
  PreferenceValues prefs_ = ControlTestPreferences();
  ControlScreenModel screen_;
};

TEST_F(ControlDataCompareTest, CopyThenCompareAgrees) {
  ControlScreenModel::CopyControlData(screen_, screen_.StoredCopy());
  EXPECT_EQ(ControlScreenModel::CompareControlData(screen_, screen_.StoredCopy()), 0);
  EXPECT_EQ(screen_.StoredCopy().currentSlot, 0);
  // Compares addresses, not contents: both sides must refer to one and the same slot table, so a
  // model changed through one is seen through the other.
  EXPECT_EQ(&screen_.StoredCopy().slots(), &screen_.slots()) << "the stored copy shares the slot table";
}

TEST_F(ControlDataCompareTest, EachGroupHasItsCode) {
  // One change to the working record and the code the comparison must return for it.
  struct Case {
    int code;
    std::function<void(ControlFileRecord&)> change;
  };
  // A code can stand for several fields, and 94 is expected both for FFormula and for
  // addendumCount. FInc is split by index as well as by value and flag: values at 10 and 11 fall
  // on either side of a boundary between codes 80 and 81, flags at 13 and 14 on either side of one
  // between 83 and 84. For the second equation, a longer text gives 52 and a different text of the
  // same length gives 53; appending an equation gives 52 and removing one gives 54.
  const Case cases[] = {
      {1, [](ControlFileRecord& c) { c.controlFilePath = "/data/x.abc"; }},
      {2, [](ControlFileRecord& c) { c.developerParams[5] = 1.0; }},
      {2, [](ControlFileRecord& c) { c.developerPaths[2] = "dev"; }},
      {3, [](ControlFileRecord& c) { c.simSettings.multiWavelength = true; }},
      {4, [](ControlFileRecord& c) { c.numDataSets = 3; }},
      {5, [](ControlFileRecord& c) { c.ptsMenToBase += 1; }},
      {6, [](ControlFileRecord& c) { c.useDeletedPoints = 1; }},
      {7, [](ControlFileRecord& c) { c.claverie.nAllowedBad += 1; }},
      {7, [](ControlFileRecord& c) { c.claverie.fractDist[2] = 0.5; }},
      {8, [](ControlFileRecord& c) { c.minimize = 4; }},
      {9, [](ControlFileRecord& c) { c.maxIter = 1; }},
      {11, [](ControlFileRecord& c) { c.speciesName[2] = "Dimer"; }},
      {12, [](ControlFileRecord& c) { c.initConc[1] = 0.5; }},
      {13, [](ControlFileRecord& c) { c.rxnName[1] = "second"; }},
      {14, [](ControlFileRecord& c) { c.KeqLog[1] = true; }},
      {15, [](ControlFileRecord& c) { c.KeqHi[0] = 1e6; }},
      {16, [](ControlFileRecord& c) { c.kf[1] = 2.0; }},
      {17, [](ControlFileRecord& c) { c.kfLo[0] = 0.0; }},
      {18, [](ControlFileRecord& c) { c.krHeld[1] = false; }},
      {19, [](ControlFileRecord& c) { c.krHi[1] = 5.0; }},
      {20, [](ControlFileRecord& c) { c.kfFStatConfLev[0] = 0.9; }},
      {21, [](ControlFileRecord& c) { c.molPar[1][2] = 4.0; }},
      {22, [](ControlFileRecord& c) { c.molParLo[0][0] = 1.0; }},
      {23, [](ControlFileRecord& c) { c.molParFStatConfLev[0][1] = 0.1; }},
      {24, [](ControlFileRecord& c) { c.molParCell[2][3] = 7.0; }},
      {25, [](ControlFileRecord& c) { c.molParCellHi[0][0] = 7.0; }},
      {26, [](ControlFileRecord& c) { c.molParCellFStatConfLev[1][1] = 0.2; }},
      {27, [](ControlFileRecord& c) { c.component[1] = 2; }},
      {28, [](ControlFileRecord& c) { c.constantRatio[1] = true; }},
      {29, [](ControlFileRecord& c) { c.masterCell[3] = 0; }},
      {30, [](ControlFileRecord& c) { c.cellFile[1].baseName = "run2"; }},  // a cell data file (kind 8)
      {31, [](ControlFileRecord& c) { c.scansToFit[2] = {{1u}, 1}; }},
      {32, [](ControlFileRecord& c) { c.wavelengthsToFit[0] = {{3u}, 2}; }},
      {96, [](ControlFileRecord& c) { c.extCoeffPath[2][3] = "ext.dat"; }},
      {33, [](ControlFileRecord& c) { c.loadConc[0][1] = 0.3; }},
      {34, [](ControlFileRecord& c) { c.loadConcLo[1][0] = 0.0; }},
      {35, [](ControlFileRecord& c) { c.loadConcHi[1][0] = 9.0; }},
      {36, [](ControlFileRecord& c) { c.loadConcHeld[2][1] = true; }},
      {37, [](ControlFileRecord& c) { c.loadConcLog[2][1] = true; }},
      {38, [](ControlFileRecord& c) { c.loadConcType[3][1] = 0; }},
      {39, [](ControlFileRecord& c) { c.loadConcUnits[3][1] = 0; }},
      {40, [](ControlFileRecord& c) { c.loadConcFStatConfLev[3][0] = 0.3; }},
      {100, [](ControlFileRecord& c) { c.synBndyFrac[0][1] = 0.5; }},
      {101, [](ControlFileRecord& c) { c.synBndyFracLo[0][1] = 0.1; }},
      {102, [](ControlFileRecord& c) { c.synBndyFracHi[0][1] = 2.0; }},
      {103, [](ControlFileRecord& c) { c.synBndyFracHeld[0][1] = false; }},
      {104, [](ControlFileRecord& c) { c.synBndyFracFStatCL[0][1] = 0.4; }},
      {41, [](ControlFileRecord& c) { c.meniscus[2] = 6.0; }},
      {42, [](ControlFileRecord& c) { c.meniscusHi[2] = 6.1; }},
      {43, [](ControlFileRecord& c) { c.meniscusLog[2] = true; }},
      {44, [](ControlFileRecord& c) { c.base[2] = 7.2; }},
      {45, [](ControlFileRecord& c) { c.baseLo[2] = 7.1; }},
      {46, [](ControlFileRecord& c) { c.baseHeld[2] = false; }},
      {47, [](ControlFileRecord& c) { c.baseFStatConfLev[2] = 0.5; }},
      {48, [](ControlFileRecord& c) { c.yOffset[3] = 0.01; }},
      {49, [](ControlFileRecord& c) { c.yOffsetLo[3] = -0.1; }},
      {50, [](ControlFileRecord& c) { c.yOffsetFStatConfLev[3] = 0.5; }},
      {51, [](ControlFileRecord& c) { c.yOffsetHeld[3] = true; }},
      {97, [](ControlFileRecord& c) { c.syntheticBoundaryInit[3] = "init.ra1"; }},
      {52, [](ControlFileRecord& c) { c.eqnU[1] = "s(3)=s(1)*2"; }},
      {53, [](ControlFileRecord& c) { c.eqnU[1] = "s(3)=s(2)"; }},
      {52, [](ControlFileRecord& c) { c.eqnU.push_back("K(2)=1"); }},
      {54, [](ControlFileRecord& c) { c.eqnU.pop_back(); }},
      {55, [](ControlFileRecord& c) { c.runDescription[0] = "second run"; }},
      {58, [](ControlFileRecord& c) { c.simSettings.speed = 1000.0; }},
      {58, [](ControlFileRecord& c) { c.simSettings.schedule.push_back({}); }},
      {59, [](ControlFileRecord& c) { c.simulationWritesControl = true; }},
      {92, [](ControlFileRecord& c) { c.controlFileCopy = false; }},
      {108, [](ControlFileRecord& c) { c.simulationAbrPath = "/sim"; }},
      {106, [](ControlFileRecord& c) { c.DRatioLimit[95] = 1.0; }},
      {62, [](ControlFileRecord& c) { c.minKIntStep = 1.0; }},
      {63, [](ControlFileRecord& c) { c.krEquilibrium = 1.0; }},
      {64, [](ControlFileRecord& c) { c.NRChgMin = 1.0; }},
      {65, [](ControlFileRecord& c) { c.equilibFitEquilKinMeth[1] = 9; }},
      {66, [](ControlFileRecord& c) { c.gridTypeY = 2; }},
      {67, [](ControlFileRecord& c) { c.relStdDevToExit = 1.0; }},
      {68, [](ControlFileRecord& c) { c.LMStepBound = 1.0; }},
      {70, [](ControlFileRecord& c) { c.nSpacings[3] = 1; }},
      {71, [](ControlFileRecord& c) { c.gridDens[3][1] = 4; }},
      {72, [](ControlFileRecord& c) { c.weighting[3].stdDevUser = 0.1; }},
      {73, [](ControlFileRecord& c) { c.nSubsets = 1; }},
      {74, [](ControlFileRecord& c) { c.monteCarloMean = 0.0; }},
      {75, [](ControlFileRecord& c) { c.monteCarloStdDev = 0.0; }},
      {76, [](ControlFileRecord& c) { c.ErrEstMeth = 0; }},
      {77, [](ControlFileRecord& c) { c.FStatistics = false; }},
      {94, [](ControlFileRecord& c) { c.FFormula = 1; }},
      {78, [](ControlFileRecord& c) { c.triesMax = 1; }},
      {79, [](ControlFileRecord& c) { c.FInc[5].value = 1.0; }},
      {80, [](ControlFileRecord& c) { c.FInc[10].value = 1.0; }},
      {81, [](ControlFileRecord& c) { c.FInc[11].value = 1.0; }},
      {82, [](ControlFileRecord& c) { c.FInc[5].flag = true; }},
      {83, [](ControlFileRecord& c) { c.FInc[13].flag = true; }},
      {84, [](ControlFileRecord& c) { c.FInc[14].flag = true; }},
      {85, [](ControlFileRecord& c) { c.reportOutput.R1 = 1.0; }},
      {86, [](ControlFileRecord& c) { c.minOutput.PRODUCE = 1; }},
      {93, [](ControlFileRecord& c) { c.minScanPairPrint[15] = 1; }},
      {87, [](ControlFileRecord& c) { c.dcdtInMinCount = 2; }},
      {89, [](ControlFileRecord& c) { c.concROutput.FREQ = 3; }},
      {90, [](ControlFileRecord& c) { c.concTOutput.TYPE = 2; }},
      {91, [](ControlFileRecord& c) { c.logsOutput.PRODUCE2 = 1; }},
      {94, [](ControlFileRecord& c) { c.addendumCount = 1; }},
      {95, [](ControlFileRecord& c) { c.addendum[1].matrix = "1 2\n3 4"; }},
  };
  // Snapshot of the fixture's record, taken before the first case changes it.
  const auto original = std::make_unique<ControlFileRecord>(screen_.record());
  for (const Case& test : cases) {
    // Without this reset the changes would pile up from case to case. The case that removes an
    // equation, for example, would take away the one appended just before it instead of one of the
    // original two.
    screen_.record() = *original;
    EXPECT_EQ(CompareAfter(test.change), test.code) << "expected code " << test.code;
  }
}

TEST_F(ControlDataCompareTest, CurrentSlotAndDcdtValuesCompare) {
  ControlScreenModel::CopyControlData(screen_, screen_.StoredCopy());
  // The difference is made on the stored side this time, after the copy, so the working screen
  // keeps its valid slot 0.
  screen_.StoredCopy().currentSlot = 500;
  EXPECT_EQ(ControlScreenModel::CompareControlData(screen_, screen_.StoredCopy()), 10);
  // The count is raised before the copy so that both sides hold 2. Code 87 for the count is then
  // out of the way, and index 1 lies within the counted values.
  screen_.record().dcdtInMinCount = 2;
  ControlScreenModel::CopyControlData(screen_, screen_.StoredCopy());
  // Changed after the copy, so this value is the difference that code 88 reports.
  screen_.record().dcdtInMin[1] = -2;
  EXPECT_EQ(ControlScreenModel::CompareControlData(screen_, screen_.StoredCopy()), 88);
}

TEST_F(ControlDataCompareTest, FirstDifferenceInOrderWins) {
  // Three groups differ at once, with codes 29, 55 and 94 when taken singly. The master cell's 29
  // is returned because its group is checked before the other two.
  EXPECT_EQ(CompareAfter([](ControlFileRecord& c) {
              c.masterCell[3] = 1;
              c.runDescription[0] = "later";
              c.addendumCount = 2;
            }),
            29);
  // The changes of the previous call are still in the working record, but the copy at the start of
  // this call puts them on both sides. In both fields below the second index is the data set,
  // which is why the lower data set decides the result.
  EXPECT_EQ(CompareAfter([](ControlFileRecord& c) {
              c.extCoeffPath[0][1] = "e1";  // data set 1, code 96
              c.loadConc[0][0] = 1.0;       // data set 0, code 33: data set 0 is checked first
            }),
            33);
  // The flag sits at entry 0 and the value at entry 19. A comparison going entry by entry would
  // meet the flag first and return 82, so 81 shows that the values are gone through before the
  // flags.
  EXPECT_EQ(CompareAfter([](ControlFileRecord& c) {
              c.FInc[0].flag = true;  // 82
              c.FInc[19].value = 9;   // 81: values come before flags
            }),
            81);
}

TEST_F(ControlDataCompareTest, NaNDiffersAndUnsetAgrees) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Set before the copy, so both sides hold NaN and the empty change adds nothing. The fields are
  // compared as numbers, where NaN is unequal even to itself; a comparison of raw bytes would
  // return 0 here.
  screen_.record().Keq[0] = nan;
  EXPECT_EQ(CompareAfter([](ControlFileRecord&) {}), 14) << "a NaN differs from itself";
  // NO_VALUE equals itself, so a constant left unset on both sides does not count as a difference.
  screen_.record().Keq[0] = NO_VALUE;
  EXPECT_EQ(CompareAfter([](ControlFileRecord&) {}), 0);
}

TEST_F(ControlDataCompareTest, UncomparedFieldsLeaveTheStatusAlone) {
  // These changes are made in one call, so if one of the fields becomes part of the comparison,
  // the returned code is the clue to which. Several have a compared neighbour: runDescription[0]
  // gives 55 while index 3 gives nothing, and a weighting's stdDevUser gives 72 while its
  // stdDevPath gives nothing.
  EXPECT_EQ(CompareAfter([](ControlFileRecord& c) {
              c.KeqDerived[0] = c.KeqFromFit[0] = true;
              c.perturbAll = !c.perturbAll;
              c.labelPlots = !c.labelPlots;
              c.plotColors[3] = 1;
              c.pointSize[0] = 5;
              c.paramFmt = "%10.3f";
              c.SBPerCell = true;
              c.baseAdj.nSmooth = 3;
              c.noiseSpectrumPath = "noise";
              c.eqn = "r(1,2)=1.0";
              c.runDescription[3] = "other";
              c.fitRangeStart[0] = 6.0;
              c.loadConcReadOnly[0][0] = c.meniscusGiven[0] = true;
              c.analysisLetter = 'E';
              c.firstRow = 3;
              c.weighting[0].stdDevPath = "sd.txt";
              c.molPar[5][0] = 1.0;  // row beyond the table's three parameters
              c.speciesName[3] = "D";  // species beyond the model's three
              c.masterCell[10] = 2;  // data set beyond numDataSets
            }),
            0);
}

TEST_F(ControlDataCompareTest, CopyLeavesWhatItDoesNotCopy) {
  ControlScreenModel& stored = screen_.StoredCopy();
  // The marks are written to the stored copy alone, so they survive only if the copy passes these
  // fields by. Replacing the copy by a plain assignment of the whole record would overwrite them
  // with the working values.
  stored.record().noiseSpectrumPath = "kept";
  stored.record().runDescription[2] = "kept";
  stored.record().baseAdj.nPoints = 42;
  ControlScreenModel::CopyControlData(screen_, stored);
  EXPECT_EQ(stored.record().noiseSpectrumPath, "kept");
  EXPECT_EQ(stored.record().runDescription[2], "kept");
  EXPECT_EQ(stored.record().baseAdj.nPoints, 42);
  // The first description is copied although the third is not, in line with the comparison, which
  // looks at the first and ignores the fourth.
  EXPECT_EQ(stored.record().runDescription[0], "first run");
}

// A selection compares by the flags it selects: the six-flags-a-character
// form of a file and a run's own count are the same choice.
TEST_F(ControlDataCompareTest, SelectionsCompareByTheirFlags) {
  // A selection is a list of 32-bit words and a count of flags, and flag 0 is the lowest bit of
  // the first word. In the fourth row 0xDF sets flags 0 to 4, 6 and 7; with a count of 6 the last
  // two do not count, nor does the second word, so the choice equals 0x1F. In the sixth row 0x21
  // adds flag 5, which the stored count of 5 does not reach, so it is a real difference. In the
  // last row the top bit of the second word is flag 63 of 64.
  const struct {
    ControlBitSet stored, working;
    int code;
  } cases[] = {
      {{{0x1Fu}, 6}, {{0x1Fu}, 5}, 0},               // five scans read back as six flags
      {{{0x01u}, 6}, {{0x01u}, 1}, 0},               // one wavelength read back as six flags
      {{{0x1Bu, 0u}, 36}, {{0x1Bu}, 5}, 0},          // clear flags past the shorter count
      {{{0x1Fu}, 6}, {{0xDFu, 9u}, 6}, 0},           // stray bits past the count select nothing
      {{{0x1Fu}, 6}, {{0x1Du}, 5}, 31},              // a scan left out
      {{{0x01u}, 5}, {{0x21u}, 6}, 31},              // a flag past the stored count
      {{{0u, 0x80000000u}, 64}, {{0u, 0u}, 64}, 31}  // the last flag of a second word
  };
  for (const auto& test : cases) {
    // The stored form goes into the working record first, because CompareAfter copies it from
    // there to the stored copy before putting the other form in its place.
    screen_.record().scansToFit[1] = test.stored;
    EXPECT_EQ(CompareAfter([&](ControlFileRecord& c) { c.scansToFit[1] = test.working; }), test.code)
        << test.working.bitCount << " against " << test.stored.bitCount;
    screen_.record().wavelengthsToFit[3] = test.stored;
    // Wavelengths must follow the same rule as scans, so the same pairs are used and an expected
    // 31 becomes 32. The scan selection left from the check above does not disturb this one, since
    // the copy makes it equal on both sides.
    EXPECT_EQ(CompareAfter([&](ControlFileRecord& c) { c.wavelengthsToFit[3] = test.working; }),
              test.code == 0 ? 0 : 32);
    // Both selections are emptied so that the next row starts without flags from this one.
    screen_.record().scansToFit[1] = screen_.record().wavelengthsToFit[3] = {};
  }
}

TEST_F(ControlDataCompareTest, SelfCopyChangesNothing) {
  ControlFileRecord& c = screen_.record();
  // Strings, a selection, and single numbers are filled in, so that the self-copy below has
  // different kinds of fields it could damage.
  c.controlFilePath = "/data/run.abc";
  c.cellFile[0].baseName = "run";
  c.scansToFit[0] = {{0x5u}, 3};
  c.molParCell[1][2] = 3.5;
  c.Keq[1] = 2.0;
  // This ordinary copy comes first and serves as the reference that the record is compared with
  // after the self-copy.
  ControlScreenModel::CopyControlData(screen_, screen_.StoredCopy());
  // Source and destination are the same object. A copy that cleared its destination before reading
  // the source would lose the path and the selections here.
  ControlScreenModel::CopyControlData(screen_, screen_);
  EXPECT_EQ(ControlScreenModel::CompareControlData(screen_, screen_.StoredCopy()), 0);
  // Looked at directly as well, so the check does not rest on the comparison alone.
  EXPECT_EQ(c.scansToFit[0].bitCount, 3);
  EXPECT_EQ(c.controlFilePath, "/data/run.abc");
}

TEST(ControlSubRecordsTest, SimSettingsCompareEveryField) {
  SimSettings a;
  SimDefaultsInit(a);
  SimSettings b;
  SimSettingsCopy(b, a);
  EXPECT_TRUE(SimSettingsIsEqual(a, b));
  // Copying settings onto themselves must leave them as they were, the schedule list included.
  SimSettingsCopy(a, a);
  EXPECT_TRUE(SimSettingsIsEqual(a, b));
  b.iRefFloat = 5000.0f;
  EXPECT_FALSE(SimSettingsIsEqual(a, b));
  // Assigning the whole struct undoes the previous change, so the next check again starts from two
  // equal settings.
  b = a;
  // Each side gets a schedule row of its own, and the two must still agree: rows are compared by
  // content. The next change, to a single value inside one row, must then be noticed.
  b.schedule.push_back({});
  a.schedule.push_back({});
  EXPECT_TRUE(SimSettingsIsEqual(a, b));
  b.schedule[0].values[3] = 1.0;
  EXPECT_FALSE(SimSettingsIsEqual(a, b));
  // The row's value is put back first; otherwise it would still make the two unequal and the check
  // of dataType would prove nothing.
  b = a;
  b.dataType = 1;
  EXPECT_FALSE(SimSettingsIsEqual(a, b));

  // Differs answers the opposite question to SimSettingsIsEqual: true means that the entries are
  // not the same. Two freshly made entries agree, one changed value separates them, and a copy
  // brings them together again.
  AddendumEntry x, y;
  EXPECT_FALSE(AddendumEntry::Differs(x, y));
  y.values[4] = 1;
  EXPECT_TRUE(AddendumEntry::Differs(x, y));
  AddendumEntry::Copy(x, y);
  EXPECT_FALSE(AddendumEntry::Differs(x, y));
}

}  // namespace
}  // namespace brunvel
