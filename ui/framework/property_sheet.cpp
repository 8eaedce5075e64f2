// The property sheet: tab pages shown in a dialog, a page initialised when it
// is first shown, and every way of leaving a page passing its check.
#include "ui/framework/property_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CPropertyPage::CPropertyPage(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {}

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent, int selectedPage)
    : QDialog(parent), selectedPage_(selectedPage) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  // Every page's name shows whole: where the names do not fit the row, it
  // scrolls with arrow buttons rather than cutting or shortening them.
  tabs_->setUsesScrollButtons(true);
  tabs_->setElideMode(Qt::ElideNone);
  layout->addWidget(tabs_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  applyButton_ = buttons_->button(QDialogButtonBox::Apply);
  applyButton_->hide();
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &CPropertySheet::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &CPropertySheet::reject);
  connect(applyButton_, &QPushButton::clicked, this, &CPropertySheet::Apply);
  connect(tabs_, &QTabWidget::currentChanged, this, &CPropertySheet::CurrentChanged);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  page->sheet_ = this;
  pages_.push_back(page);
  switching_ = true;
  tabs_->addTab(page, page->caption());
  switching_ = false;
}

CPropertyPage* CPropertySheet::Page(int index) const {
  return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::ActiveIndex() const { return current_ >= 0 ? current_ : tabs_->currentIndex(); }

bool CPropertySheet::SetActivePage(int index) {
  if (Page(index) == nullptr) return false;
  if (current_ < 0) {
    // Not shown yet: the page opens first.
    selectedPage_ = index;
    switching_ = true;
    tabs_->setCurrentIndex(index);
    switching_ = false;
    return true;
  }
  if (index != current_) tabs_->setCurrentIndex(index);
  return current_ == index;
}

void CPropertySheet::ApplyButtonShow(bool shown) { applyButton_->setVisible(shown); }

int CPropertySheet::DoModal() {
  ended_ = false;
  return exec();
}

void CPropertySheet::EndDialog(int result) {
  ended_ = true;
  done(result);
}

void CPropertySheet::accept() {
  if (!LeaveCurrent() || ended_) return;
  EndDialog(kResultOk);
}

void CPropertySheet::reject() { EndDialog(kResultCancel); }

void CPropertySheet::showEvent(QShowEvent* event) {
  if (current_ < 0 && !pages_.empty()) {
    const int index = Page(selectedPage_) != nullptr ? selectedPage_ : 0;
    switching_ = true;
    tabs_->setCurrentIndex(index);
    switching_ = false;
    Activate(index);
  }
  QDialog::showEvent(event);
}

void CPropertySheet::Activate(int index) {
  current_ = index;
  CPropertyPage* page = pages_[static_cast<size_t>(index)];
  if (!page->initialised_) {
    page->initialised_ = true;
    page->OnInitDialog();
  }
  page->OnSetActive();
}

void CPropertySheet::CurrentChanged(int index) {
  if (switching_ || current_ < 0 || index == current_ || index < 0) return;
  // The page being left stays on show while it checks its values, so that a
  // refusal it shows stands over the page it names, not over a page not yet
  // filled in; a page that refuses (or ends the sheet) stays the current page.
  switching_ = true;
  tabs_->setCurrentIndex(current_);
  switching_ = false;
  if (!LeaveCurrent() || ended_) return;
  switching_ = true;
  tabs_->setCurrentIndex(index);
  switching_ = false;
  Activate(index);
}

bool CPropertySheet::LeaveCurrent() {
  CPropertyPage* page = Page(current_);
  return page == nullptr || page->OnKillActive();
}

void CPropertySheet::Apply() {
  if (!LeaveCurrent() || ended_) return;
  for (CPropertyPage* page : pages_) {
    if (page->initialised_) page->OnApply();
  }
  Q_EMIT applied();
}
