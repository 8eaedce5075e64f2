// Lazy listing, drawing rules, choice and drop-down of the folder tree.
#include "ui/controls/folder_tree.h"

#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QRegularExpression>

namespace {

constexpr int kExpandedOnceRole = Qt::UserRole + 1;
constexpr int kSlideMilliseconds = 200;
const QString kPlaceholder = QStringLiteral("Loading...");
const QString kNoFiles = QStringLiteral("No files found-check User_data directory");

void ItemDecorate(QTreeWidgetItem* item, uint32_t itemFlags, const QFont& base) {
  item->setData(0, CMyTreeCtrl::kFlagsRole, itemFlags);
  if (itemFlags & (kFolderHoldsRuns | kFolderHoldsRunFiles)) {
    QFont bold = base;
    bold.setWeight(QFont::Bold);
    item->setFont(0, bold);
  }
  if (itemFlags & kFolderRedText) item->setForeground(0, QColor(255, 0, 0));
  QString tip = item->text(0);
  if (itemFlags == 0) tip += QStringLiteral("\nDirectory doesn't contain any scan or cell data files");
  item->setToolTip(0, tip);
}

}  // namespace

CMyTreeCtrl::CMyTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setMouseTracking(true);  // hot tracking of the row under the mouse
  slide_ = new QPropertyAnimation(this, "geometry", this);
  slide_->setDuration(kSlideMilliseconds);
  connect(this, &QTreeWidget::itemExpanded, this, &CMyTreeCtrl::OnItemExpanding);
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelectionChanged(current); });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this] {
    QMetaObject::invokeMethod(this, [this] { Q_EMIT treeNotice(1); }, Qt::QueuedConnection);
  });
  hide();
  setEnabled(false);
}

uint32_t CMyTreeCtrl::ItemFlags(const QTreeWidgetItem* item) {
  return item == nullptr ? 0 : item->data(0, kFlagsRole).toUInt();
}

void CMyTreeCtrl::ShowDropDown(bool show, const QString& shownPath) {
  if (slide_->state() == QAbstractAnimation::Running) {
    slide_->stop();
    setGeometry(openGeometry_);
  }
  disconnect(slide_, &QPropertyAnimation::finished, this, nullptr);
  if (show) {
    openGeometry_ = geometry();
    setEnabled(true);
    QRect closed = openGeometry_;
    closed.setHeight(0);
    slide_->setStartValue(closed);
    slide_->setEndValue(openGeometry_);
    setGeometry(closed);
    QWidget::show();
    raise();
    slide_->start();
    for (QWidget* sibling : siblings) sibling->hide();
    for (bool* flag : flags) *flag = true;
    setFocus();
    if (!shownPath.isEmpty()) SelectPath(topLevelItem(0), shownPath, true);
    return;
  }
  openGeometry_ = geometry();
  QRect closed = openGeometry_;
  closed.setHeight(0);
  slide_->setStartValue(openGeometry_);
  slide_->setEndValue(closed);
  connect(slide_, &QPropertyAnimation::finished, this, [this] {
    hide();
    setGeometry(openGeometry_);
  });
  slide_->start();
  for (QWidget* sibling : siblings) sibling->show();
  for (bool* flag : flags) *flag = false;
  setEnabled(false);
}

QTreeWidgetItem* CMyTreeCtrl::SelectPath(QTreeWidgetItem* start, const QString& wanted, bool exact) {
  QTreeWidgetItem* current = start;
  const QStringList components = wanted.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
  for (const QString& component : components) {
    const int count = current != nullptr ? current->childCount() : topLevelItemCount();
    QTreeWidgetItem* match = nullptr;
    for (int i = 0; i < count && match == nullptr; ++i) {
      QTreeWidgetItem* child = current != nullptr ? current->child(i) : topLevelItem(i);
      const QString text = child->text(0);
      if (text.startsWith(component) && (!exact || text.size() == component.size())) match = child;
    }
    current = match;
    if (match == nullptr) continue;
    scrollToItem(match, QAbstractItemView::PositionAtTop);
    expandItem(match);
  }
  return current;
}

