// What the pages of the model editor share: controls named by their numbers,
// and fields that show the working model without disturbing the one being typed in.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <string>
#include <utility>

namespace brunvel {

// A new control of the page, its object name the control's number.
template <class Widget, class... Args>
Widget* PageControl(QWidget* parent, int id, Args&&... args) {
  auto* control = new Widget(std::forward<Args>(args)..., parent);
  control->setObjectName(QString::number(id));
  return control;
}

// A read-only field drawn on the program's field colour RGB(255, 255, 192).
void ReadOnlyFieldSet(QLineEdit* field);

std::string FieldText(const QLineEdit* field);
// The text, unless the field holds it already (its cursor stays where it is).
void FieldTextShow(QLineEdit* field, const std::string& text);
// The number in the short exponent form, unless the field already reads as
// that number (a half-typed "1e" stays as typed).
void FieldNumberShow(QLineEdit* field, double value);

}  // namespace brunvel
