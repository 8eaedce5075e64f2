// The binding list without widgets: what each kind of control shows and reads
// back, ranges that refuse, all-or-none taking, defaults from a key table and
// copying only the bound members.
#include "config/preference_binding.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace brunvel