int CMyTreeCtrl::ItemPathBuild(QTreeWidgetItem* item) {
  path = item->text(0);
  int ancestors = 0;
  for (QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) {
    path = up->text(0) + QLatin1Char('/') + path;
    ++ancestors;
  }
  return ancestors;
}

QTreeWidgetItem* CMyTreeCtrl::RootItemInsert(const QString& userDataDirectory) {
  clear();
  rootItem = new QTreeWidgetItem(this, QStringList(userDataDirectory));
  return rootItem;
}

QTreeWidgetItem* CMyTreeCtrl::ChildInsertSorted(QTreeWidgetItem* parent, const QString& text, uint32_t itemFlags) {
  int at = 0;
  while (at < parent->childCount() && QString::compare(parent->child(at)->text(0), text, Qt::CaseInsensitive) <= 0) {
    ++at;
  }
  auto* item = new QTreeWidgetItem(QStringList(text));
  parent->insertChild(at, item);
  ItemDecorate(item, itemFlags, font());
  return item;
}

void CMyTreeCtrl::RunFolderTreeItemsAdd(QTreeWidgetItem* parent, const std::vector<RunFolderEntry>& listing) {
  if (listing.empty()) {
    ChildInsertSorted(parent, kNoFiles, kFolderHoldsRunFiles | kFolderRedText);
    return;
  }
  for (size_t i = 1; i < listing.size(); ++i) {
    QTreeWidgetItem* item = ChildInsertSorted(parent, QString::fromStdString(listing[i].name), listing[i].flags);
    if (listing[i].flags & kFolderHasSubfolders) ChildInsertSorted(item, kPlaceholder, 0);
  }
}

// A folder is listed on its first opening only; its placeholder child goes.
// A folder without children (no placeholder) has nothing to open.
void CMyTreeCtrl::OnItemExpanding(QTreeWidgetItem* item) {
  if (item == rootItem || item->childCount() == 0 || item->data(0, kExpandedOnceRole).toBool()) return;
  item->setData(0, kExpandedOnceRole, true);
  ItemPathBuild(item);
  const std::vector<RunFolderEntry> listing = lister ? lister(path.toStdString()) : std::vector<RunFolderEntry>{};
  delete item->takeChild(0);
  RunFolderTreeItemsAdd(item, listing);
}

void CMyTreeCtrl::OnSelectionChanged(QTreeWidgetItem* current) {
  if (suppressNextSelection) {
    suppressNextSelection = false;
    return;
  }
  ItemChoose(current);
}

bool CMyTreeCtrl::ItemChoose(QTreeWidgetItem* current) {
  if (current == nullptr) return false;
  const uint32_t itemFlags = ItemFlags(current);
  if ((itemFlags & (kFolderHoldsRuns | kFolderHoldsRunFiles)) == 0) return false;
  ItemPathBuild(current);
  ShowDropDown(false, QString());
  if (current == rootItem) return true;
  QMetaObject::invokeMethod(this, [this, itemFlags] { Q_EMIT runFolderChosen(itemFlags); }, Qt::QueuedConnection);
  return true;
}

// A letter or digit jumps to the first folder below the data directory whose
// name begins with it, in place of the tree's own incremental search. Return
// acts in the tree and never reaches the owner's default button, which would
// end the screen: it chooses the current folder when it holds data, else
// opens or closes it.
void CMyTreeCtrl::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    QTreeWidgetItem* current = currentItem();
    if (!ItemChoose(current) && current != nullptr) current->setExpanded(!current->isExpanded());
    event->accept();
    return;
  }
  // Escape shuts the dropped-down tree, as it shuts any list dropped down,
  // and does not reach the screen, which it would end.
  if (key == Qt::Key_Escape) {
    ShowDropDown(false, QString());
    event->accept();
    return;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    SelectPath(topLevelItem(0), QString(QChar(key)), false);
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void CMyTreeCtrl::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  QMetaObject::invokeMethod(this, [this] { Q_EMIT treeNotice(0); }, Qt::QueuedConnection);
}
