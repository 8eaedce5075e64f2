// The preferences table and the defaults pass over it.
#include "config/preference_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "config/preference_set.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

class PreferenceTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PreferenceTableInit();
    saved_ = thePreferences;
  }
  void TearDown() override { thePreferences = saved_; }
  PreferenceSet saved_;
};

TEST_F(PreferenceTableTest, HoldsTheKeysInFileOrder) {
  EXPECT_EQ(PreferencesTable[kPreferenceCount].name[0], '\0');
  EXPECT_STREQ(PreferencesTable[0].name, "owner");
  EXPECT_STREQ(PreferencesTable[kPreferenceCount - 1].name, "debugOutputFiles()");
  int withCompanion = 0;
  for (int i = 0; i < kPreferenceCount; ++i) {
    EXPECT_NE(PreferencesTable[i].name[0], '\0') << i;
    if (PreferencesTable[i].companion != nullptr) ++withCompanion;
    for (int j = 0; j < i; ++j) ASSERT_STRNE(PreferencesTable[i].name, PreferencesTable[j].name);
  }
  // concUnitsControl, 20 increments and four method lists (WDAradii gets storage only while read).
  EXPECT_EQ(withCompanion, 25);
}

TEST_F(PreferenceTableTest, DefaultsPass) {
  PreferenceSet& p = thePreferences;
  p.gridTypeX = 7;
  p.claverie.fractDist[2] = 0.0;
  p.initialEquilKinMethCount = 5;
  p.WDAradiiCount = 20;
  p.plotTicks = false;
  p.owner = "someone";
  EXPECT_EQ(PreferenceDefaultsSet(PreferencesTable), kPreferenceCount);
  EXPECT_EQ(p.gridTypeX, 7);
  EXPECT_EQ(p.gridTypeY, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.claverie.fractDist[i], 1.0);
    EXPECT_EQ(p.claverie.gridDens[i], 1);
    EXPECT_EQ(p.plotOptions.plotErrorBarColor[i], 8421504);
  }
  EXPECT_TRUE(p.plotTicks);
  EXPECT_TRUE(p.useNREquilibration);
  EXPECT_EQ(p.initialEquilKinMethCount, 5);  // a fixed-count list keeps its count variable
  EXPECT_EQ(p.initialEquilKinMeth[0], -1);
  EXPECT_EQ(p.WDAradiiCount, 20);
  EXPECT_TRUE(p.owner.empty());
  EXPECT_EQ(p.simDefaults.type, 'V');
  EXPECT_EQ(p.simDefaults.signalLimit0, NO_VALUE);
  EXPECT_EQ(p.plotOptions.dcdtReportColSeparator, '\t');
  EXPECT_EQ(p.maxKIntSteps, 10000);
  EXPECT_FLOAT_EQ(p.controlScreenSizeX, 1.0f);
  EXPECT_EQ(p.FIncMb.value, 0.01);
  EXPECT_TRUE(p.FIncMb.absolute);
  EXPECT_FALSE(p.FIncM.absolute);
  EXPECT_EQ(p.expCoeffsS[1].NUMERATOR, 0);
  EXPECT_EQ(p.expCoeffsS[1].DENOMINATOR, 1);
  EXPECT_EQ(p.polyMeth, 1);
  EXPECT_STREQ(p.paramFmt, "");
}

TEST(PreferenceRecords, EmptyTableAndRecordInit) {
  PreferenceRecord table[1];
  PreferenceRecordInit(table[0], "", kPrefInt32, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false, 0, -1,
                       nullptr);
  EXPECT_EQ(PreferenceDefaultsSet(table), 0);

  PreferenceRecord record;
  PreferenceRecordInit(record, "a_name_that_is_longer_than_twenty_four", kPrefInt32, nullptr, nullptr, 0, 0, 0, -1,
                       NO_VALUE, false, false, false, 0, -1, nullptr);
  EXPECT_EQ(std::strlen(record.name), 24u);
  EXPECT_STREQ(record.description, "");
  EXPECT_NE(KEEP_VALUE, NO_VALUE);
}

}  // namespace
}  // namespace brunvel
