// Field helpers of the model editor's pages.
#include "ui/models/model_editor_page.h"

#include "screens/models/model_editor_rules.h"
#include "util/value_text_formats.h"

namespace brunvel {

// Small helpers for line edits on the pages, in which a redraw writes to a field only if its shown
// content would change.
void ReadOnlyFieldSet(QLineEdit* field) {
  field->setReadOnly(true);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, QColor(255, 255, 192));
  field->setPalette(palette);
}

std::string FieldText(const QLineEdit* field) { return field->text().toStdString(); }

void FieldTextShow(QLineEdit* field, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (field->text() != shown) field->setText(shown);
}

void FieldNumberShow(QLineEdit* field, double value) {
  // Without the focus, a field is rewritten in the short form even when its value already matches.
  if (field->hasFocus() && EditDoubleGet(FieldText(field)) == value) return;
  FieldTextShow(field, DoubleTextShortExponent(value));
}

}  // namespace brunvel
