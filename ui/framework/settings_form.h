// A page's or dialog's one copy of its settings record, joined to its controls
// by the record's binding list (config/preference_binding.h): the copy starts
// at the key table's defaults, fills the controls, takes them back (refusing
// out-of-range values with the binding's message) and is committed to the
// owner's record in one step.
#pragma once

#include <QWidget>

#include "config/preference_binding.h"

namespace brunvel {

// The widget side of one binding; controls are found under owner by their
// identifiers as object names (a missing control is a fault of the page and
// stops the program with its identifier).
void ControlStateShow(QWidget& owner, const BindingRule& rule, const ControlState& state);
ControlState ControlStateRead(const QWidget& owner, const BindingRule& rule);
// Shows rule.message as a warning (an error for AsError) through the prompt
// service, then puts the focus on the rule's control with its text selected.
void BindingRefusalShow(QWidget& owner, const BindingRule& rule);
// Shows rule.message, due when the rule's fallback took the place of what was read.
void BindingNoticeShow(const BindingRule& rule);

template <class Settings>
class SettingsForm {
 public:
  // controls holds the bound controls (they may be made later); binding and
  // table outlive the form.
  SettingsForm(QWidget& controls, const SettingsBinding<Settings>& binding, PreferenceRecord* table)
      : controls_(controls), binding_(binding) {
    // A key the table lacks leaves its member as the record constructs it;
    // the tests of each form check its keys.
    binding_.DefaultsSet(settings_, table);
  }

  const Settings& settings() const { return settings_; }
  // The copy, for what the page mends or edits in its own way.
  Settings& settings() { return settings_; }

  // The bound members from the owner's record.
  void Load(const Settings& source) { binding_.Copy(source, settings_); }
  // The commit: the bound members into the owner's record.
  void Store(Settings& target) const { binding_.Copy(settings_, target); }

  // The controls show the copy.
  void Fill() {
    const std::vector<ControlState> states = binding_.Shown(settings_);
    for (size_t i = 0; i < states.size(); ++i) ControlStateShow(controls_, binding_.Rule(i), states[i]);
  }

  // The copy takes what the controls show, all or none; false after the
  // first refusal has been shown, with the copy unchanged. The notices of
  // values replaced by their fallbacks are shown in the order of the list.
  bool Take() {
    std::vector<ControlState> states;
    for (size_t i = 0; i < binding_.size(); ++i) states.push_back(ControlStateRead(controls_, binding_.Rule(i)));
    std::vector<size_t> replaced;
    const std::optional<size_t> refused = binding_.Take(settings_, states, &replaced);
    if (!refused) {
      for (size_t i : replaced) BindingNoticeShow(binding_.Rule(i));
      return true;
    }
    BindingRefusalShow(controls_, binding_.Rule(*refused));
    return false;
  }

 private:
  QWidget& controls_;
  const SettingsBinding<Settings>& binding_;
  Settings settings_;
};

}  // namespace brunvel
