// Binding settings to the keys of a key table: what a control shows, what it
// reads back, what is refused, and defaults through the table's own pass.
#include "config/preference_binding.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/printf.h>

#include "config/preference_table.h"
#include "util/value_text_formats.h"

namespace brunvel {

void PreferenceVariableBind(const std::string& name, void* variable) {
  if (PreferenceRecord* record = PreferenceRecordFind(PreferencesTable, name)) record->variable = variable;
}

namespace {

bool OutsideRange(const BindingRule& rule, double value) {
  if (rule.alsoKept.has_value() && value == *rule.alsoKept) return false;
  return rule.ranged && (value == NO_VALUE || !(value >= rule.low && value <= rule.high));
}

// What a ranged value read as value becomes; nothing when it is refused.
// replaced is set when the fallback took its place.
std::optional<double> InRange(const BindingRule& rule, double value, bool outside, bool* replaced) {
  if (!outside) return value;
  switch (rule.outOfRange) {
    case BindingRule::OutOfRange::Refuse: return std::nullopt;
    case BindingRule::OutOfRange::Clamp: return value == NO_VALUE || !(value >= rule.low) ? rule.low : rule.high;
    case BindingRule::OutOfRange::Fallback:
      if (replaced != nullptr) *replaced = true;
      return rule.fallback;
  }
  return std::nullopt;
}

// Whether text, white space aside, is wholly a decimal integer.
bool WhollyInteger(const std::string& text) {
  size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) return false;
  if (text[at] == '+' || text[at] == '-') ++at;
  const size_t digits = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  return at > digits && text.find_first_not_of(" \t", at) == std::string::npos;
}

// A choice's member as a number, whether it is held as int32_t, char or bool.
int32_t ChoiceCode(const BoundValue& value) {
  if (const char* code = std::get_if<char>(&value)) return static_cast<int32_t>(*code);
  if (const bool* on = std::get_if<bool>(&value)) return *on ? 1 : 0;
  return std::get<int32_t>(value);
}

void ChoiceCodeSet(BoundValue& value, int32_t code) {
  if (std::holds_alternative<char>(value))
    value = static_cast<char>(code);
  else if (std::holds_alternative<bool>(value))
    value = code != 0;
  else
    value = code;
}

// Whether a table record of typeCode holds a scalar of value's kind.
bool HoldsKindOf(int32_t typeCode, const BoundValue& value) {
  switch (typeCode) {
    case kPrefInt32:
    case kPrefColour:
    case kPrefFitCriterion:
    case kPrefOptics:
    case kPrefGridType:
    case kPrefErrorEstimation:
    case kPrefIsodesmic:
    case kPrefKeyword: return std::holds_alternative<int32_t>(value);
    case kPrefDouble: return std::holds_alternative<double>(value);
    case kPrefFloat: return std::holds_alternative<float>(value);
    case kPrefBool: return std::holds_alternative<bool>(value);
    case kPrefText:
    case kPrefString: return std::holds_alternative<std::string>(value);
    case kPrefChar: return std::holds_alternative<char>(value);
    default: return false;
  }
}

}  // namespace

