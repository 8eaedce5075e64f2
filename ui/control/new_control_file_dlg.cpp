// The new-control-file dialog: the folder tree, the folder box, the browser
// and the new folder that is only named until OK.
#include "ui/control/new_control_file_dlg.h"

#include <QAbstractItemDelegate>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

#include "config/directory_questions.h"
#include "screens/control/new_control_folders.h"
#include "ui/files/folder_browse.h"
#include "ui/control/fit_params_pages.h"
#include "ui/framework/system_sound.h"

namespace brunvel {

// Lets the user pick or name the folder for a new control file and closes only when
// DirectoryCreateAsk agrees to it. Selecting in the tree, browsing and naming a new item all end
// in the folder box, and accept() reads that box, so typed text counts as much as a selection. A
// new folder is just a tree item while newFolderItem_ and naming_ are set; the closing of its
// editor clears both and either deletes the item or selects it. The constructor builds the
// controls, connects them and then fills the tree once.
CNewControlFileDlg::CNewControlFileDlg(const std::string& startFolder, QWidget* parent)
    : QDialog(parent), startFolder_(startFolder) {
  setObjectName("141");
  setWindowTitle("Directories for input and output files");
  QPalette background = palette();
  background.setColor(QPalette::Window, QColor(192, 165, 134));
  setPalette(background);
  setAutoFillBackground(true);
  auto* grid = new QGridLayout(this);
  auto* explanation = NamedControl<QLabel>(
      this, kExplanation,
      "Experiment directory where the output control file should be written. Enter a filename, use the BROWSE button, "
      "or select a directory from the list below.");
  explanation->setWordWrap(true);
  grid->addWidget(explanation, 0, 0, 1, 3);
  folderEdit_ = NamedControl<QLineEdit>(this, kFolderEdit);
  grid->addWidget(folderEdit_, 1, 0, 1, 2);
  auto* browse = NamedControl<QPushButton>(this, kBrowseButton, "Browse");
  grid->addWidget(browse, 1, 2);
  tree_ = NamedControl<QTreeWidget>(this, kFolderTree);
  tree_->setHeaderHidden(true);
  tree_->setMinimumSize(420, 260);
  grid->addWidget(tree_, 2, 0, 1, 2);
  auto* side = new QVBoxLayout;
  auto* newFolder = NamedControl<QPushButton>(this, kNewFolderButton, "New folder");
  side->addWidget(newFolder);
  auto* anchor = NamedControl<QLabel>(this, kBrowseAnchor, "Directory browse dialog box will go here");
  anchor->hide();
  FolderBrowseAnchor = anchor;
  side->addWidget(new QLabel("Directory structure is like\n  Data folder\n    Experiment folder\n      control files\n"
                             "      cell data files",
                             this));
  side->addStretch();
  grid->addLayout(side, 2, 2);
  grid->addWidget(NamedControl<QLabel>(this, kInputFolderLabel, "Directory where the input preprocessed data is found"),
                  3, 0);
  auto* inputEdit = NamedControl<QLineEdit>(this, kInputFolderEdit, QString::fromStdString(inputDataFolder));
  inputEdit->setEnabled(false);
  inputEdit->hide();
  grid->addWidget(inputEdit, 3, 1);
  auto* inputBrowse = NamedControl<QPushButton>(this, kInputBrowseButton, "Browse");
  inputBrowse->setEnabled(false);
  grid->addWidget(inputBrowse, 3, 2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  grid->addWidget(buttons, 4, 0, 1, 3);

  connect(buttons, &QDialogButtonBox::accepted, this, &CNewControlFileDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CNewControlFileDlg::reject);
  connect(browse, &QPushButton::clicked, this, &CNewControlFileDlg::OnBrowseControlFileFolder);
  connect(newFolder, &QPushButton::clicked, this, &CNewControlFileDlg::OnNewFolder);
  connect(tree_, &QTreeWidget::currentItemChanged, this, &CNewControlFileDlg::OnCurrentItemChanged);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (tree_->currentItem()) accept();
  });
  // Escape closes an item editor with the hint RevertModelCache; every other way of closing counts
  // as a commit.
  connect(tree_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            OnEditorClosed(hint != QAbstractItemDelegate::RevertModelCache);
          });
  TreeFill();
}

