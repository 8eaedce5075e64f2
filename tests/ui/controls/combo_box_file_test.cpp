// The combo box of run-file records: shared records, deletion and refilling.
#include "ui/controls/combo_box_file.h"

#include <gtest/gtest.h>

#include "tests/support/gui/window_test_kit.h"

namespace {

// Fills a CComboBoxFile with two entries on one record and one entry without, then removes them
// while a weak_ptr tells whether the record still lives.
TEST(ComboBoxFile, EntriesShareRecordsAndLetGoOfThemOnce) {
  CComboBoxFile box;
  auto shared = std::make_shared<brunvel::CFileInfo>();
  std::weak_ptr<brunvel::CFileInfo> watch = shared;
  box.ListSet({{"2", shared}, {"3", shared}, {"(no files found)", nullptr}});
  // From here only the box's entries keep the record alive.
  shared.reset();
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ(box.itemText(1), "3");
  EXPECT_EQ(box.ItemRecord(0), box.ItemRecord(1));
  EXPECT_EQ(box.ItemRecord(2), nullptr);
  EXPECT_EQ(box.ItemRecord(3), nullptr);
  box.show();
  brunvel::testing::Screenshot(box, "combo_box_file");

  // The result is the number of entries left, or -1 for an index out of range.
  EXPECT_EQ(box.DeleteString(0), 2);
  EXPECT_FALSE(watch.expired());  // the other entry still carries it
  EXPECT_EQ(box.DeleteString(5), -1);
  box.ResetContent();
  EXPECT_EQ(box.count(), 0);
  EXPECT_TRUE(watch.expired());

  EXPECT_EQ(box.ComboItemAdd("List of files", std::make_shared<brunvel::CFileInfo>()), 0);
  EXPECT_NE(box.ItemRecord(0), nullptr);
}

}  // namespace
