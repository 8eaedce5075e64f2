// The folder tree: lazy listing with placeholders, choosing a folder, path
// selection and the drop-down, over a fake folder lister.
#include "ui/controls/folder_tree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>

#include <map>

#include "tests/support/gui/window_test_kit.h"

namespace {

using brunvel::testing::KeyClick;
using brunvel::testing::Settle;
using brunvel::testing::SettleUntil;

// Drives CMyTreeCtrl with a lister that answers from the listings_ map, so no directory is read.
// Expanding a folder makes the tree call the lister; asked_ records each call, which shows when a
// listing is fetched and when it is reused. The tree's signals are collected in chosen_ and
// notices_. Some are posted and not sent at once, so tests settle before they read these.
QStringList ChildTexts(const QTreeWidgetItem* item) {
  QStringList texts;
  for (int i = 0; i < item->childCount(); ++i) texts << item->child(i)->text(0);
  return texts;
}

class FolderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first entry of a listing is the folder itself and the rest are its subfolders. In these
    // data the flags 4 and 6 give a folder a placeholder child, while 1 gives none.
    listings_["/data/Exp1"] = {{"/data/Exp1", 6}, {"B", 4}, {"061523", 1}};
    listings_["/data/Exp1/B"] = {};
    tree_.lister = [this](const std::string& folder) {
      asked_.push_back(folder);
      const auto found = listings_.find(folder);
      return found == listings_.end() ? std::vector<RunFolderEntry>{} : found->second;
    };
    // What filling the tree from the user data directory does.
    QTreeWidgetItem* root = tree_.RootItemInsert("/data");
    // The root's listing is handed over directly, so asked_ is still empty when a test begins.
    tree_.RunFolderTreeItemsAdd(root, {{"/data", 4}, {"Exp2", 1}, {"Exp1", 6}, {"notes", 0}});
    tree_.expandItem(root);
    QObject::connect(&tree_, &CMyTreeCtrl::runFolderChosen, [this](uint32_t flags) { chosen_.push_back(flags); });
    QObject::connect(&tree_, &CMyTreeCtrl::treeNotice, [this](int reason) { notices_.push_back(reason); });
    tree_.setGeometry(0, 0, 200, 150);
  }
  // Looks only at the root's direct children and returns null if none has the name.
  QTreeWidgetItem* Child(const QString& name) {
    for (int i = 0; i < tree_.rootItem->childCount(); ++i) {
      if (tree_.rootItem->child(i)->text(0) == name) return tree_.rootItem->child(i);
    }
    return nullptr;
  }

  QWidget owner_;
  // Declared after owner_ so that it is destroyed first; otherwise the owner would delete it as a
  // child widget and it would be destroyed twice.
  CMyTreeCtrl tree_{&owner_};
  std::map<std::string, std::vector<RunFolderEntry>> listings_;
  std::vector<std::string> asked_;
  std::vector<uint32_t> chosen_;
  std::vector<int> notices_;
};

TEST_F(FolderTreeTest, FoldersAreListedOnTheirFirstOpeningOnly) {
  // The listing gave Exp2 before Exp1, so the tree sorts by name.
  EXPECT_EQ(ChildTexts(tree_.rootItem), QStringList({"Exp1", "Exp2", "notes"}));
  QTreeWidgetItem* exp1 = Child("Exp1");
  EXPECT_EQ(ChildTexts(exp1), QStringList({"Loading..."}));
  EXPECT_EQ(Child("Exp2")->childCount(), 0);
  EXPECT_TRUE(asked_.empty());

  tree_.expandItem(exp1);
  EXPECT_EQ(asked_, std::vector<std::string>{"/data/Exp1"});
  EXPECT_EQ(ChildTexts(exp1), QStringList({"061523", "B"}));
  EXPECT_EQ(ChildTexts(exp1->child(1)), QStringList({"Loading..."}));
  tree_.collapseItem(exp1);
  tree_.expandItem(exp1);
  // Opening the folder again uses the children already there and does not ask the lister.
  EXPECT_EQ(asked_.size(), 1u);

  // A folder whose listing is empty shows the bold red notice.
  QTreeWidgetItem* b = exp1->child(1);
  tree_.expandItem(b);
  ASSERT_EQ(ChildTexts(b), QStringList({"No files found-check User_data directory"}));
  EXPECT_EQ(CMyTreeCtrl::ItemFlags(b->child(0)), 0xAu);
  EXPECT_EQ(b->child(0)->foreground(0).color(), QColor(255, 0, 0));
  EXPECT_TRUE(b->child(0)->font(0).bold());
  owner_.resize(200, 150);
  owner_.show();
  brunvel::testing::Screenshot(tree_, "folder_tree");
}

