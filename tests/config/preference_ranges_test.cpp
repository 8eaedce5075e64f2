// Every numeric key of the preferences file read at the extremes holds a
// value its range allows, or its default, and a replaced value is told once,
// naming its key and the file.
#include "config/preference_ranges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "config/key_value_reader.h"
#include "config/preference_table.h"
#include "tests/config/preference_fixture.h"

namespace brunvel {
namespace {

bool Numeric(int32_t type) {
  switch (type) {
    case kPrefInt8: case kPrefInt16: case kPrefInt32: case kPrefInt64: case kPrefColour: case kPrefInt32Array:
    case kPrefColourArray: case kPrefInt32ArrayFrom0: case kPrefFloat: case kPrefDouble: case kPrefFloatArray:
    case kPrefDoubleArray: case kPrefDoubleFlag: case kPrefDoubleFlagArray: return true;
    default: return false;
  }
}

// The value the record's (first) element holds, and its default.
double Held(const PreferenceRecord& r) {
  switch (r.typeCode) {
    case kPrefInt8: return *static_cast<const int8_t*>(r.variable);
    case kPrefInt16: return *static_cast<const int16_t*>(r.variable);
    case kPrefInt64: return static_cast<double>(*static_cast<const int64_t*>(r.variable));
    case kPrefFloat: case kPrefFloatArray: return *static_cast<const float*>(r.variable);
    case kPrefDouble: case kPrefDoubleArray: case kPrefDoubleFlag: case kPrefDoubleFlagArray:
      return *static_cast<const double*>(r.variable);
    default: return *static_cast<const int32_t*>(r.variable);
  }
}
double Default(const PreferenceRecord& r) {
  const bool real = r.typeCode == kPrefFloat || r.typeCode == kPrefFloatArray || r.typeCode == kPrefDouble ||
                    r.typeCode == kPrefDoubleArray || r.typeCode == kPrefDoubleFlag || r.typeCode == kPrefDoubleFlagArray;
  if (r.typeCode == kPrefFloat || r.typeCode == kPrefFloatArray) return static_cast<float>(r.doubleDefault);
  return real ? r.doubleDefault : static_cast<double>(r.intDefault);
}

class PreferenceRangesTest : public testing::PreferencesFixture {
 protected:
  // Reads text as the program reads its preferences file.
  void ParseChecked(const std::string& text) {
    std::istringstream file(text);
    reader_ = KeyTableReader{};
    reader_.kindName = "preferences";
    reader_.file = &file;
    reader_.path = "/home/user/.config/brunvel/Preferences.txt";
    reader_.fileVersion = 10;
    reader_.highestVersion = 10;
    reader_.table = PreferencesTable;
    reader_.reportUnknownKeys = true;
    reader_.checkRanges = true;
    KeyTableReaderReset(state_);
    PreferenceFileParse(reader_, state_);
  }
};

TEST_F(PreferenceRangesTest, EveryNumericKeyAtTheExtremesHoldsAUsableValueOrItsDefault) {
  int swept = 0;
  for (const char* value : {"2147483647", "-2147483649", "1e9", "1e300", "-1e300", "3.5", "99999999999999999999"}) {
    for (const PreferenceRecord* r = PreferencesTable; r->name[0] != '\0'; ++r) {
      if (!Numeric(r->typeCode) || r->variable == nullptr) continue;
      std::string key = r->name;
      const size_t paren = key.find('(');
      if (paren != std::string::npos) key = key.substr(0, paren) + "(1)";
      SCOPED_TRACE(key + " = " + value);
      ParseChecked(key + "\t" + value + "\tdescription\n");
      ++swept;
      const double held = Held(*r);
      const std::optional<PreferenceRange> range = PreferenceRangeFind(r->name);
      const bool replaced = !state_.messages.empty();
      if (replaced) {
        EXPECT_EQ(held, Default(*r));
        ASSERT_EQ(state_.messages.size(), 1u);
        EXPECT_NE(state_.messages[0].find(reader_.path), std::string::npos) << state_.messages[0];
        EXPECT_NE(state_.messages[0].find("\nline 1: " + key.substr(0, key.find('(')) + " " + value),
                  std::string::npos)
            << state_.messages[0];
      } else {
        if (range) {
          EXPECT_TRUE(range->Holds(held)) << held;
        }
        // Taken as written, never wrapped into another value.
        EXPECT_EQ(held, r->typeCode == kPrefFloat || r->typeCode == kPrefFloatArray
                            ? static_cast<double>(std::stof(value))
                            : std::stod(value));
      }
    }
  }
  EXPECT_GT(swept, 7 * 150);
}

// No numeric key is left to take whatever a file gives it: each has a range,
// or an entry saying any value is sound, and the range holds the value the
// program itself gives the key when the file has none.
TEST_F(PreferenceRangesTest, EveryNumericKeyHasARangeHoldingItsDefault) {
  for (const PreferenceRecord* r = PreferencesTable; r->name[0] != '\0'; ++r) {
    if (!Numeric(r->typeCode) || r->variable == nullptr) continue;
    const std::optional<PreferenceRange> range = PreferenceRangeFind(r->name);
    EXPECT_TRUE(range.has_value()) << r->name << " has no range";
    if (range) {
      EXPECT_TRUE(range->Holds(Default(*r))) << r->name << " default " << Default(*r);
    }
  }
}

// An untouched control screen asked to save changes when the simulation's
// noise was read as 2147483647: such a value now takes its default.
TEST_F(PreferenceRangesTest, AHugeNoiseTakesItsDefaultAndAnUnsetLimitStaysUnset) {
  ParseChecked("simDefNoiseSignal\t2147483647\nsimDefNoiseRadius\t2147483647\nsimDefLimit0\t[none]\n");
  EXPECT_EQ(thePreferences.simDefaults.noiseStdDev, 0.0);
  EXPECT_EQ(thePreferences.simDefaults.outputGridError, 0.0);
  EXPECT_EQ(thePreferences.simDefaults.signalLimit0, NO_VALUE) << "an unset limit stays unset";
  EXPECT_EQ(state_.messages.size(), 1u);
}

// The value that crashed the control screen: replaced by 9, told once
// however often the file gives it, and the file's other keys still read.
TEST_F(PreferenceRangesTest, SignificantFiguresOutsideTheirPageRangeTakeTheDefault) {
  ParseChecked(
      "controlScreenNSigDig\t2147483647\tsignificant digits\t499\n"
      "plotInitMax\t40\n"
      "controlScreenNSigDig\t-2147483649\n"
      "speedTolerance\t-1\n");
  EXPECT_EQ(thePreferences.controlScreenNSigDig, 9);
  EXPECT_EQ(thePreferences.plotInitMax, 40);
  EXPECT_EQ(thePreferences.speedTolerance, -1) << "a switched-off tolerance is kept";
  ASSERT_EQ(state_.messages.size(), 1u);
  EXPECT_EQ(state_.messages[0],
            "The preferences file /home/user/.config/brunvel/Preferences.txt holds values Brunvel cannot use. Each is "
            "replaced by its default while Brunvel runs; the file is not changed:\n"
            "line 1: controlScreenNSigDig 2147483647 lies outside 3 - 23; 9 is used");
}

}  // namespace
}  // namespace brunvel
