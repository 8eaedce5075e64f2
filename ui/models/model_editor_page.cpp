// Field helpers of the model editor's pages.
#include "ui/models/model_editor_page.h"

#include "models/editor/model_editor_rules.h"
#include "util/value_text_formats.h"

namespace brunvel {

std::string FieldText(const QLineEdit* field) { return field->text().toStdString(); }

void FieldTextShow(QLineEdit* field, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (field->text() != shown) field->setText(shown);
}

void FieldNumberShow(QLineEdit* field, double value) {
  if (field->hasFocus() && EditDoubleGet(FieldText(field)) == value) return;
  FieldTextShow(field, DoubleTextShortExponent(value));
}

}  // namespace brunvel
