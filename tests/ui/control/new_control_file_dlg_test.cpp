// The new-control-file dialog offscreen: run-date folders hidden, the data
// folder itself refused, a new folder named in the tree and made on disk
// only on OK with the user's consent, and the control screen's "New".
#include "ui/control/new_control_file_dlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Runs the dialog over a temporary data folder and checks both its tree and the disk. Every test
// starts with the same three folders and a scripted answerer in place of the user's replies to
// prompts. Choosing or naming a folder changes only the dialog's tree, box and folder member; OK
// is the step that asks and then creates. Replies must therefore be queued before OK is clicked.
class NewControlFileDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PromptService::SetAnswerer(&answerer_);
    // The names probe the run-date rule: 052326 reads as month 05, day 23, year 26 and is hidden,
    // while 132326 has no valid month and stays in the tree.
    for (const char* folder : {"Run1", "052326", "132326"}) fs::create_directories(dir_ / folder);
  }
  // The service holds a pointer to a member of this fixture, so it is reset before the fixture is
  // destroyed.
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  // Searches all levels for the exact text and gives nullptr when there is none, which the tests
  // use to show that a folder is absent.
  static QTreeWidgetItem* Item(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  // Names the folder being added and ends the naming with the key.
  static void Name(QTreeWidget* tree, const QString& text, int key) {
    // Naming happens in a line edit that the tree opens over the item, so the visible one among
    // the tree's children is taken. The key decides the outcome: Return keeps the name and Escape
    // drops the item.
    QLineEdit* editor = nullptr;
    for (QLineEdit* open : tree->findChildren<QLineEdit*>())
      if (open->isVisible()) editor = open;
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, static_cast<Qt::Key>(key));
    Settle();
  }

  TempDir dir_;
  ScriptedAnswerer answerer_;
  // Takes a reference to answerer_, so it must be declared after it: members are built in order of
  // declaration and destroyed in reverse.
  ScopedCorePrompt corePrompt_{answerer_};
};

TEST_F(NewControlFileDlgTest, TreeHidesRunFoldersAndRefusesTheDataFolder) {
  CNewControlFileDlg dialog(dir_.path().string());
  dialog.show();
  QTreeWidget* tree = dialog.Tree();
  EXPECT_EQ(Item(tree, "052326"), nullptr);
  ASSERT_NE(Item(tree, "132326"), nullptr);
  ASSERT_NE(Item(tree, "Run1"), nullptr);
  tree->setCurrentItem(Item(tree, "Run1"));
  EXPECT_EQ(Child<QLineEdit>(dialog, CNewControlFileDlg::kFolderEdit)->text().toStdString(), (dir_ / "Run1").string());
  tree->setCurrentItem(tree->topLevelItem(0));
  EXPECT_EQ(tree->currentItem(), Item(tree, "Run1")) << "the root is never selected";
  EXPECT_EQ(Child<QLineEdit>(dialog, CNewControlFileDlg::kFolderEdit)->text().toStdString(), (dir_ / "Run1").string());
  Screenshot(dialog, "new_control_file_dlg");

  // The beep count runs on across tests, so only the difference counts. An empty folder box makes
  // OK beep once and leaves the dialog open.
  const int beeps = SystemSoundCount(SystemSound::Beep);
  Child<QLineEdit>(dialog, CNewControlFileDlg::kFolderEdit)->clear();
  ClickOk(dialog);
  EXPECT_EQ(SystemSoundCount(SystemSound::Beep), beeps + 1);
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(NewControlFileDlgTest, NewFolderIsMadeOnlyOnOkWithConsent) {
  CNewControlFileDlg dialog(dir_.path().string());
  dialog.show();
  QTreeWidget* tree = dialog.Tree();
  tree->setCurrentItem(Item(tree, "Run1"));
  dialog.OnNewFolder();
  Settle();
  EXPECT_NE(Item(tree, QString::fromStdString((dir_ / "Run1").string())), nullptr)
      << "the new item first carries the folder box's text";
  Name(tree, "Dropped", Qt::Key_Escape);
  EXPECT_EQ(Item(tree, "Dropped"), nullptr);
  // The two children left are Run1 and 132326, as the run-date folder was never in the tree.
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2) << "a cancelled name removes the new item";

  dialog.OnNewFolder();
  Settle();
  Name(tree, "New", Qt::Key_Return);
  ASSERT_NE(Item(tree, "New"), nullptr);
  // The new folder lies directly under the data folder, although Run1 was selected at the start.
  EXPECT_EQ(dialog.controlFileFolder, (dir_ / "New").string());
  EXPECT_FALSE(fs::exists(dir_ / "New")) << "nothing on disk before OK";

  // Answering No to the question keeps the dialog open and the disk unchanged, so the same OK can
  // be tried again with Yes.
  answerer_.nextMessageAnswer(PromptAnswer::No);
  ClickOk(dialog);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(fs::exists(dir_ / "New"));
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  ClickOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(fs::is_directory(dir_ / "New"));
}

}  // namespace
}  // namespace brunvel
