// The naming page of the model editor.
#include "ui/models/model_editor_names.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTextEdit>

#include <algorithm>
#include <vector>

#include "models/model_record.h"
#include "ui/models/model_editor_page.h"
#include "util/text_helpers.h"

namespace brunvel {
namespace {

// Comments live on one line in the model file: line ends as CR LF pairs, then
// CR, LF, TAB and backslash escaped.
std::string Escaped(const std::string& typed) {
  std::string text;
  for (char c : typed) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // TextEscape works in place and the text grows, so there is room for every character to become
  // two, plus the terminator. "a", line end, "b" is 4 characters with its CR LF and needs up to 9;
  // the minimum of 100 applies.
  std::vector<char> buffer(std::max<size_t>(2 * text.size() + 1, 100), '\0');
  std::copy(text.begin(), text.end(), buffer.begin());
  TextEscape(buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

std::string Unescaped(const std::string& text) {
  // TextUnescape is given no size, so it gets a writable copy with its own terminator.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  TextUnescape(buffer.data());
  std::string lines;
  for (const char* c = buffer.data(); *c != '\0'; ++c) {
    // Drops a CR only before an LF and keeps a lone one. Reading c[1] stays within the buffer
    // because the loop stops at the terminator.
    if (!(c[0] == '\r' && c[1] == '\n')) lines += *c;
  }
  return lines;
}

}  // namespace
}  // namespace brunvel

using namespace brunvel;

CModelEditorNames::CModelEditorNames(ModelRecord& record, QWidget* parent) : QWidget(parent), record_(record) {
  auto* form = new QFormLayout(this);
  name_ = PageControl<QLineEdit>(this, kNameEdit);
  alternates_[0] = PageControl<QLineEdit>(this, kAlternateNameFirst);
  alternates_[1] = PageControl<QLineEdit>(this, kAlternateNameFirst + 1);
  comments_ = PageControl<QTextEdit>(this, kCommentsEdit);
  // Only plain text reaches the record, so pasted formatting is refused at the field.
  comments_->setAcceptRichText(false);
  form->addRow(QStringLiteral("Model name"), name_);
  form->addRow(QStringLiteral("Alternate name 1"), alternates_[0]);
  form->addRow(QStringLiteral("Alternate name 2"), alternates_[1]);
  form->addRow(QStringLiteral("Comments"), comments_);
  connect(name_, &QLineEdit::textEdited, this, [this] { record_.name = FieldText(name_); });
  for (int j = 0; j < 2; ++j)
    connect(alternates_[j], &QLineEdit::textEdited, this,
            [this, j] { record_.alternateNames[j] = FieldText(alternates_[j]); });
  // QTextEdit has no textEdited signal, and textChanged also fires for setPlainText. Without the
  // filling_ test, Show() would write the comments back into the record it is reading.
  connect(comments_, &QTextEdit::textChanged, this, [this] {
    if (!filling_) record_.comments = Escaped(comments_->toPlainText().toStdString());
  });
}

void CModelEditorNames::Show() {
  filling_ = true;
  FieldTextShow(name_, record_.name);
  for (int j = 0; j < 2; ++j) FieldTextShow(alternates_[j], record_.alternateNames[j]);
  const QString comments = QString::fromStdString(Unescaped(record_.comments));
  // setPlainText resets the cursor and the undo history, so it is skipped when the text is already
  // the same.
  if (comments_->toPlainText() != comments) comments_->setPlainText(comments);
  filling_ = false;
}

// Reads all four fields again, whether edited or not. The dialog calls it before it selects,
// creates, copies, deletes or stores a model, and before it exits.
void CModelEditorNames::Gather() {
  record_.name = FieldText(name_);
  for (int j = 0; j < 2; ++j) record_.alternateNames[j] = FieldText(alternates_[j]);
  record_.comments = Escaped(comments_->toPlainText().toStdString());
}