ControlState BindingShow(const BindingRule& rule, const BoundValue& value) {
  ControlState state;
  switch (rule.kind) {
    case BindingKind::Integer: {
      int32_t integer = std::get<int32_t>(value);
      // A value that would be clamped when read is shown clamped.
      if (rule.ranged && rule.outOfRange == BindingRule::OutOfRange::Clamp)
        integer = static_cast<int32_t>(std::clamp<double>(integer, rule.low, rule.high));
      if (rule.blankShown && integer == *rule.empty) break;
      state.text = rule.format.empty() ? std::to_string(integer) : fmt::sprintf(rule.format, integer);
      break;
    }
    case BindingKind::Real: {
      const double real = std::get<double>(value);
      if (rule.blankShown && real == *rule.empty) break;
      if (!rule.format.empty())
        state.text = fmt::sprintf(rule.format, real);
      else
        state.text = rule.digits > 0 ? DoubleString(real, rule.digits) : DoubleTextCompact6(real);
      break;
    }
    case BindingKind::Text: state.text = std::get<std::string>(value); break;
    case BindingKind::Check: state.checked = std::get<bool>(value) != rule.inverted; break;
    case BindingKind::Choice: {
      const int32_t code = ChoiceCode(value);
      if (rule.toChoice) {
        state.index = rule.toChoice(code);
      } else if (rule.codes.empty()) {
        state.index = code;
      } else {
        const auto found = std::find(rule.codes.begin(), rule.codes.end(), code);
        const int last = static_cast<int>(rule.codes.size()) - 1;
        if (found != rule.codes.end())
          state.index = static_cast<int>(found - rule.codes.begin());
        else
          state.index = rule.otherwise == BindingRule::kLastChoice ? last : rule.otherwise;
      }
      break;
    }
    case BindingKind::Flags: {
      // The places from the lowest up, as the truncating remainder gives them.
      int32_t rest = std::get<int32_t>(value);
      for (size_t k = 0; k < rule.ids.size(); ++k) {
        state.checks.push_back(rest % rule.radix > 0);
        rest /= rule.radix;
      }
      break;
    }
    case BindingKind::Index: state.index = std::get<int32_t>(value); break;
    case BindingKind::Held: break;
  }
  return state;
}

bool BindingTake(const BindingRule& rule, const ControlState& state, BoundValue& value, bool* replaced) {
  if (replaced != nullptr) *replaced = false;
  if (state.off || rule.kind == BindingKind::Held) return true;
  const std::string text = rule.maxChars > 0 ? state.text.substr(0, rule.maxChars) : state.text;
  switch (rule.kind) {
    case BindingKind::Integer: {
      int32_t integer = 0;
      if (text.empty() && rule.empty)
        integer = static_cast<int32_t>(*rule.empty);
      else if (!text.empty())
        integer = CStringToInt(text);
      // An empty text that stands for a value is no text that fails to be a number.
      const bool readable = WhollyInteger(text) || (text.empty() && rule.empty);
      const bool outside = (rule.strict && !readable) || OutsideRange(rule, integer);
      const std::optional<double> taken = InRange(rule, integer, outside, replaced);
      if (!taken) return false;
      value = static_cast<int32_t>(*taken);
      break;
    }
    case BindingKind::Real: {
      const double real = text.empty() && rule.empty ? *rule.empty : TextToDouble(text);
      const std::optional<double> taken = InRange(rule, real, OutsideRange(rule, real), replaced);
      if (!taken) return false;
      value = *taken;
      break;
    }
    case BindingKind::Text: value = text; break;
    case BindingKind::Check: value = state.checked != rule.inverted; break;
    case BindingKind::Choice:
      if (rule.fromChoice)
        ChoiceCodeSet(value, rule.fromChoice(ChoiceCode(value), state.index));
      else if (state.index < 0 && rule.noneCode)
        ChoiceCodeSet(value, *rule.noneCode);
      else if (rule.codes.empty())
        ChoiceCodeSet(value, state.index);
      else if (state.index >= 0 && static_cast<size_t>(state.index) < rule.codes.size())
        ChoiceCodeSet(value, rule.codes[static_cast<size_t>(state.index)]);
      break;
    case BindingKind::Flags: {
      int32_t flags = 0;
      for (size_t k = state.checks.size(); k-- > 0;) flags = flags * rule.radix + (state.checks[k] ? 1 : 0);
      value = flags;
      break;
    }
    case BindingKind::Index: value = state.index; break;
    case BindingKind::Held: break;
  }
  return true;
}

bool BindingDefault(const BindingRule& rule, PreferenceRecord* table, BoundValue& value) {
  const PreferenceRecord* record = PreferenceRecordFind(table, rule.key);
  if (record == nullptr || record->elementCount > 0 || !HoldsKindOf(record->typeCode, value)) return false;
  // The record's own defaults pass, run on a copy that points at the value.
  BoundValue result = value;
  PreferenceRecord single[2] = {};
  single[0] = *record;
  single[0].variable = std::visit([](auto& held) -> void* { return &held; }, result);
  single[0].companion = nullptr;
  PreferenceDefaultsSet(single);
  value = std::move(result);
  return true;
}

}  // namespace brunvel
