// The widget side of a binding: edits, check boxes and radio groups found by
// their identifiers, and the refusal shown with the focus on its control.
#include "ui/framework/settings_form.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QtGlobal>

#include "ui/framework/prompt_service.h"

namespace brunvel {

namespace {

template <class Control>
Control* Find(const QWidget& owner, int id) {
  Control* control = owner.findChild<Control*>(QString::number(id));
  if (control == nullptr) qFatal("A binding names control %d, which its window lacks", id);
  return control;
}

bool EditsText(BindingKind kind) {
  return kind == BindingKind::Integer || kind == BindingKind::Real || kind == BindingKind::Text;
}

}  // namespace

void ControlStateShow(QWidget& owner, const BindingRule& rule, const ControlState& state) {
  if (EditsText(rule.kind)) {
    Find<QLineEdit>(owner, rule.ids.front())->setText(QString::fromStdString(state.text));
  } else if (rule.kind == BindingKind::Check) {
    Find<QAbstractButton>(owner, rule.ids.front())->setChecked(state.checked);
  } else if (state.index >= 0 && static_cast<size_t>(state.index) < rule.ids.size()) {
    Find<QAbstractButton>(owner, rule.ids[static_cast<size_t>(state.index)])->setChecked(true);
  }
}

ControlState ControlStateRead(const QWidget& owner, const BindingRule& rule) {
  ControlState state;
  if (EditsText(rule.kind)) {
    state.text = Find<QLineEdit>(owner, rule.ids.front())->text().toStdString();
  } else if (rule.kind == BindingKind::Check) {
    state.checked = Find<QAbstractButton>(owner, rule.ids.front())->isChecked();
  } else {
    for (size_t i = 0; i < rule.ids.size() && state.index < 0; ++i)
      if (Find<QAbstractButton>(owner, rule.ids[i])->isChecked()) state.index = static_cast<int>(i);
  }
  return state;
}

void BindingRefusalShow(QWidget& owner, const BindingRule& rule) {
  PromptRequest request;
  request.text = rule.message;
  request.icon = PromptIcon::Warning;
  PromptService::Show(request);
  auto* control = Find<QWidget>(owner, rule.ids.front());
  control->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

}  // namespace brunvel
