// Resets of the control data: the whole record against the preferences it
// copies, one data set, the molecular parameters, every confidence level and
// the best-fit marks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/files/control/control_test_support.h"

namespace brunvel {
namespace {

using testing::ControlTestPreferences;

// One named check on the record. A predicate instead of an expected value lets a single table
// cover fields of different types and whole loops.
struct ResetCase {
  const char* what;
  std::function<bool(const ControlFileRecord&)> holds;
};

TEST(ControlDataResetTest, ResetGivesEveryFieldItsDefault) {
  const PreferenceValues p = ControlTestPreferences();
  ControlScreenModel screen(p);
  // The reference is taken once and read again after the reset, so the test relies on
  // ControlDataReset refilling this same record and not replacing it.
  ControlFileRecord& c = screen.record();
  // Constructing the screen already runs one reset. It takes ptsMenToBase from the record's own
  // default, still 500 at that moment, and only then copies the Claverie preferences.
  EXPECT_EQ(c.ptsMenToBase, 500) << "the first reset sees the construction default";
  // Dirty the record first so that every default is seen to be written.
  c.numDataSets = 5;
  c.simulation = true;
  c.fitType = true;
  c.eqnU = {"K(1)=2"};
  c.addendumCount = 2;
  c.addendum[1].kind = 2;
  c.developerOptions[7] = true;
  c.debugOutputs[29] = true;
  // The marks sit at high indexes, such as Keq[94] and molParCell[95][31], so a reset loop that
  // ends too early leaves one behind.
  c.Keq[94] = 3.0;
  c.molPar[7][95] = 1.0;
  c.molParCell[95][31] = 1.0;
  c.loadConc[31][11] = 2.0;
  c.firstRow = 4;
  // The slot belongs to the screen and not to the record, so its case below captures screen and
  // ignores the argument.
  screen.currentSlot = 3;
  screen.ControlDataReset();

  const ResetCase cases[] = {
      {"current slot is the working copy", [&](const ControlFileRecord&) { return screen.currentSlot == 500; }},
      {"analysis letter F", [](const ControlFileRecord& r) { return r.analysisLetter == 'F'; }},
      {"no data sets, velocity, not simulating",
       [](const ControlFileRecord& r) { return r.numDataSets == 0 && !r.fitType && !r.simulation; }},
      {"equations and addenda emptied",
       [](const ControlFileRecord& r) {
         // Setting the count to 0 is not enough: the kind of 2 stored in addendum[1] above must go
         // as well.
         return r.eqnU.empty() && r.eqn.empty() && r.addendumCount == 0 && r.addendum[1].kind == 0;
       }},
      {"view back at the first row", [](const ControlFileRecord& r) { return r.firstRow == 0 && r.firstComponent == 0; }},
      {"reaction names", [](const ControlFileRecord& r) {
         // Indexes count from 0 and names from 1, so entry 94 is "Reaction 95".
         return r.rxnName[0] == "Reaction 1" && r.rxnName[94] == "Reaction 95";
       }},
      {"kinetic constants unset and held at the preference level", [](const ControlFileRecord& r) {
         // Every reaction is checked, not just the dirtied one. The level is 0.68 because the test
         // preferences have F statistics on; with them off the level is 0.
         for (int i = 0; i < kControlReactions; ++i)
           if (r.Keq[i] != NO_VALUE || r.krHi[i] != NO_VALUE || !r.kfHeld[i] || r.KeqLog[i] ||
               r.krFStatConfLev[i] != 0.68)
             return false;
         return true;
       }},
      {"molecular parameters cleared", [](const ControlFileRecord& r) {
         // Clearing a parameter does two things: the value becomes NO_VALUE and the held flag is
         // set. The 1.0 values written to these two molecular entries above must be gone.
         return r.molPar[7][95] == NO_VALUE && r.molParHeld[7][95] && r.molParCell[95][31] == NO_VALUE &&
                r.molParCellHeld[95][31] && r.initConc[50] == NO_VALUE;
       }},
      {"species names the defaults", [](const ControlFileRecord& r) {
         // The names continue with two letters after Z: index 25 is "Z" and index 26 is "AA".
         return r.speciesName[0] == "A" && r.speciesName[25] == "Z" && r.speciesName[26] == "AA";
       }},
      {"points between meniscus and base from the record's velocity default before the Claverie copy",
       [](const ControlFileRecord& r) { return r.ptsMenToBase == 700; }},
      {"Claverie block from the preferences", [](const ControlFileRecord& r) {
         // This 700 also explains the case before. The constructor's reset stored it in the
         // record, and the second reset read it from there for ptsMenToBase, which therefore went
         // from 500 to 700. Swapping the two copies inside the reset would make the very first
         // value 700 and fail the check for 500.
         return r.claverie.clavDtInitial == 0.05 && r.claverie.nPointsDefFitSV == 700 &&
                r.claverie.nTimeStepTries == 7 && r.claverie.nAllowedBad == 5 && r.claverie.nConcCheck1 == 5;
       }},
      {"fit settings", [](const ControlFileRecord& r) {
         return r.minimize == 3 && r.fitMethod == 2 && r.triesMax == 17 && r.FFormula == 2 &&
                r.confidenceLevel == 0.68 && r.perturbAll && r.perturbMax == 5;
       }},
      {"the velocity Levenberg-Marquardt settings, not the equilibrium twins",
       [](const ControlFileRecord& r) { return r.relParToExit == 1e-5; }},
      {"display block", [](const ControlFileRecord& r) {
         return r.maxRunsToPlot == 9 && r.plotColors[0] == 0x112233 && r.plotColors[6] == 0x445566 &&
                r.labelPositions[2] == 4 && r.paramFmt == "%15.8E";
       }},
      {"simulation settings and compressibility", [](const ControlFileRecord& r) {
         return r.simSettings.meniscus == 6.05 && r.simSettings.base == 7.15 && r.simSettings.totalScans == 60 &&
                r.simSettings.compressibility == 3.3e-11 && r.simulationWritesAbr && !r.simulationWritesControl &&
                r.controlFileCopy;
       }},
      {"self-association and concentration-dependence limits", [](const ControlFileRecord& r) {
         return r.selfAssociation[1].maxNMers == 77 && r.selfAssociation[0].polyMeth == 2 &&
                r.selfAssociation[0].expCoeffsS[1].NUMERATOR == 2 && r.sRatioLimit[95] == 4.5 &&
                r.DRatioLimit[0] == 5.5;
       }},
      {"kinetic integration", [](const ControlFileRecord& r) {
         return r.maxKIntSteps == 12345 && r.kIntAccuracy == 1e-7 && r.stepSizeHalved == 8 &&
                r.initialEquilKinMeth[0] == 3;
       }},
      {"grid regions and weighting of every data set", [](const ControlFileRecord& r) {
         // Data set 31 is the last one, so these checks fail if the preferences reach only the
         // first data sets.
         return r.nSpacings[31] == 2 && r.fractDist[31][1] == 0.75 && r.gridDens[0][0] == 3 &&
                r.weighting[17].weightingChoice == 3 && r.weighting[17].stdDevUser == 0.004;
       }},
      {"error estimation", [](const ControlFileRecord& r) {
         return r.nSubsets == 25 && r.ErrEstMeth == 2 && r.FStatistics && r.monteCarloMean == NO_VALUE &&
                r.FInc[0].value == 0.02 && r.FInc[19].flag && r.FInc[19].value == 0.3;
       }},
      {"output records", [](const ControlFileRecord& r) {
         return r.reportOutput.KIND == 0 && r.reportOutput.TYPE == 1 && r.reportOutput.PRODUCE == 1 &&
                r.logsOutput.KIND == 4 && r.logsOutput.PRODUCE2 == 4 && r.minScanPairPrint[5] == 11 &&
                r.dcdtInMinCount == 0;
       }},
      {"developer boxes off", [](const ControlFileRecord& r) { return !r.developerOptions[7] && !r.debugOutputs[29]; }},
      {"extinction coefficients show the global values", [](const ControlFileRecord& r) { return r.extCoeffShownCell == 32; }},
  };
  // The predicates run only here, after the reset. EXPECT_TRUE carries on after a failure, so one
  // run names every group of fields that is wrong.
  for (const ResetCase& rc : cases) EXPECT_TRUE(rc.holds(c)) << rc.what;
}

TEST(ControlDataResetTest, KineticCalculatorGetsItsLetter) {
  ControlScreenModel screen(ControlTestPreferences());
  // The flag has to be set before the reset, which chooses the letter from it: 'K' here, 'F' in
  // the test above where it is left alone.
  screen.record().kineticCalculator = true;
  screen.ControlDataReset();
  EXPECT_EQ(screen.record().analysisLetter, 'K');
}

TEST(ControlDataResetTest, NoFStatisticsGivesLevelZero) {
  PreferenceValues p = ControlTestPreferences();
  // The preference is changed before the screen is built, because the reset in the constructor is
  // the one under test; no further call is needed.
  p.FStatistics = false;
  ControlScreenModel screen(p);
  EXPECT_EQ(screen.record().KeqFStatConfLev[0], 0.0);
  EXPECT_EQ(screen.record().molParFStatConfLev[3][3], 0.0);
  EXPECT_EQ(screen.record().meniscusFStatConfLev[3], 0.0);
}

TEST(ControlDataResetTest, DataSetResetTreatsComponentZeroApart) {
  ControlScreenModel screen(ControlTestPreferences());
  ControlFileRecord& c = screen.record();
  const int d = 6;
  c.masterCell[d] = 2;
  c.loadConc[d][5] = 1.5;
  c.loadConcHeld[d][5] = true;
  // Entry 4 is not d, yet resetting data set 6 is expected to clear it. This table is not indexed
  // by data set, so the reset of one set reaches beyond its own row.
  c.constantRatio[4] = true;
  c.meniscusGiven[d] = true;
  c.yOffsetHeld[d] = true;
  // The data set is the second index here, while in loadConc it is the first.
  c.extCoeffPath[40][d] = "ext.txt";
  c.scansToFit[d] = {{0xFFu}, 8};
  c.syntheticBoundary[d] = 2;
  c.cellFile[d].baseName = "run";
  // A value in the neighbouring data set shows whether the reset strays out of row d.
  c.loadConc[d + 1][5] = 2.5;
  screen.CellRowsReset(d);

  EXPECT_EQ(c.loadConcType[d][0], 0);
  EXPECT_EQ(c.loadConcType[d][5], 3);
  EXPECT_EQ(c.loadConcUnits[d][0], 1);
  // For component 0 both limits are 1.0, which pins the fraction to one value; component 5 gets
  // the range 0 to 10 instead.
  EXPECT_EQ(c.synBndyFracLo[d][0], 1.0);
  EXPECT_EQ(c.synBndyFracHi[d][0], 1.0);
  EXPECT_EQ(c.synBndyFracLo[d][5], 0.0);
  EXPECT_EQ(c.synBndyFracHi[d][5], 10.0);
  EXPECT_TRUE(c.synBndyFracHeld[d][5]);
  EXPECT_EQ(c.loadConc[d][5], NO_VALUE);
  EXPECT_FALSE(c.loadConcHeld[d][5]);
  EXPECT_FALSE(c.constantRatio[4]);
  EXPECT_EQ(c.masterCell[d], -1);
  // Meniscus and base end up held although no longer marked as given, whereas the y offset below
  // is released.
  EXPECT_TRUE(c.meniscusHeld[d]);
  EXPECT_TRUE(c.baseHeld[d]);
  EXPECT_FALSE(c.meniscusGiven[d]);
  EXPECT_FALSE(c.yOffsetHeld[d]) << "the y offset is fitted";
  EXPECT_TRUE(c.extCoeffPath[40][d].empty());
  // A bit set stores its count apart from its words, so both have to be emptied.
  EXPECT_EQ(c.scansToFit[d].bitCount, 0);
  EXPECT_TRUE(c.scansToFit[d].words.empty());
  EXPECT_EQ(c.syntheticBoundary[d], -1);
  EXPECT_TRUE(c.cellFile[d].baseName.empty());
  EXPECT_EQ(c.fitRangeStart[d], NO_VALUE);
  EXPECT_EQ(c.loadConc[d + 1][5], 2.5) << "other data sets untouched";

  // Valid data sets are 0 to 31, and these two calls use the nearest index beyond each end.
  screen.CellRowsReset(32);  // out of range: nothing happens
  screen.CellRowsReset(-1);
  EXPECT_EQ(c.loadConc[d + 1][5], 2.5);
}

TEST(ControlDataResetTest, ClearAndLevelsReachEveryEntry) {
  ControlScreenModel screen(ControlTestPreferences());
  ControlFileRecord& c = screen.record();
  c.molPar[2][10] = 4.0;
  c.molParHeld[2][10] = false;
  c.molParLog[2][10] = true;
  c.molParCellLo[10][31] = 1.0;
  c.initConc[95] = 0.1;
  // The level passed in differs from the 0.68 of the preferences, so finding 0.9 below proves that
  // it came from the argument.
  screen.ControlDataClear(0.9);
  EXPECT_EQ(c.molPar[2][10], NO_VALUE);
  EXPECT_TRUE(c.molParHeld[2][10]);
  EXPECT_FALSE(c.molParLog[2][10]);
  EXPECT_EQ(c.molParFStatConfLev[7][95], 0.9);
  EXPECT_EQ(c.molParCellLo[10][31], NO_VALUE);
  EXPECT_EQ(c.molParCellFStatConfLev[95][31], 0.9);
  EXPECT_EQ(c.initConc[95], NO_VALUE);

  // Written after the clear and different from 0.95, so the last check can tell an untouched level
  // from an overwritten one.
  c.synBndyFracFStatCL[3][3] = 0.5;
  FStatConfLevelsSet(c, 0.95);
  // The entries looked at include both low and high indexes of the tables, to catch a loop that
  // starts late or stops early.
  EXPECT_EQ(c.KeqFStatConfLev[94], 0.95);
  EXPECT_EQ(c.krFStatConfLev[0], 0.95);
  EXPECT_EQ(c.molParFStatConfLev[0][0], 0.95);
  EXPECT_EQ(c.molParCellFStatConfLev[95][31], 0.95);
  EXPECT_EQ(c.loadConcFStatConfLev[31][11], 0.95);
  EXPECT_EQ(c.meniscusFStatConfLev[31], 0.95);
  EXPECT_EQ(c.baseFStatConfLev[0], 0.95);
  EXPECT_EQ(c.yOffsetFStatConfLev[12], 0.95);
  EXPECT_EQ(c.synBndyFracFStatCL[3][3], 0.5) << "synthetic-boundary levels are left alone";
}

TEST(ControlDataResetTest, FlagTablesClearDropsEveryBestFitMark) {
  ControlScreenModel screen(ControlTestPreferences());
  ControlFileRecord& c = screen.record();
  // The marks lie in tables of different shapes, by reaction, by parameter and by data set, so
  // each table needs its own clearing.
  c.kfFromFit[94] = c.molParFromFit[7][95] = c.molParCellFromFit[95][31] = true;
  c.yOffsetFromFit[31] = c.synBndyFracFromFit[31][11] = c.loadConcFromFit[0][0] = true;
  screen.FlagTablesClear();
  // A single mark left standing makes the whole expression true; the failure does not say which
  // table it came from.
  EXPECT_FALSE(c.kfFromFit[94] || c.molParFromFit[7][95] || c.molParCellFromFit[95][31] || c.yOffsetFromFit[31] ||
               c.synBndyFracFromFit[31][11] || c.loadConcFromFit[0][0]);
}

}  // namespace
}  // namespace brunvel
