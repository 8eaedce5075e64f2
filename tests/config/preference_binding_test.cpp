// The binding list without widgets: what each kind of control shows and reads
// back, ranges that refuse, clamp or fall back, all-or-none taking, defaults
// from a key table, members reached through accessors or only held, and
// copying only the bound members.
#include "config/preference_binding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "util/value_text_formats.h"

namespace brunvel {
namespace {

struct RunSettings {
  int32_t scans = 0;
  double speed = 0.0;
  std::string title;
  bool compress = false;
  int32_t optics = 0;
  char type = 0;
  double limit = 0.0;
  int32_t unbound = 0;
};

// A key table of the kind the control files have, ended by the empty record.
class KeyTable {
 public:
  KeyTable() {
    Init(records_[0], "scans", kPrefInt32, 90, NO_VALUE, false);
    Init(records_[1], "speed", kPrefDouble, -1, 50000.0, false);
    Init(records_[2], "title", kPrefText, -1, NO_VALUE, false);
    Init(records_[3], "compress", kPrefBool, -1, NO_VALUE, true);
    Init(records_[4], "optics", kPrefInt32, 1, NO_VALUE, false);
    Init(records_[5], "type", kPrefChar, 'V', NO_VALUE, false);
    Init(records_[6], "limit", kPrefDouble, -1, KEEP_VALUE, false);  // the defaults pass leaves it alone
    Init(records_[7], "", kPrefInt32, -1, NO_VALUE, false);
  }
  PreferenceRecord* get() { return records_; }

