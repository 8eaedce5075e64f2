// Binding settings to the keys of a key table: the binding list of a page or
// dialog, which decides without widgets what each control shows of a settings
// record, what it reads back and what it refuses, with defaults taken only
// from the key table; and pointing a record of the preferences table at other
// storage for a while, as the reader does with an array read through a buffer.
//
// A page declares its list once over its settings record, one line a control
// named in the page's ControlId list (P, the page's class), as
// ui/preferences/preference_dcdt.cpp does:
//   SettingsBinding<PlotOptionsBlock> b;
//   b.Real(P::kSmoothingPercentEdit, &PlotOptionsBlock::dcdtSmoothingPercent, "dcdtSmoothingPercent")
//       .EmptyAs(0.0)
//       .Range(smoothing.low, smoothing.high, "The smoothing must be 0 - 100 %")
//       .AsError();
//   b.Check(P::kLogBase10Check, &PlotOptionsBlock::dcdtLogBase10, "dcdtLogBase10");
// A member is named by a member pointer or, for an element of an array or a
// member of a nested record, by a function that returns a reference to it:
//   b.Check(P::kErrorBarsCheckFirst, [](PlotOptionsBlock& o) -> bool& { return o.plotErrorBars[0]; }, "");
// ui/framework/settings_form.h applies the list to the controls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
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
  Choice,   // int32_t, char or bool chosen by one of a group of radio buttons
  Flags,    // int32_t whose places (in a radix) are check boxes, the first box the lowest place
  Index,    // int32_t as the chosen item of a combo box
  Held,     // a member of any kind above with no control: the page edits it in its own way, the form moves it in and out
};

// What a control shows, without the widget: the text of an edit, the state of
// a check box, the position of the chosen radio button or combo-box item (-1
// for none), or the states of a row of check boxes. off: the control's switch
// is off, so it shows nothing and its member is not read.
struct ControlState {
  std::string text;
  bool checked = false;
  int index = -1;
  std::vector<bool> checks{};
  bool off = false;

  bool operator==(const ControlState&) const = default;
};

// A copy of the value of a bound member (a float or a set of bits only as a
// held member).
using BoundValue = std::variant<int32_t, double, bool, std::string, char, float, std::vector<bool>>;

// How one control shows, reads and checks its member.
struct BindingRule {
  static constexpr int kLastChoice = std::numeric_limits<int>::max();
  // What a ranged value outside [low, high] does.
  enum class OutOfRange {
    Refuse,    // the page cannot be left; message is shown
    Clamp,     // the nearest limit is taken, silently
    Fallback,  // fallback is taken and message is shown
  };

  BindingKind kind = BindingKind::Text;
  std::vector<int> ids;  // the control; for a radio group its buttons, one per choice in order
  std::string key;       // the key whose record in the key table holds the default; empty for none
  // Real: significant digits shown ("[none]" for NO_VALUE); 0 shows the
  // compact six-digit form (blank for NO_VALUE).
  int digits = 0;
  size_t maxChars = 0;  // Integer, Real, Text: the characters of the text that are read; 0 for all
  // Choice: the member's value for each choice; empty when the value is the
  // choice's position. A value that is none of the codes selects the choice
  // at otherwise: the last one, or none for -1.
  std::vector<int32_t> codes;
  int otherwise = kLastChoice;
  // Choice: the member's value when no button is chosen; unset keeps the value.
  std::optional<int32_t> noneCode;
  // Choice: a conversion of the page's own between the member and the
  // choice's position, in place of the codes: the position a value shows (-1
  // for none), and the value a position (-1 for none) makes of the old value.
  std::function<int(int32_t)> toChoice;
  std::function<int32_t(int32_t, int)> fromChoice;
  // Integer, Real: a value outside [low, high] (NO_VALUE included) is refused,
  // clamped or replaced as outOfRange says.
  bool ranged = false;
  double low = 0.0;
  double high = 0.0;
  OutOfRange outOfRange = OutOfRange::Refuse;
  double fallback = 0.0;
  // One value that is taken although it lies outside [low, high] (a spacing
  // of 0 that stands for "chosen automatically"); unset for none.
  std::optional<double> alsoKept;
  std::string message;
  bool messageIsError = false;  // the message is shown as an error rather than a warning
  // Integer, Real: a printf format of the text shown, in place of the kind's own form.
  std::string format;
  // Integer, Real: the value an empty text reads as (in place of 0 for an
  // Integer, NO_VALUE for a Real); with blankShown it is also shown as one.
  std::optional<double> empty;
  bool blankShown = false;
  // Integer: a text that is not wholly a decimal integer (white space aside)
  // counts as lying outside the range; an empty one only without an empty value.
  bool strict = false;
  bool inverted = false;  // Check: the box shows the member's opposite
  int32_t radix = 2;      // Flags: the radix of the places
  // The check box or radio button that switches the control on; 0 for none.
  // While it is off the control shows an empty text and its member is kept.
  int switchId = 0;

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
  BindingRule& Otherwise(int choice) {
    otherwise = choice;
    return *this;
  }
  BindingRule& NoneAs(int32_t code) {
    noneCode = code;
    return *this;
  }
  BindingRule& Convert(std::function<int(int32_t)> shown, std::function<int32_t(int32_t, int)> taken) {
    toChoice = std::move(shown);
    fromChoice = std::move(taken);
    return *this;
  }
  BindingRule& Range(double lowest, double highest, std::string refusal) {
    ranged = true;
    low = lowest;
    high = highest;
    message = std::move(refusal);
    return *this;
  }
  BindingRule& AlsoKept(double value) {
    alsoKept = value;
    return *this;
  }
  BindingRule& Clamp(double lowest, double highest) {
    Range(lowest, highest, "");
    outOfRange = OutOfRange::Clamp;
    return *this;
  }
  BindingRule& Fallback(double lowest, double highest, double value, std::string notice) {
    Range(lowest, highest, std::move(notice));
    outOfRange = OutOfRange::Fallback;
    fallback = value;
    return *this;
  }
  BindingRule& AsError() {
    messageIsError = true;
    return *this;
  }
  BindingRule& Format(std::string printfFormat) {
    format = std::move(printfFormat);
    return *this;
  }
  BindingRule& Blank(double value) {
    empty = value;
    blankShown = true;
    return *this;
  }
  BindingRule& EmptyAs(double value) {
    empty = value;
    return *this;
  }
  BindingRule& Strict() {
    strict = true;
    return *this;
  }
  BindingRule& Inverted() {
    inverted = true;
    return *this;
  }
  BindingRule& Radix(int32_t base) {
    radix = base;
    return *this;
  }
  BindingRule& SwitchedBy(int id) {
    switchId = id;
    return *this;
  }
};

