#include "ui/controls/recent_files_combo.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPixmap>

#include "files/recent_file_list.h"
#include "tests/support/temp_dir.h"

namespace {

class RecentFilesComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecentFileSettings settings;
    settings.folder = dir_.path();
    RecentFileSettingsSet(settings);
    for (int i = 0; i < 8; ++i) {
      QPixmap pixmap(8, 8);
      pixmap.fill(QColor(i * 30, 0, 0));
      images_.emplace_back(pixmap);
    }
  }
  brunvel::testing::TempDir dir_;
  std::vector<QIcon> images_;
  QDialog dialog_;
};

TEST_F(RecentFilesComboTest, FillsNewestFirstWithKindImagesAndDropsDown) {
  RecentFilesUpdate(kRecentDcdtControlFilesList, "", "/d/a.dbc", 'D', 0, nullptr);
  RecentFilesUpdate(kRecentDcdtControlFilesList, "", "/d/b.dbc", 'W', 0, nullptr);
  RecentFilesUpdate(kRecentDcdtControlFilesList, "", "/d/c.abc", 'F', 0, nullptr);
  QComboBox combo(&dialog_);
  combo.addItem("stale");
  QWidget second(&dialog_);
  RecentFilesComboFill(kRecentDcdtControlFilesList, combo, images_, "DW", ".dbc", dialog_, &second,
                       QRect(0, 0, 321, 5));
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "/d/b");
  EXPECT_EQ(combo.itemData(0).toInt(), 2);
  EXPECT_EQ(combo.itemIcon(0).cacheKey(), images_[7].cacheKey());
  EXPECT_EQ(combo.itemText(1), "/d/a");
  EXPECT_EQ(combo.itemIcon(1).cacheKey(), images_[6].cacheKey());
  EXPECT_EQ(second.width(), 321);
  EXPECT_EQ(second.height(), combo.height());
  combo.hidePopup();
}

TEST_F(RecentFilesComboTest, MissingListShowsTheNoRecentFilesItem) {
  QComboBox combo(&dialog_);
  RecentFilesComboFill(kRecentScriptFilesList, combo, images_, "0", "", dialog_, nullptr, QRect());
  ASSERT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0), "[no recent files]");
  combo.hidePopup();
}

}  // namespace
