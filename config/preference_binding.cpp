// Binding settings to the keys of a key table: what a control shows, what it
// reads back, what is refused, and defaults through the table's own pass.
#include "config/preference_binding.h"

#include <algorithm>

#include "config/preference_table.h"
#include "util/value_text_formats.h"

namespace brunvel {

void PreferenceVariableBind(const std::string& name, void* variable) {
  if (PreferenceRecord* record = PreferenceRecordFind(PreferencesTable, name)) record->variable = variable;
}

namespace {

bool Refused(const BindingRule& rule, double value) {
  return rule.ranged && (value == NO_VALUE || value < rule.low || value > rule.high);
}

// A choice's member as a number, whether it is held as int32_t or char.
int32_t ChoiceCode(const BoundValue& value) {
  if (const char* code = std::get_if<char>(&value)) return static_cast<int32_t>(*code);
  return std::get<int32_t>(value);
}

void ChoiceCodeSet(BoundValue& value, int32_t code) {
  if (std::holds_alternative<char>(value))
    value = static_cast<char>(code);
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
    case BindingKind::Integer: state.text = std::to_string(std::get<int32_t>(value)); break;
    case BindingKind::Real: {
      const double real = std::get<double>(value);
      state.text = rule.digits > 0 ? DoubleString(real, rule.digits) : DoubleTextCompact6(real);
      break;
    }
    case BindingKind::Text: state.text = std::get<std::string>(value); break;
    case BindingKind::Check: state.checked = std::get<bool>(value); break;
    case BindingKind::Choice: {
      const int32_t code = ChoiceCode(value);
      if (rule.codes.empty()) {
        state.index = code;
      } else {
        const auto found = std::find(rule.codes.begin(), rule.codes.end(), code);
        state.index = static_cast<int>(found != rule.codes.end() ? found - rule.codes.begin() : rule.codes.size() - 1);
      }
      break;
    }
  }
  return state;
}

bool BindingTake(const BindingRule& rule, const ControlState& state, BoundValue& value) {
  const std::string text = rule.maxChars > 0 ? state.text.substr(0, rule.maxChars) : state.text;
  switch (rule.kind) {
    case BindingKind::Integer: {
      const int32_t integer = text.empty() ? 0 : CStringToInt(text);
      if (Refused(rule, integer)) return false;
      value = integer;
      break;
    }
    case BindingKind::Real: {
      const double real = TextToDouble(text);
      if (Refused(rule, real)) return false;
      value = real;
      break;
    }
    case BindingKind::Text: value = text; break;
    case BindingKind::Check: value = state.checked; break;
    case BindingKind::Choice:
      if (rule.codes.empty())
        ChoiceCodeSet(value, state.index);
      else if (state.index >= 0 && static_cast<size_t>(state.index) < rule.codes.size())
        ChoiceCodeSet(value, rule.codes[static_cast<size_t>(state.index)]);
      break;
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