 private:
  static void Init(PreferenceRecord& record, const char* name, int32_t type, int32_t intDefault, double doubleDefault,
                   bool boolDefault) {
    PreferenceRecordInit(record, name, type, nullptr, nullptr, 0, 0, 0, intDefault, doubleDefault, boolDefault, false,
                         false, 0, -1, "");
  }
  PreferenceRecord records_[8];
};

BindingRule Rule(BindingKind kind) {
  BindingRule rule;
  rule.kind = kind;
  rule.ids = {1};
  return rule;
}

TEST(SettingsBinding, EachKindShowsItsValue) {
  const BindingRule real4 = Rule(BindingKind::Real).Digits(4);
  const BindingRule compact = Rule(BindingKind::Real);
  const BindingRule coded = Rule(BindingKind::Choice).Codes({'V', 'E'});
  const struct {
    BindingRule rule;
    BoundValue value;
    ControlState shown;
  } cases[] = {
      {real4, 5.91234, {"5.912"}},
      {real4, NO_VALUE, {"[none]"}},
      {compact, 1.5e-11, {"1.5e-11"}},
      {compact, NO_VALUE, {""}},
      {Rule(BindingKind::Integer), int32_t{-3}, {"-3"}},
      {Rule(BindingKind::Text), std::string("run 7"), {"run 7"}},
      {Rule(BindingKind::Check), true, {"", true}},
      {coded, 'V', {"", false, 0}},
      {coded, 'E', {"", false, 1}},
      {coded, 'X', {"", false, 1}},  // none of the codes: the last choice
      {Rule(BindingKind::Choice), int32_t{2}, {"", false, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(BindingShow(c.rule, c.value), c.shown) << c.shown.text << c.shown.index;
}

TEST(SettingsBinding, EachKindReadsItsControl) {
  const BindingRule first20 = Rule(BindingKind::Real).MaxChars(20);
  const BindingRule coded = Rule(BindingKind::Choice).Codes({'V', 'E'});
  const struct {
    BindingRule rule;
    ControlState state;
    BoundValue before;
    BoundValue after;
  } cases[] = {
      {Rule(BindingKind::Integer), {"  12x"}, int32_t{5}, int32_t{12}},
      {Rule(BindingKind::Integer), {"many"}, int32_t{5}, int32_t{0}},
      {Rule(BindingKind::Integer), {""}, int32_t{5}, int32_t{0}},
      {Rule(BindingKind::Real), {""}, 1.0, NO_VALUE},
      {Rule(BindingKind::Real), {"[none]"}, 1.0, NO_VALUE},
      {first20, {"12345678901234567890123"}, 1.0, 12345678901234567890.0},
      {Rule(BindingKind::Text), {" as typed "}, std::string(), std::string(" as typed ")},
      {Rule(BindingKind::Check), {"", true}, false, true},
      {coded, {"", false, 0}, 'E', 'V'},
      {coded, {"", false, -1}, 'E', 'E'},  // nothing chosen: a coded value stays
      {Rule(BindingKind::Choice), {"", false, -1}, int32_t{1}, int32_t{-1}},
  };
  for (const auto& c : cases) {
    BoundValue value = c.before;
    EXPECT_TRUE(BindingTake(c.rule, c.state, value));
    EXPECT_EQ(value, c.after) << c.state.text << c.state.index;
  }
}

TEST(SettingsBinding, RangesRefuseWhatLiesOutsideAndKeepTheValue) {
  const BindingRule scans = Rule(BindingKind::Integer).Range(1, 1000, "scans");
  const BindingRule ratio = Rule(BindingKind::Real).Range(-1.0, 1.0, "ratio");
  const struct {
    const BindingRule& rule;
    std::string text;
    bool taken;
  } cases[] = {
      {scans, "1", true},     {scans, "1000", true}, {scans, "0", false},
      {scans, "1001", false}, {scans, "abc", false},  // reads as 0
      {ratio, "-1", true},    {ratio, "1.0", true},  {ratio, "1.01", false},
      {ratio, "", false},  // no value lies in no range, although NO_VALUE is numerically inside this one
  };
  for (const auto& c : cases) {
    BoundValue value = c.rule.kind == BindingKind::Integer ? BoundValue(int32_t{7}) : BoundValue(0.5);
    const BoundValue before = value;
    EXPECT_EQ(BindingTake(c.rule, {c.text}, value), c.taken) << c.rule.message << " " << c.text;
    if (!c.taken) {
      EXPECT_EQ(value, before) << c.text;
    }
  }
}

TEST(SettingsBinding, TakeIsAllOrNoneAndCopyMovesOnlyBoundMembers) {
  SettingsBinding<RunSettings> binding;
  binding.Integer(1, &RunSettings::scans, "scans").Range(1, 1000, "The number of scans must be 1 - 1000.");
  binding.Real(2, &RunSettings::speed, "speed").Range(1000, 60000, "The speed must be 1000 - 60000 RPM.");
  binding.Choice({3, 4}, &RunSettings::type, "type").Codes({'V', 'E'});
  RunSettings settings;
  settings.scans = 50;
  settings.speed = 40000;
  settings.type = 'V';
  settings.unbound = 11;
  ASSERT_EQ(binding.Shown(settings), (std::vector<ControlState>{{"50"}, {"40000"}, {"", false, 0}}));

  const auto refused = binding.Take(settings, {{"120"}, {"70000"}, {"", false, 1}});
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(*refused, 1u);
  EXPECT_EQ(binding.Rule(*refused).message, "The speed must be 1000 - 60000 RPM.");
  EXPECT_EQ(settings.scans, 50);  // the valid scans before the refusal are not taken either
  EXPECT_EQ(settings.type, 'V');

  EXPECT_FALSE(binding.Take(settings, {{"120"}, {"45000"}, {"", false, 1}}).has_value());
  EXPECT_EQ(settings.scans, 120);
  EXPECT_EQ(settings.speed, 45000.0);
  EXPECT_EQ(settings.type, 'E');

  RunSettings other;
  other.unbound = 99;
  binding.Copy(settings, other);
  EXPECT_EQ(other.scans, 120);
  EXPECT_EQ(other.speed, 45000.0);
  EXPECT_EQ(other.type, 'E');
  EXPECT_EQ(other.unbound, 99);
}

TEST(SettingsBinding, DefaultsComeFromTheKeyTableOnly) {
  KeyTable table;
  SettingsBinding<RunSettings> binding;
  binding.Integer(1, &RunSettings::scans, "scans");
  binding.Real(2, &RunSettings::speed, "speed");
  binding.Text(3, &RunSettings::title, "title");
  binding.Check(4, &RunSettings::compress, "compress");
  binding.Choice({5, 6}, &RunSettings::optics, "optics");
  binding.Choice({7, 8}, &RunSettings::type, "type").Codes({'V', 'E'});
  binding.Real(9, &RunSettings::limit, "limit");
  binding.Integer(10, &RunSettings::unbound, "");  // no key: no default
  RunSettings settings{5, 1.0, "old", false, 0, 'E', 2.5, 11};
  EXPECT_TRUE(binding.DefaultsSet(settings, table.get()));
  EXPECT_EQ(settings.scans, 90);
  EXPECT_EQ(settings.speed, 50000.0);
  EXPECT_EQ(settings.title, "");
  EXPECT_TRUE(settings.compress);
  EXPECT_EQ(settings.optics, 1);
  EXPECT_EQ(settings.type, 'V');
  EXPECT_EQ(settings.limit, 2.5);
  EXPECT_EQ(settings.unbound, 11);

  // A key the table lacks, or one that holds another kind of value, is a
  // fault of the list: reported, and the member keeps its value.
  SettingsBinding<RunSettings> faulty;
  faulty.Integer(1, &RunSettings::scans, "Scans");
  faulty.Real(2, &RunSettings::speed, "scans");
  faulty.Check(3, &RunSettings::compress, "compress");
  RunSettings kept{5, 1.0, "", false, 0, 'E', 0.0, 0};
  EXPECT_FALSE(faulty.DefaultsSet(kept, table.get()));
  EXPECT_EQ(kept.scans, 5);
  EXPECT_EQ(kept.speed, 1.0);
  EXPECT_TRUE(kept.compress);  // the others still get theirs
}

BindingRule Rule(BindingKind kind, std::vector<int> ids) {
  BindingRule rule;
  rule.kind = kind;
  rule.ids = std::move(ids);
  return rule;
}

// Check boxes as the places of a number, the first box the lowest place.
TEST(SettingsBinding, FlagsAreThePlacesOfANumber) {
  const BindingRule digits = Rule(BindingKind::Flags, {1, 2, 3, 4, 5, 6}).Radix(10);
  const BindingRule bits = Rule(BindingKind::Flags, {1, 2});
  const struct {
    const BindingRule& rule;
    int32_t value;
    std::vector<bool> shown;
    int32_t taken;  // what the boxes as shown read back as
  } cases[] = {
      {digits, 110010, {false, true, false, false, true, true}, 110010},
      {digits, 10, {false, true, false, false, false, false}, 10},
      {digits, 20, {false, true, false, false, false, false}, 10},  // any digit above 0 is a checked box
      {digits, 7110010, {false, true, false, false, true, true}, 110010},  // places beyond the boxes are dropped
      {digits, -11, {false, false, false, false, false, false}, 0},
      {bits, 3, {true, true}, 3},
      {bits, 2, {false, true}, 2},
      {bits, 6, {false, true}, 2},
  };
  for (const auto& c : cases) {
    const ControlState state = BindingShow(c.rule, c.value);
    EXPECT_EQ(state.checks, c.shown) << c.value;
    BoundValue value = int32_t{-99};
    EXPECT_TRUE(BindingTake(c.rule, state, value));
    EXPECT_EQ(value, BoundValue(c.taken)) << c.value;
  }
}

TEST(SettingsBinding, ChoicesShowNoneTakeADefaultForNoneOrConvertThemselves) {
  const BindingRule pair = Rule(BindingKind::Choice, {1, 2}).Codes({1, 0}).Otherwise(-1).NoneAs(0);
  const BindingRule kept = Rule(BindingKind::Choice, {1, 2, 3}).Codes({4, 1, 2}).Otherwise(1);
  // The units digit chooses, the tens digit is kept.
  const BindingRule units = Rule(BindingKind::Choice, {1, 2}).Convert(
      [](int32_t code) { return code % 10 == 3 ? 0 : code % 10 == 5 ? 1 : -1; },
      [](int32_t code, int index) { return code / 10 * 10 + (index == 0 ? 3 : index == 1 ? 5 : 0); });
  const struct {
    const BindingRule& rule;
    BoundValue value;
    int shown;
    int chosen;
    BoundValue taken;
  } cases[] = {
      {pair, int32_t{1}, 0, 1, int32_t{0}},    {pair, int32_t{2}, -1, -1, int32_t{0}},
      {kept, int32_t{7}, 1, -1, int32_t{7}},   {kept, int32_t{4}, 0, 2, int32_t{2}},
      {units, int32_t{23}, 0, 1, int32_t{25}}, {units, int32_t{21}, -1, -1, int32_t{20}},
      {pair, true, 0, 1, false},  // a bool chosen by two buttons
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BindingShow(c.rule, c.value).index, c.shown);
    BoundValue value = c.value;
    ControlState state;
    state.index = c.chosen;
    EXPECT_TRUE(BindingTake(c.rule, state, value));
    EXPECT_EQ(value, c.taken) << c.shown << " " << c.chosen;
  }
}

TEST(SettingsBinding, NumberFormsBlanksInvertedBoxesAndComboItems) {
  const BindingRule key = Rule(BindingKind::Integer).Blank(0).Format("%08d");
  const BindingRule points = Rule(BindingKind::Integer).Blank(-1);
  const BindingRule radius = Rule(BindingKind::Real).Format("%6.3lf");
  const BindingRule spacing = Rule(BindingKind::Real).EmptyAs(0.0);
  const BindingRule warn = Rule(BindingKind::Check).Inverted();
  const BindingRule item = Rule(BindingKind::Index);
  const struct {
    const BindingRule& rule;
    BoundValue value;
    ControlState shown;
    ControlState typed;
    BoundValue taken;
  } cases[] = {
      {key, int32_t{1234}, {"00001234"}, {""}, int32_t{0}},
      {key, int32_t{0}, {""}, {"12345678"}, int32_t{12345678}},
      {points, int32_t{-1}, {""}, {"12x"}, int32_t{12}},
      {points, int32_t{15}, {"15"}, {""}, int32_t{-1}},
      {radius, 6.0, {" 6.000"}, {"5.95"}, 5.95},
      {spacing, 0.01, {"0.01"}, {""}, 0.0},
      {warn, true, {"", false}, {"", true}, false},
      {item, int32_t{2}, {"", false, 2}, {"", false, 1}, int32_t{1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BindingShow(c.rule, c.value), c.shown) << c.shown.text;
    BoundValue value = c.value;
    EXPECT_TRUE(BindingTake(c.rule, c.typed, value));
    EXPECT_EQ(value, c.taken) << c.typed.text;
  }
}

TEST(SettingsBinding, OutOfRangeValuesAreClampedReplacedOrRefused) {
  const BindingRule recent = Rule(BindingKind::Integer).Clamp(1, 999);
  const BindingRule speed = Rule(BindingKind::Integer).Fallback(1, 1000, 100, "speed");
  const BindingRule scans = Rule(BindingKind::Integer).Strict().Fallback(1, 9801, 30, "scans");
  const BindingRule spacing =
      Rule(BindingKind::Real).Range(0.0, std::numeric_limits<double>::infinity(), "spacing").AsError();
  const struct {
    const BindingRule& rule;
    std::string text;
    bool taken;
    bool replaced;
    BoundValue after;
  } cases[] = {
      {recent, "5000", true, false, int32_t{999}}, {recent, "", true, false, int32_t{1}},
      {speed, "0", true, true, int32_t{100}},      {speed, "1000", true, false, int32_t{1000}},
      {scans, " 42 ", true, false, int32_t{42}},   {scans, "12a", true, true, int32_t{30}},
      {scans, "", true, true, int32_t{30}},        {spacing, "nan", false, false, 7.0},
      {spacing, "inf", true, false, std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) {
    BoundValue value = c.rule.kind == BindingKind::Integer ? BoundValue(int32_t{7}) : BoundValue(7.0);
    bool replaced = !c.replaced;
    EXPECT_EQ(BindingTake(c.rule, {c.text}, value, &replaced), c.taken) << c.text;
    EXPECT_EQ(replaced, c.replaced) << c.text;
    EXPECT_EQ(value, c.after) << c.text;
  }
  // A clamped value is shown as it would be read; a control switched off
  // keeps its member whatever it shows.
  EXPECT_EQ(BindingShow(recent, int32_t{0}).text, "1");
  BoundValue kept = int32_t{-1};
  ControlState off{"0"};
  off.off = true;
  BindingRule switched = speed;
  switched.SwitchedBy(9);
  EXPECT_TRUE(BindingTake(switched, off, kept));
  EXPECT_EQ(kept, BoundValue(int32_t{-1}));
}

struct PlotSettings {
  bool errorBars[3] = {false, false, true};
  std::vector<bool> computed = {true, false};
  float size = 1.5f;
  int32_t points = 5;
};

TEST(SettingsBinding, AccessorsReachElementsAndHeldMembersMoveOnlyInAndOut) {
  SettingsBinding<PlotSettings> binding;
  binding.Check(1, [](PlotSettings& s) -> bool& { return s.errorBars[2]; }, "");
  binding.Held(&PlotSettings::computed, "");
  binding.Held(&PlotSettings::size, "");
  binding.Integer(2, &PlotSettings::points, "").Fallback(0, 10, 3, "points");
  PlotSettings settings;
  ASSERT_EQ(binding.Shown(settings)[0].checked, true);

  std::vector<size_t> replaced;
  EXPECT_FALSE(binding.Take(settings, {{"", false}, {}, {}, {"11"}}, &replaced).has_value());
  EXPECT_FALSE(settings.errorBars[2]);
  EXPECT_TRUE(settings.errorBars[0] == false && settings.errorBars[1] == false);
  EXPECT_EQ(settings.computed, (std::vector<bool>{true, false}));
  EXPECT_EQ(settings.points, 3);
  EXPECT_EQ(replaced, std::vector<size_t>{3});

  PlotSettings other;
  other.computed = {false};
  other.size = 4.0f;
  other.errorBars[0] = true;
  binding.Copy(other, settings);
  EXPECT_TRUE(settings.errorBars[2]);
  EXPECT_FALSE(settings.errorBars[0]) << "an element not bound is not copied";
  EXPECT_EQ(settings.computed, std::vector<bool>{false});
  EXPECT_EQ(settings.size, 4.0f);
}

}  // namespace
}  // namespace brunvel