// What the control of rule shows for value.
ControlState BindingShow(const BindingRule& rule, const BoundValue& value);
// Reads the control's state into value; false, with value unchanged, when the
// rule refuses what was read (the refusal's text is rule.message). A choice
// with none of its buttons chosen keeps a coded value; a switched-off control
// keeps its value. replaced, when given, says whether the rule's fallback took
// the place of what was read (rule.message is then due as a notice).
bool BindingTake(const BindingRule& rule, const ControlState& state, BoundValue& value, bool* replaced = nullptr);
// Sets value to the default of rule.key in table, by the defaults pass of the
// table's records; false, with value unchanged, when table has no such key or
// its record holds another kind of value.
bool BindingDefault(const BindingRule& rule, PreferenceRecord* table, BoundValue& value);

// The binding list over one settings record.
template <class Settings>
class SettingsBinding {
 public:
  // Each declares one binding and returns its rule for further settings (the
  // reference lasts until the next binding is declared). member is a member
  // pointer or a function from Settings& to a reference to the member.
  template <class Member>
  BindingRule& Integer(int id, Member member, std::string key) {
    return Add<int32_t>(BindingKind::Integer, {id}, member, std::move(key));
  }
  template <class Member>
  BindingRule& Real(int id, Member member, std::string key) {
    return Add<double>(BindingKind::Real, {id}, member, std::move(key));
  }
  template <class Member>
  BindingRule& Text(int id, Member member, std::string key) {
    return Add<std::string>(BindingKind::Text, {id}, member, std::move(key));
  }
  template <class Member>
  BindingRule& Check(int id, Member member, std::string key) {
    return Add<bool>(BindingKind::Check, {id}, member, std::move(key));
  }
  // A radio group given as its buttons, one per choice in order; the member
  // is an int32_t, a char or a bool.
  template <class Member>
  BindingRule& Choice(std::vector<int> ids, Member member, std::string key) {
    return Add<MemberType<Member>>(BindingKind::Choice, std::move(ids), member, std::move(key));
  }
  // Check boxes given from the lowest place up.
  template <class Member>
  BindingRule& Flags(std::vector<int> ids, Member member, std::string key) {
    return Add<int32_t>(BindingKind::Flags, std::move(ids), member, std::move(key));
  }
  template <class Member>
  BindingRule& Index(int id, Member member, std::string key) {
    return Add<int32_t>(BindingKind::Index, {id}, member, std::move(key));
  }
  template <class Member>
  BindingRule& Held(Member member, std::string key) {
    return Add<MemberType<Member>>(BindingKind::Held, {}, member, std::move(key));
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
  // replaced, when given, receives the positions of the bindings whose
  // fallback was taken (their messages are due as notices).
  std::optional<size_t> Take(Settings& settings, const std::vector<ControlState>& states,
                             std::vector<size_t>* replaced = nullptr) const {
    std::vector<BoundValue> values;
    std::vector<size_t> fallbacks;
    for (size_t i = 0; i < entries_.size(); ++i) {
      values.push_back(entries_[i].get(settings));
      if (i >= states.size()) continue;
      bool fellBack = false;
      if (!BindingTake(entries_[i].rule, states[i], values.back(), &fellBack)) return i;
      if (fellBack) fallbacks.push_back(i);
    }
    for (size_t i = 0; i < entries_.size(); ++i) entries_[i].set(settings, std::move(values[i]));
    if (replaced != nullptr) *replaced = std::move(fallbacks);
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

  // The type of the member a member pointer or an accessor names.
  template <class Member>
  using MemberType = std::remove_cvref_t<std::invoke_result_t<Member, Settings&>>;

  template <class T, class Member>
  BindingRule& Add(BindingKind kind, std::vector<int> ids, Member member, std::string key) {
    static_assert(std::is_same_v<MemberType<Member>, T>, "the member's type does not suit the control");
    Entry entry;
    entry.rule.kind = kind;
    entry.rule.ids = std::move(ids);
    entry.rule.key = std::move(key);
    // Reading goes through the same accessor as writing; it changes nothing.
    entry.get = [member](const Settings& settings) {
      return BoundValue(std::in_place_type<T>, std::invoke(member, const_cast<Settings&>(settings)));
    };
    entry.set = [member](Settings& settings, BoundValue value) {
      std::invoke(member, settings) = std::get<T>(std::move(value));
    };
    entries_.push_back(std::move(entry));
    return entries_.back().rule;
  }

  std::vector<Entry> entries_;
};

}  // namespace brunvel