void CNewControlFileDlg::TreeFill() {
  tree_->clear();
  // The scan is a snapshot: folders made on disk afterwards do not appear in the tree.
  const FolderNode root = FolderTreeScan(startFolder_);
  // The root item carries the whole start path and its descendants only their own names, which is
  // what ItemPath relies on to join a full path.
  rootItem_ = new QTreeWidgetItem(tree_, {QString::fromStdString(startFolder_)});
  QFont bold = rootItem_->font(0);
  bold.setBold(true);
  rootItem_->setFont(0, bold);
  // A std::function, because the lambda calls itself by name to descend into the subfolders.
  const std::function<void(QTreeWidgetItem*, const FolderNode&)> add = [&](QTreeWidgetItem* parent,
                                                                           const FolderNode& node) {
    for (const FolderNode& child : node.children) add(new QTreeWidgetItem(parent, {QString::fromStdString(child.name)}), child);
  };
  add(rootItem_, root);
  rootItem_->setExpanded(true);
}

// Walks from the item up to the root and puts each name in front. Under the root "/data", item "a"
// in "exp1" grows from "a" to "exp1/a" to "/data/exp1/a". Trailing slashes are cut, but a lone "/"
// stays; a null item gives an empty path.
std::string CNewControlFileDlg::ItemPath(const QTreeWidgetItem* item) const {
  std::string path;
  for (; item; item = item->parent()) {
    const std::string text = item->text(0).toStdString();
    path = path.empty() ? text : text + "/" + path;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

void CNewControlFileDlg::OnCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  // The tree reports a null current item when none is left, for example after it is cleared; the
  // chosen folder then stays.
  if (!current) return;
  if (current == rootItem_) {
    // The data folder itself holds no control files: the selection stays where it was.
    const QSignalBlocker blocker(tree_);
    // With the tree's signals blocked this does not call the handler again. previous may be null,
    // and then no item is current.
    tree_->setCurrentItem(previous);
    return;
  }
  // The name is still provisional while its editor is open; OnEditorClosed takes the path once it
  // is settled.
  if (current == newFolderItem_ && naming_) return;
  controlFileFolder = ItemPath(current);
  folderEdit_->setText(QString::fromStdString(controlFileFolder));
}

void CNewControlFileDlg::OnNewFolder() {
  controlFileFolder = folderEdit_->text().toStdString();
  // The box's text is the name the editor starts with; an empty box gives a stand-by name, so the
  // item is never blank at first.
  if (controlFileFolder.empty()) controlFileFolder = "New folder";
  newFolderItem_ = new QTreeWidgetItem(rootItem_, {QString::fromStdString(controlFileFolder)});
  // Tree items are not editable by default, and editItem needs the flag. The others stay without
  // it, so a double-click on them accepts the dialog instead of opening an editor.
  newFolderItem_->setFlags(newFolderItem_->flags() | Qt::ItemIsEditable);
  rootItem_->sortChildren(0, Qt::AscendingOrder);
  rootItem_->setExpanded(true);
  // Set before the editor opens, so that accept() refuses from then on until the naming has ended.
  naming_ = true;
  tree_->editItem(newFolderItem_, 0);
}

void CNewControlFileDlg::OnEditorClosed(bool committed) {
  if (!newFolderItem_) return;
  QTreeWidgetItem* item = newFolderItem_;
  // Both marks are cleared before the item is deleted or selected. Otherwise the pointer would
  // outlive a deleted item, and OnCurrentItemChanged would skip the selection as still being
  // named.
  newFolderItem_ = nullptr;
  naming_ = false;
  if (!committed || item->text(0).isEmpty()) {
    // Deleting the item also takes it out of the tree; nothing has been made on disk for it.
    delete item;
    return;
  }
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  rootItem_->sortChildren(0, Qt::AscendingOrder);
  tree_->setCurrentItem(item);
  // setCurrentItem sends no signal when the item is already current, so the handler is called
  // directly too; running it twice just sets the same path again.
  OnCurrentItemChanged(item, nullptr);
}

void CNewControlFileDlg::OnBrowseControlFileFolder() {
  std::string folder = startFolder_;
  FolderBrowse("Directory for new control file", folder);
  activateWindow();
  // An empty result leaves the folder box and the earlier choice as they were.
  if (folder.empty()) return;
  controlFileFolder = folder;
  folderEdit_->setText(QString::fromStdString(folder));
}

void CNewControlFileDlg::accept() {
  if (naming_) return;  // Enter ends the naming of the new folder first
  controlFileFolder = folderEdit_->text().toStdString();
  if (controlFileFolder.empty()) {
    SystemSoundPlay(SystemSound::Beep);
    return;
  }
  // A refusal keeps the dialog open with the text still in the box, so another folder can be
  // chosen.
  if (DirectoryCreateAsk(nullptr, startFolder_, controlFileFolder)) QDialog::accept();
}

}  // namespace brunvel