TEST_F(FolderTreeTest, DataFoldersAreBoldAndEmptyOnesSayWhy) {
  EXPECT_TRUE(Child("Exp2")->font(0).bold());
  EXPECT_FALSE(Child("notes")->font(0).bold());
  EXPECT_EQ(Child("notes")->toolTip(0), "notes\nDirectory doesn't contain any scan or cell data files");
  EXPECT_EQ(Child("Exp2")->toolTip(0), "Exp2");
}

TEST_F(FolderTreeTest, ChoosingADataFolderHidesTheTreeAndPostsItsFlagsOnce) {
  QLabel covered;
  bool open = false;
  // While the tree is open it hides the widgets in siblings and sets the bools in flags to true;
  // closing undoes both.
  tree_.siblings.push_back(&covered);
  tree_.flags.push_back(&open);
  covered.show();
  tree_.ShowDropDown(true, QString());
  EXPECT_TRUE(tree_.isEnabled());
  EXPECT_TRUE(open);
  EXPECT_TRUE(covered.isHidden());

  tree_.setCurrentItem(Child("notes"));  // no data files: stays open, posts nothing
  Settle();
  EXPECT_TRUE(chosen_.empty());
  EXPECT_TRUE(tree_.isEnabled());

  tree_.suppressNextSelection = true;  // the owner's own selection posts nothing
  tree_.setCurrentItem(Child("Exp1"));
  Settle();
  EXPECT_TRUE(chosen_.empty());
  // The suppression lasts for one selection, so the next choice counts again.
  EXPECT_FALSE(tree_.suppressNextSelection);
  EXPECT_TRUE(tree_.isEnabled());

  tree_.setCurrentItem(Child("Exp2"));
  EXPECT_TRUE(chosen_.empty());  // posted, not sent
  // The signal and the hiding may finish at different moments, so the wait covers both.
  ASSERT_TRUE(SettleUntil([&] { return !chosen_.empty() && tree_.isHidden(); }));
  EXPECT_EQ(chosen_, std::vector<uint32_t>{1});
  EXPECT_EQ(tree_.path, "/data/Exp2");
  EXPECT_FALSE(tree_.isEnabled());
  EXPECT_FALSE(open);
  EXPECT_FALSE(covered.isHidden());
  EXPECT_TRUE(tree_.isHidden());
  EXPECT_EQ(tree_.geometry(), QRect(0, 0, 200, 150));  // ready to slide in again
}

TEST_F(FolderTreeTest, SelectPathFollowsComponentsAndOpensThem) {
  // Exp1 is found but "nothing" is not, so the result is null and not the part that matched. The
  // search has already had Exp1 listed, which is why asked_ holds it just once below.
  EXPECT_EQ(tree_.SelectPath(tree_.rootItem, "Exp1/nothing", true), nullptr);
  // A backslash separates components just as a slash does.
  QTreeWidgetItem* found = tree_.SelectPath(tree_.rootItem, "Exp1\\061523", true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->text(0), "061523");
  EXPECT_TRUE(Child("Exp1")->isExpanded());
  EXPECT_EQ(tree_.SelectPath(tree_.rootItem, "Exp", true), nullptr);
  // With false, the start of a name is enough and the first match in tree order wins, so Exp1 is
  // found and not Exp2.
  EXPECT_EQ(tree_.SelectPath(tree_.rootItem, "Exp", false), Child("Exp1"));
  // The result counts the components below the root, here Exp1 and 061523, and the full path is
  // left in tree_.path.
  EXPECT_EQ(tree_.ItemPathBuild(found), 2);
  EXPECT_EQ(tree_.path, "/data/Exp1/061523");
  EXPECT_EQ(tree_.currentItem(), nullptr);  // scrolled to, not selected
  EXPECT_EQ(found->childCount(), 0);        // a run folder without subfolders has nothing to list
  EXPECT_EQ(asked_, std::vector<std::string>{"/data/Exp1"});

  tree_.ShowDropDown(true, "Exp1/061523");
  EXPECT_EQ(asked_.size(), 1u);
}

TEST_F(FolderTreeTest, ALetterOpensTheFirstFolderBeginningWithIt) {
  tree_.ShowDropDown(true, QString());
  // The small "e" finds "Exp1", so case does not matter. The folder is opened but not selected, so
  // typing does not choose it.
  KeyClick(&tree_, Qt::Key_E, Qt::NoModifier, "e");
  EXPECT_TRUE(Child("Exp1")->isExpanded());
  EXPECT_FALSE(Child("Exp2")->isExpanded());
  EXPECT_EQ(tree_.currentItem(), nullptr);
}

TEST_F(FolderTreeTest, DoubleClickAndLostFocusAreReported) {
  // Emitting the signal directly takes the place of a mouse double click. It is reported as reason
  // 1 and the lost focus as reason 0, in that order.
  Q_EMIT tree_.itemDoubleClicked(Child("Exp2"), 0);
  QFocusEvent lost(QEvent::FocusOut);
  QCoreApplication::sendEvent(&tree_, &lost);
  Settle();
  EXPECT_EQ(notices_, (std::vector<int>{1, 0}));
}

}  // namespace
