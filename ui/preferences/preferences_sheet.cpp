// The preferences sheet's question before edits are thrown away.
#include "ui/preferences/preferences_sheet.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

#include "ui/framework/prompt_service.h"

namespace {

// The values a page's boxes show, in the page's own order of its children;
// read-only boxes are the program's to fill, not the user's.
std::vector<QString> BoxValues(const QWidget& page) {
  std::vector<QString> values;
  for (const QWidget* child : page.findChildren<QWidget*>()) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(child)) {
      if (!edit->isReadOnly()) values.push_back(edit->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(child); button && button->isCheckable()) {
      values.push_back(button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (const auto* combo = qobject_cast<const QComboBox*>(child); combo && !combo->isEditable()) {
      values.push_back(QString::number(combo->currentIndex()));
    } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(child)) {
      values.push_back(spin->text());
    }
  }
  return values;
}

}  // namespace

CPreferencesSheet::CPreferencesSheet(const QString& caption) : CPropertySheet(caption, nullptr, 0) {
  // After the sheet's own handler, which fills a page the first time it is shown.
  connect(tabs(), &QTabWidget::currentChanged, this, &CPreferencesSheet::NewPagesRemember);
}

void CPreferencesSheet::showEvent(QShowEvent* event) {
  CPropertySheet::showEvent(event);
  NewPagesRemember();
}

void CPreferencesSheet::NewPagesRemember() {
  for (int index = 0; index < PageCount(); ++index) {
    const CPropertyPage* page = Page(index);
    if (page->initialised() && !shownAtStart_.contains(page)) shownAtStart_[page] = BoxValues(*page);
  }
}

bool CPreferencesSheet::Changed() const {
  for (const auto& [page, values] : shownAtStart_) {
    if (BoxValues(*page) != values) return true;
  }
  return false;
}

bool CPreferencesSheet::DiscardConfirmed() const {
  if (!Changed()) return true;
  // No is the default: an Escape pressed once too often keeps the edits.
  brunvel::PromptRequest request;
  request.caption = "User preferences";
  request.text = "Discard the changes made to your preferences?";
  request.buttons = brunvel::PromptButtons::YesNo;
  request.icon = brunvel::PromptIcon::Warning;
  request.defaultButton = 2;
  return brunvel::PromptService::Show(request) == brunvel::PromptAnswer::Yes;
}

void CPreferencesSheet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !DiscardConfirmed()) {
    event->accept();
    return;
  }
  CPropertySheet::keyPressEvent(event);
}

void CPreferencesSheet::closeEvent(QCloseEvent* event) {
  if (isVisible() && !DiscardConfirmed()) {
    event->ignore();
    return;
  }
  CPropertySheet::closeEvent(event);
}
