// A folder tree that drops down over part of a screen to pick a run folder
// below the user data directory. Subfolders are listed when a folder is first
// opened; folders that hold scan or cell data files are bold and only those
// can be chosen.
#pragma once

#include <QString>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPropertyAnimation;

// One folder of a listing, with its name relative to the listed folder.
struct RunFolderEntry {
  std::string name;
  uint32_t flags = 0;  // RunFolderFlag bits
};

enum RunFolderFlag : uint32_t {
  kFolderHoldsRuns = 1,      // a date folder below holds a run
  kFolderHoldsRunFiles = 2,  // run files in the folder itself
  kFolderHasSubfolders = 4,  // worth opening
  kFolderRedText = 8,
};

// Lists one folder level: first the folder itself, then its subfolders worth
// showing; empty when the folder could not be listed. The tree's owner binds
// the scan-file filter into it when it fills the tree.
using RunFolderLister = std::function<std::vector<RunFolderEntry>(const std::string& folderPath)>;

class CMyTreeCtrl : public QTreeWidget {
  Q_OBJECT

 public:
  static constexpr int kFlagsRole = Qt::UserRole;

  explicit CMyTreeCtrl(QWidget* parent = nullptr);

  // Slides the tree in (hiding the covered siblings, setting the owner's
  // flags, and scrolling to `path` below the root when given) or out.
  void ShowDropDown(bool show, const QString& path);
  // Follows `path` component by component from the children of `start`
  // (exact: whole names, else name prefixes), scrolling each match to the top
  // and opening it. Returns the last item reached, nullptr when the last
  // component matched nothing.
  QTreeWidgetItem* SelectPath(QTreeWidgetItem* start, const QString& path, bool exact);
  // Puts the item's full path into `path`; returns its number of ancestors.
  int ItemPathBuild(QTreeWidgetItem* item);

  // For filling the tree: deletes every item and inserts the root item.
  QTreeWidgetItem* RootItemInsert(const QString& userDataDirectory);
  // Adds the entries of a listing after its first (the folder itself) under
  // `parent` in sorted order; an empty listing adds the red "no files" item.
  void RunFolderTreeItemsAdd(QTreeWidgetItem* parent, const std::vector<RunFolderEntry>& listing);

  static uint32_t ItemFlags(const QTreeWidgetItem* item);

  QTreeWidgetItem* rootItem = nullptr;
  QString path;  // after a choice: the chosen folder's full path
  RunFolderLister lister;
  bool suppressNextSelection = false;
  std::vector<QWidget*> siblings;  // covered by the tree while it is shown
  std::vector<bool*> flags;        // true while the tree is shown

 Q_SIGNALS:
  // Posted after the user chose a data folder (its full path is in `path`).
  void runFolderChosen(uint32_t flags);
  // Posted with 1 on a double click and 0 when the tree loses the focus.
  void treeNotice(int reason);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QTreeWidgetItem* ChildInsertSorted(QTreeWidgetItem* parent, const QString& text, uint32_t itemFlags);
  void OnItemExpanding(QTreeWidgetItem* item);
  void OnSelectionChanged(QTreeWidgetItem* current);
  // A data folder (bit 0 or 1 of its flags) closes the tree and, unless it is
  // the root, is posted as chosen; false for any other item.
  bool ItemChoose(QTreeWidgetItem* current);

  QPropertyAnimation* slide_ = nullptr;
  QRect openGeometry_;
};
