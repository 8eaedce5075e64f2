// Binding settings to the keys of a key table: the binding list of a page or
// dialog, which decides without widgets what each control shows of a settings
// record, what it reads back and what it refuses, with defaults taken only
// from the key table; and pointing a record of the preferences table at other
// storage for a while, as the reader does with an array read through a buffer.
//
// A page declares its list once over its settings record, one line a control:
//   binding.Real(5523, &PreferenceValues::simDefMen, "simDefMen").Digits(4);
//   binding.Integer(1393, &Run::scans, "scans").Range(1, 999, "Enter 1 - 999 scans.");
// ui/framework/settings_form.h applies the list to the controls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "config/preference_record.h"

namespace brunvel {

// Points the variable of the record named exactly `name` at `variable` (null
// unbinds); nothing happens when no record has that name.
void PreferenceVariableBind(const std::string& name, void* variable);

enum class BindingKind {
  Integer,  // int32_t in an edit: plain decimal; read as the longest integer prefix, 0 when there is none
  Real,     // double in an edit: read by TextToDouble (blank or "[none]" is NO_VALUE)
  Text,     // std::string in an edit, as typed
  Check,    // bool in a check box
  Choice,   // int32_t or char chosen by one of a group of radio buttons
};

// What a control shows, without the widget: the text of an edit, the state of
// a check box, or the position of the chosen radio button (-1 for none).
struct ControlState {
  std::string text;
  bool checked = false;
  int index = -1;

  bool operator==(const ControlState&) const = default;
};

// A copy of the value of a bound member.
using BoundValue = std::variant<int32_t, double, bool, std::string, char>;

// How one control shows, reads and checks its member.
struct BindingRule {
  BindingKind kind = BindingKind::Text;
  std::vector<int> ids;  // the control; for a radio group its buttons, one per choice in order
  std::string key;       // the key whose record in the key table holds the default; empty for none
  // Real: significant digits shown ("[none]" for NO_VALUE); 0 shows the
  // compact six-digit form (blank for NO_VALUE).
  int digits = 0;
  size_t maxChars = 0;  // Integer, Real, Text: the characters of the text that are read; 0 for all
  // Choice: the member's value for each choice; empty when the value is the
  // choice's position. A value that is none of the codes selects the last choice.
  std::vector<int32_t> codes;
  // Integer, Real: a value outside [low, high] (NO_VALUE included) is refused with message.
  bool ranged = false;
  double low = 0.0;
  double high = 0.0;
  std::string message;

  BindingRule& Digits(int count) {
    digits = count;
    return *this;
  }
  BindingRule& MaxChars(size_t count) {
    maxChars = count;
    return *this;
  }
  BindingRule& Codes(std::vector<int32_t> values) {
    codes = std::move(values);
    return *this;
  }
  BindingRule& Range(double lowest, double highest, std::string refusal) {
    ranged = true;
    low = lowest;
    high = highest;
    message = std::move(refusal);
    return *this;
  }
};

// What the control of rule shows for value.
ControlState BindingShow(const BindingRule& rule, const BoundValue& value);
// Reads the control's state into value; false, with value unchanged, when the
// rule refuses what was read (the refusal's text is rule.message). A choice
// with none of its buttons chosen keeps a coded value.
bool BindingTake(const BindingRule& rule, const ControlState& state, BoundValue& value);
// Sets value to the default of rule.key in table, by the defaults pass of the
// table's records; false, with value unchanged, when table has no such key or
// its record holds another kind of value.
bool BindingDefault(const BindingRule& rule, PreferenceRecord* table, BoundValue& value);

// The binding list over one settings record.
template <class Settings>
class SettingsBinding {
 public:
  // Each declares one binding and returns its rule for further settings (the
  // reference lasts until the next binding is declared).
  BindingRule& Integer(int id, int32_t Settings::*member, std::string key) {
    return Add(BindingKind::Integer, {id}, member, std::move(key));
  }
  BindingRule& Real(int id, double Settings::*member, std::string key) {
    return Add(BindingKind::Real, {id}, member, std::move(key));
  }
  BindingRule& Text(int id, std::string Settings::*member, std::string key) {
    return Add(BindingKind::Text, {id}, member, std::move(key));
  }
  BindingRule& Check(int id, bool Settings::*member, std::string key) {
    return Add(BindingKind::Check, {id}, member, std::move(key));
  }
  BindingRule& Choice(std::vector<int> ids, int32_t Settings::*member, std::string key) {
    return Add(BindingKind::Choice, std::move(ids), member, std::move(key));
  }
  BindingRule& Choice(std::vector<int> ids, char Settings::*member, std::string key) {
    return Add(BindingKind::Choice, std::move(ids), member, std::move(key));
  }

  size_t size() const { return entries_.size(); }
  const BindingRule& Rule(size_t index) const { return entries_[index].rule; }

  // What each control shows of settings, in the order of the list.
  std::vector<ControlState> Shown(const Settings& settings) const {
    std::vector<ControlState> states;
    for (const Entry& entry : entries_) states.push_back(BindingShow(entry.rule, entry.get(settings)));
    return states;
  }

  // Takes the states (one a binding, in the order of the list) into
  // settings, all or none: the position of the first binding that refuses its
  // state, with settings unchanged, or nothing when every value was taken.
  std::optional<size_t> Take(Settings& settings, const std::vector<ControlState>& states) const {
    std::vector<BoundValue> values;
    for (size_t i = 0; i < entries_.size(); ++i) {
      values.push_back(entries_[i].get(settings));
      if (i < states.size() && !BindingTake(entries_[i].rule, states[i], values.back())) return i;
    }
    for (size_t i = 0; i < entries_.size(); ++i) entries_[i].set(settings, std::move(values[i]));
    return std::nullopt;
  }

  // Gives every bound member with a key its default from table; false when a
  // key is missing there or holds another kind of value (that member keeps
  // its value).
  bool DefaultsSet(Settings& settings, PreferenceRecord* table) const {
    bool all = true;
    for (const Entry& entry : entries_) {
      if (entry.rule.key.empty()) continue;
      BoundValue value = entry.get(settings);
      if (BindingDefault(entry.rule, table, value))
        entry.set(settings, std::move(value));
      else
        all = false;
    }
    return all;
  }

  // Copies the bound members, and nothing else, from one record to another.
  void Copy(const Settings& from, Settings& to) const {
    for (const Entry& entry : entries_) entry.set(to, entry.get(from));
  }

 private:
  struct Entry {
    BindingRule rule;
    std::function<BoundValue(const Settings&)> get;
    std::function<void(Settings&, BoundValue)> set;
  };

  template <class T>
  BindingRule& Add(BindingKind kind, std::vector<int> ids, T Settings::*member, std::string key) {
    Entry entry;
    entry.rule.kind = kind;
    entry.rule.ids = std::move(ids);
    entry.rule.key = std::move(key);
    entry.get = [member](const Settings& settings) { return BoundValue(std::in_place_type<T>, settings.*member); };
    entry.set = [member](Settings& settings, BoundValue value) { settings.*member = std::get<T>(std::move(value)); };
    entries_.push_back(std::move(entry));
    return entries_.back().rule;
  }

  std::vector<Entry> entries_;
};

}  // namespace brunvel
