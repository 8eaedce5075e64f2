// The mouse rules behind the control screen's parameter boxes: the fit/hold
// and lin/log toggle over every state, the extinction row of all cells and of
// one data set, the matrix menu's checked item and release, limit targets and
// titles, and the developers' fill of s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "screens/control/param_box_mouse.h"

namespace brunvel {
namespace {

// Without Shift the click switches between held and fitted, and with Shift between linear and log.
// No outcome is both held and log, and that is the rule the toggle keeps.
TEST(FitHoldToggle, EveryStateWithAndWithoutShift) {
  struct Case {
    bool held, log, shift, heldAfter, logAfter;
  };
  const Case cases[] = {
      {false, false, false, true, false},  // fitted → held
      {true, false, false, false, false},  // held → fitted, linear
      {false, true, false, true, false},   // holding clears log
      {false, false, true, false, true},   // Shift: linear → log
      {false, true, true, false, false},   // Shift: log → linear
      {true, false, true, true, false},    // Shift on a held value: stays held
      {true, true, true, true, false},     // … and loses a stray log
  };
  for (const Case& k : cases) {
    // The toggle changes its arguments in place, so it works on copies and the row stays available
    // for the messages.
    bool held = k.held, log = k.log;
    FitHoldToggle(held, log, k.shift);
    EXPECT_EQ(held, k.heldAfter) << k.held << k.log << k.shift;
    EXPECT_EQ(log, k.logAfter) << k.held << k.log << k.shift;
  }
}

// Sets which row of the parameter table holds s, the extinction coefficient, Ks and BM1. The
// functions look these rows up in the record, so the literal rows 1 to 4 in the tests must agree
// with the numbers given here.
class ParamBoxMouseTest : public ::testing::Test {
 protected:
  ParamBoxMouseTest() : c_(std::make_unique<ControlFileRecord>()) {
    c().extCoeffPar = 2;
    c().paramRowS = 1;
    c().paramRowKs = 3;
    c().paramRowBM1 = 4;
    c().speciesName[1] = "B";
  }
  ControlFileRecord& c() { return *c_; }
  std::unique_ptr<ControlFileRecord> c_;
};

TEST_F(ParamBoxMouseTest, RightClickReachesTheValueOfTheBox) {
  // A box is described by whether it is a rate constant, which one (0 Keq, 1 kf, 2 kr) and its
  // reaction, then by table row and species. The last two count only when the flag is false.
  ParamBox kr{true, 2, 4, 0, 0};
  EXPECT_EQ(ParamBoxRightClick(c(), kr, false), 21);
  EXPECT_TRUE(c().krHeld[4]);
  EXPECT_FALSE(c().KeqHeld[4] || c().kfHeld[4]);

  ParamBox s{false, 0, 0, 1, 3};
  EXPECT_EQ(ParamBoxRightClick(c(), s, true), 17);
  EXPECT_TRUE(c().molParLog[1][3]);
  EXPECT_FALSE(c().molParHeld[1][3]);
}

TEST_F(ParamBoxMouseTest, ExtinctionRowHoldsAllCellsOrOnlyTheShownOne) {
  ParamBox ext{false, 0, 0, 2, 1};
  // Cells run from 0 to 31, and 32 stands for all of them. A click then sets the row's own state
  // and that of the 32 cells for this species, and leaves other species alone.
  c().extCoeffShownCell = 32;
  ParamBoxRightClick(c(), ext, false);
  EXPECT_TRUE(c().molParHeld[2][1]);
  for (int d = 0; d < 32; ++d) EXPECT_TRUE(c().molParCellHeld[1][d]) << d;
  EXPECT_FALSE(c().molParCellHeld[0][0]);

  // This builds on the click before, which left all cells held. Now cell 5 alone turns to fitted,
  // while its neighbour and the row's own state stay held.
  c().extCoeffShownCell = 5;
  ParamBoxRightClick(c(), ext, false);
  EXPECT_FALSE(c().molParCellHeld[1][5]);
  EXPECT_TRUE(c().molParCellHeld[1][4]);
  EXPECT_TRUE(c().molParHeld[2][1]);
}

TEST_F(ParamBoxMouseTest, MatrixMenuAndRelease) {
  EXPECT_EQ(MatrixEntryOfRow(c(), 3), 0);
  EXPECT_EQ(MatrixEntryOfRow(c(), 4), 1);
  EXPECT_EQ(MatrixEntryOfRow(c(), 1), -1);
  EXPECT_EQ(MatrixRowText(0), "hydrodynamic coefficient, Ks,");
  EXPECT_EQ(MatrixRowText(1), "second virial coefficient, BM1,");

  EXPECT_EQ(MatrixMenuChecked(c(), 0, 3, 1), MatrixMenuItem::kFit);
  c().molParHeld[3][1] = true;
  EXPECT_EQ(MatrixMenuChecked(c(), 0, 3, 1), MatrixMenuItem::kHold);
  // The value is still held from the step above, so this shows that an active matrix takes
  // precedence over hold in the menu.
  c().addendum[0].kind = 1;
  EXPECT_EQ(MatrixMenuChecked(c(), 0, 3, 1), MatrixMenuItem::kMatrix);
  // BM1 is in use only with its own kind.
  c().addendum[1].kind = 1;
  EXPECT_NE(MatrixMenuChecked(c(), 1, 4, 1), MatrixMenuItem::kMatrix);

  for (int s = 0; s < 4; ++s) c().molParDerived[3][s] = true;
  // A release works only if the given mode is not 0 and equals the entry's kind. The refused calls
  // must come first, since the accepted one sets the kind to 0.
  EXPECT_FALSE(CrossMatrixReleaseData(c(), 0, 0, 3, 3));  // mode 0
  EXPECT_FALSE(CrossMatrixReleaseData(c(), 0, 2, 3, 3));  // not the entry's kind
  EXPECT_EQ(c().addendum[0].kind, 1);
  EXPECT_TRUE(CrossMatrixReleaseData(c(), 0, 1, 3, 3));
  EXPECT_EQ(c().addendum[0].kind, 0);
  EXPECT_FALSE(c().molParDerived[3][0] || c().molParDerived[3][2]);
  EXPECT_TRUE(c().molParDerived[3][3]);  // beyond the model's species

  c().molParHeld[3][1] = false;
  c().molParLog[3][1] = true;
  // The result tells whether anything changed. Asking for fit on a fitted value is no change and
  // keeps log, while holding it is a change and clears log.
  EXPECT_FALSE(MatrixRowFitSet(c(), 3, 1, false));  // fitted stays as it is, log kept
  EXPECT_TRUE(c().molParLog[3][1]);
  EXPECT_TRUE(MatrixRowFitSet(c(), 3, 1, true));
  EXPECT_TRUE(c().molParHeld[3][1]);
  EXPECT_FALSE(c().molParLog[3][1]);
}

TEST_F(ParamBoxMouseTest, LimitTargetsAndTitles) {
  ParamLimitsTarget kf = ParamLimitsTargetFor(c(), {true, 1, 2, 0, 0}, "A + B = AB", "");
  EXPECT_EQ(kf.title, "kf for rxn A + B = AB");
  // The target holds pointers into the record, so addresses are compared and not values. Two
  // limits that happen to be equal would hide a pointer to the wrong place.
  EXPECT_EQ(kf.lo, &c().kfLo[2]);
  EXPECT_EQ(kf.level, &c().kfFStatConfLev[2]);
  c().KeqDerived[2] = true;
  EXPECT_TRUE(ParamLimitsTargetFor(c(), {true, 0, 2, 0, 0}, "x", "").derived);

  ParamLimitsTarget s = ParamLimitsTargetFor(c(), {false, 0, 0, 1, 1}, "", "s");
  EXPECT_EQ(s.title, "s for B");
  EXPECT_EQ(s.hi, &c().molParHi[1][1]);
  EXPECT_FALSE(s.allCells);

  c().extCoeffShownCell = 32;
  ParamLimitsTarget all = ParamLimitsTargetFor(c(), {false, 0, 0, 2, 1}, "", "Ext coeff");
  EXPECT_EQ(all.title, "Ext coeff for B in all cells");
  EXPECT_EQ(all.lo, &c().molParLo[2][1]);
  EXPECT_TRUE(all.allCells);
  // The stored cell counts from 0 and the title from 1, so 6 is shown as cell 7. The pointers move
  // from the row's limits to those of that one cell.
  c().extCoeffShownCell = 6;
  ParamLimitsTarget one = ParamLimitsTargetFor(c(), {false, 0, 0, 2, 1}, "", "Ext coeff");
  EXPECT_EQ(one.title, "Ext coeff for B in cell 7");
  EXPECT_EQ(one.lo, &c().molParCellLo[1][6]);
  EXPECT_EQ(one.level, &c().molParCellFStatConfLev[1][6]);
  EXPECT_FALSE(one.allCells);

  c().molParLo[2][1] = 0.5, c().molParHi[2][1] = 9.0, c().molParFStatConfLev[2][1] = 0.9;
  // The target for all cells points at the row's limits alone, while the cells have limits of
  // their own. This copy carries lower limit, upper limit and level over to them, for the given
  // species only.
  AllCellsLimitsCopy(c(), 2, 1);
  EXPECT_EQ(c().molParCellLo[1][0], 0.5);
  EXPECT_EQ(c().molParCellHi[1][31], 9.0);
  EXPECT_EQ(c().molParCellFStatConfLev[1][17], 0.9);
  EXPECT_EQ(c().molParCellLo[0][0], 0.0);
}

// Each value is computed from the first species, which must be set beforehand and is not changed.
// Index 1 is size 2, so it becomes 3 * 1.587401052, about 4.762. The tolerance leaves room for the
// nine decimals of the typed constants.
TEST_F(ParamBoxMouseTest, SpeciesSFilledAsTwoThirdsPowerOfTheSize) {
  c().molPar[1][0] = 3.0;
  c().molPar[1][4] = 77.0;
  SpeciesSPopulate(c(), 1, 4);
  // s(i) = 3 · i^(2/3): 2^(2/3) = 1.587401052, 3^(2/3) = 2.080083823, 4^(2/3) = 2.519842100.
  EXPECT_EQ(c().molPar[1][0], 3.0);
  EXPECT_NEAR(c().molPar[1][1], 3.0 * 1.587401052, 1e-8);
  EXPECT_NEAR(c().molPar[1][2], 3.0 * 2.080083823, 1e-8);
  EXPECT_NEAR(c().molPar[1][3], 3.0 * 2.519842100, 1e-8);
  EXPECT_EQ(c().molPar[1][4], 77.0);  // beyond the model's species
}

}  // namespace
}  // namespace brunvel
