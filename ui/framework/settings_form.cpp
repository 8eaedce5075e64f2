// The widget side of a binding: edits, check boxes, radio groups and combo
// boxes found by their identifiers, switches that turn a control off, and the
// refusal shown with the focus on its control.
#include "ui/framework/settings_form.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QtGlobal>

#include "ui/framework/prompt_service.h"

namespace brunvel {

namespace {

// The identifier in decimal is the object name, and findChild searches nested children too. A
// missing name, or a widget of another type than Control, ends the program in qFatal, so callers
// use the result unchecked.
template <class Control>
Control* Find(const QWidget& owner, int id) {
  Control* control = owner.findChild<Control*>(QString::number(id));
  if (control == nullptr) qFatal("A binding names control %d, which its window lacks", id);
  return control;
}

// A switchId of 0 means the rule has no switch, so its control is never off; otherwise it is off
// while the switch is unchecked.
bool SwitchedOff(const QWidget& owner, const BindingRule& rule) {
  return rule.switchId != 0 && !Find<QAbstractButton>(owner, rule.switchId)->isChecked();
}

// Checks the button at index of a radio group, or none when no button stands there.
void ChoiceShow(const QWidget& owner, const BindingRule& rule, int index) {
  // With three ids, index 2 checks the third button, while -1 or 3 falls through to the loop that
  // unchecks them all.
  if (index >= 0 && static_cast<size_t>(index) < rule.ids.size()) {
    Find<QAbstractButton>(owner, rule.ids[static_cast<size_t>(index)])->setChecked(true);
    return;
  }
  for (int id : rule.ids) {
    auto* button = Find<QAbstractButton>(owner, id);
    // An exclusive group keeps one button checked unless it is told otherwise for a while.
    QButtonGroup* group = button->group();
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive) group->setExclusive(false);
    // Buttons outside a group can exclude their siblings through this flag, which also keeps the
    // checked one from being unchecked, so it is lifted for the change and then put back.
    const bool autoExclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (exclusive) group->setExclusive(true);
  }
}

void MessageShow(const BindingRule& rule) {
  PromptRequest request;
  request.text = rule.message;
  request.icon = rule.messageIsError ? PromptIcon::Error : PromptIcon::Warning;
  PromptService::Show(request);
}

}  // namespace

void ControlStateShow(QWidget& owner, const BindingRule& rule, const ControlState& state) {
  switch (rule.kind) {
    case BindingKind::Integer:
    case BindingKind::Real:
    case BindingKind::Text:
      // A switched-off edit is emptied whatever text the state holds.
      Find<QLineEdit>(owner, rule.ids.front())
          ->setText(SwitchedOff(owner, rule) ? QString() : QString::fromStdString(state.text));
      break;
    case BindingKind::Check: Find<QAbstractButton>(owner, rule.ids.front())->setChecked(state.checked); break;
    case BindingKind::Choice: ChoiceShow(owner, rule, state.index); break;
    case BindingKind::Flags:
      // The shorter list ends the loop, so boxes without an entry in state.checks keep their
      // present state.
      for (size_t k = 0; k < rule.ids.size() && k < state.checks.size(); ++k)
        Find<QAbstractButton>(owner, rule.ids[k])->setChecked(state.checks[k]);
      break;
    // An index of -1 leaves the combo box with nothing selected.
    case BindingKind::Index: Find<QComboBox>(owner, rule.ids.front())->setCurrentIndex(state.index); break;
    case BindingKind::Held: break;
  }
}

ControlState ControlStateRead(const QWidget& owner, const BindingRule& rule) {
  ControlState state;
  switch (rule.kind) {
    case BindingKind::Integer:
    case BindingKind::Real:
    case BindingKind::Text:
      // The text is read even when the switch is off; state.off tells the two cases apart.
      state.off = SwitchedOff(owner, rule);
      state.text = Find<QLineEdit>(owner, rule.ids.front())->text().toStdString();
      break;
    case BindingKind::Check: state.checked = Find<QAbstractButton>(owner, rule.ids.front())->isChecked(); break;
    case BindingKind::Choice:
      // The loop runs only while state.index is negative, so the first checked button wins; with
      // none checked the index stays as ControlState constructs it.
      for (size_t i = 0; i < rule.ids.size() && state.index < 0; ++i)
        if (Find<QAbstractButton>(owner, rule.ids[i])->isChecked()) state.index = static_cast<int>(i);
      break;
    case BindingKind::Flags:
      // Entries follow the order of rule.ids, the same pairing by position that ControlStateShow
      // uses.
      for (int id : rule.ids) state.checks.push_back(Find<QAbstractButton>(owner, id)->isChecked());
      break;
    case BindingKind::Index: state.index = Find<QComboBox>(owner, rule.ids.front())->currentIndex(); break;
    case BindingKind::Held: break;
  }
  return state;
}

void BindingRefusalShow(QWidget& owner, const BindingRule& rule) {
  MessageShow(rule);
  // Looked up as a plain QWidget because a refused rule may be of any kind; a rule with several
  // buttons gets the focus on its first.
  auto* control = Find<QWidget>(owner, rule.ids.front());
  control->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

void BindingNoticeShow(const BindingRule& rule) { MessageShow(rule); }

}  // namespace brunvel
