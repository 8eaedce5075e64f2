// The colour swatch's selection grid: hit tests, toggling rules, the change
// list sent to the owner, the magnifier, and the list layout.
#include "ui/controls/colour_swatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gui/window_test_kit.h"

namespace {

using brunvel::testing::MousePress;
using brunvel::testing::MouseRelease;

// A grid of 3 rows and 4 columns, intersections 10 pixels apart from (20, 20).
class SwatchGridTest : public ::testing::Test {
 protected:
  // The mode and the row and column counts must be set before ItemsInit, which sizes the bit
  // arrays from them. An entry is its cell times 10 plus a tenth, with cells counted along the
  // rows: row 1, column 1 is cell 1 * 4 + 1 = 5, so entry 50.
  void Build(int mode) {
    swatch_.mode = mode;
    swatch_.rowCount = 3;
    swatch_.columnCount = 4;
    swatch_.firstColumnX = 20;
    swatch_.firstRowY = 20;
    swatch_.rowLineStartX = 15;
    swatch_.columnLineStartY = 15;
    swatch_.gridRadius = 3;
    swatch_.magnifierRadius = 2;
    swatch_.magnifierRowPitch = 12;
    swatch_.magnifierColumnPitch = 12;
    ASSERT_EQ(swatch_.ItemsInit(0), 0);
    // Row lines start at x 15 and run 40 pixels to 55; column lines start at y 15 and run 30
    // pixels to 45. These ends form the grid extent checked later.
    for (int row = 0; row < 3; ++row) swatch_.rowExtensions[0][row] = 40;
    for (int column = 0; column < 4; ++column) swatch_.columnExtensions[0][column] = 30;
    swatch_.resize(120, 120);
    // Each notification adds one list to sent_, so its size counts the notifications and not the
    // single changes.
    QObject::connect(&swatch_, &CSwatch::changed, [this](int id, const SwatchChangeList& list) {
      EXPECT_EQ(id, CSwatch::kChangeNotificationId);
      EXPECT_EQ(list.count, static_cast<int>(list.changes.size()));
      sent_.push_back(list.changes);
    });
  }
  void Available(int entry) { swatch_.BitSet(swatch_.availableBits, entry, true); }
  // Only tenth 0 of each cell is set, which gives the entries 0, 10, 20 up to 110.
  void AllAvailable() {
    for (int cell = 0; cell < 12; ++cell) Available(cell * 10);
  }
  // Hit tests are limited to that extent, so tests paint before they click.
  void Paint() { swatch_.grab(); }  // records the grid extent as drawn
  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) { brunvel::testing::MouseClick(&swatch_, at, button); }
  void Drag(QPoint from, QPoint to) { brunvel::testing::MouseDrag(&swatch_, from, to); }

  CSwatch swatch_;
  std::vector<std::vector<SwatchChange>> sent_;
};

TEST_F(SwatchGridTest, HitTestSnapsToTheNearerLineWithinTheRadius) {
  Build(CSwatch::kGrid);
  Paint();
  EXPECT_EQ(swatch_.gridExtent, QRect(QPoint(15, 15), QPoint(55, 45)));
  struct Case {
    QPoint at;
    int radius;
    int entry;
  };
  // At (33, 32) the nearest lines are x 30 and y 30, 3 and 2 pixels away, which gives entry 50. At
  // (26, 20) the line at 30 is 4 pixels away and the one at 20 is 6, which gives entry 10. The
  // points at x 10 and x 56 are within the radius of a line but lie outside the extent of 15 to
  // 55.
  const Case cases[] = {
      {{20, 20}, 3, 0},   {{30, 20}, 3, 10},  {{33, 32}, 3, 50},  {{23, 20}, 3, 0},
      {{24, 20}, 3, -1},  // 4 pixels from every line
      {{25, 20}, 5, 0},   // exactly halfway: the lower line
      {{25, 25}, 5, 0},   {{26, 20}, 5, 10}, {{50, 40}, 3, 110}, {{16, 16}, 5, 0},
      {{10, 20}, 10, -1},  // outside the grid extent
      {{56, 20}, 10, -1},
  };
  for (const Case& c : cases) {
    swatch_.gridRadius = c.radius;
    EXPECT_EQ(swatch_.HitTest(c.at, false), c.entry) << c.at.x() << "," << c.at.y();
  }
}

TEST_F(SwatchGridTest, ClickTogglesAnAvailableIntersectionAndReportsIt) {
  Build(CSwatch::kGrid);
  Available(50);
  Paint();
  Click({31, 29});
  ASSERT_EQ(sent_.size(), 1u);
  ASSERT_EQ(sent_[0].size(), 1u);
  // The entry fills the low 13 bits of word1, with the bits before the change above it. Nothing
  // was selected before, so only 50 remains.
  EXPECT_EQ(sent_[0][0].word1, 50u);
  EXPECT_EQ(sent_[0][0].word2, 1u);
  EXPECT_TRUE(swatch_.BitGet(swatch_.selectedBits, 50));
  Click({30, 30});
  ASSERT_EQ(sent_.size(), 2u);
  // Now the entry was selected, which adds 1 << 13, and the bits after the change in word2 are 0.
  EXPECT_EQ(sent_[1][0].word1, 50u | (1u << 13));
  EXPECT_EQ(sent_[1][0].word2, 0u);

  Click({20, 20});  // no such entry
  Click({25, 35});  // farther than the radius from every intersection
  EXPECT_EQ(sent_.size(), 2u);
  swatch_.disabled = true;
  Click({30, 30});
  EXPECT_EQ(sent_.size(), 2u);
}

TEST_F(SwatchGridTest, DragTogglesEveryEnclosedIntersectionInOneList) {
  Build(CSwatch::kGrid);
  AllAvailable();
  // One entry is selected beforehand to show that a drag inverts each entry and does not simply
  // select them all.
  swatch_.BitSet(swatch_.selectedBits, 60, true);
  Paint();
  Drag({28, 28}, {40, 41});  // columns 1-2 of rows 1-2, edges inclusive
  ASSERT_EQ(sent_.size(), 1u);
  std::vector<int> entries;
  for (const SwatchChange& change : sent_[0]) entries.push_back(change.entry());
  // The frame spans x 28 to 40 and y 28 to 41, which takes in the lines at 30 and 40 both ways:
  // cells 5, 6, 9 and 10, in rising order.
  EXPECT_EQ(entries, (std::vector<int>{50, 60, 90, 100}));
  EXPECT_EQ(sent_[0][1].bitsBefore(), 1u);
  EXPECT_EQ(sent_[0][1].bitsAfter(), 0u);
  EXPECT_FALSE(swatch_.dragging);

  Drag({22, 22}, {28, 28});  // encloses no intersection
  // A drag that changes nothing sends no empty list.
  EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(SwatchGridTest, TenthsSelectWholeCellsAndTheMagnifierSingleTenths) {
  Build(CSwatch::kGridWithTenths);
  Available(10);  // cell 1: tenths 0 and 3
  Available(13);
  // The map leads from an entry to its place in entryValues, with -1 for none: entry 13 has the
  // value 3507. Its 120 places are 12 cells of 10 tenths.
  swatch_.dataIndexMap.assign(120, -1);
  swatch_.dataIndexMap[13] = 0;
  swatch_.entryValues = {3507};
  Paint();

  Click({30, 20});  // empty: all available tenths
  ASSERT_EQ(sent_.size(), 1u);
  // For a whole cell the change names its tenth 0, and the bits carry one place for each tenth:
  // tenths 0 and 3 give 1 + 8 = 0b1001.
  EXPECT_EQ(sent_[0][0].entry(), 10);
  EXPECT_EQ(sent_[0][0].bitsBefore(), 0u);
  EXPECT_EQ(sent_[0][0].bitsAfter(), 0b1001u);
  Click({30, 20});  // all selected: cleared
  EXPECT_EQ(sent_[1][0].bitsAfter(), 0u);
  // Setting the bit directly sends nothing, so the list count stays in step while the cell becomes
  // partly selected.
  swatch_.BitSet(swatch_.selectedBits, 13, true);
  Click({30, 20});  // partial: all available again
  EXPECT_EQ(sent_[2][0].bitsBefore(), 0b1000u);
  EXPECT_EQ(sent_[2][0].bitsAfter(), 0b1001u);

  MousePress(&swatch_, {40, 20}, Qt::RightButton);  // nothing available there
  EXPECT_EQ(swatch_.magnifierCell, -1);
  MousePress(&swatch_, {30, 20}, Qt::RightButton);
  // magnifierCell holds the cell's first entry, 10, and not the cell number 1; -1 means the
  // magnifier is closed.
  ASSERT_EQ(swatch_.magnifierCell, 10);
  Paint();  // places the magnifier
  ASSERT_FALSE(swatch_.magnifierRect.isEmpty());
  brunvel::testing::Screenshot(swatch_, "colour_swatch");
  // Tenths are one column pitch of 12 pixels apart, so tenth 3 lies 36 pixels right of the origin.
  const QPoint tenth3(swatch_.magnifierOriginX + 3 * 12, swatch_.magnifierOriginY);
  EXPECT_EQ(swatch_.HitTest(tenth3, true), 13);
  Click(tenth3);
  ASSERT_EQ(sent_.size(), 4u);
  EXPECT_EQ(sent_[3][0].entry(), 13);
  // The change names the single tenth, 13, but its bits still describe the whole cell: 0b1001
  // loses the 8 of tenth 3.
  EXPECT_EQ(sent_[3][0].bitsBefore(), 0b1001u);
  EXPECT_EQ(sent_[3][0].bitsAfter(), 0b0001u);
  Click({swatch_.magnifierOriginX + 12, swatch_.magnifierOriginY});  // tenth 1 is missing
  EXPECT_EQ(sent_.size(), 4u);

  const QPoint exit = swatch_.exitRect.center();
  MousePress(&swatch_, exit);
  EXPECT_EQ(swatch_.magnifierCell, -1);
  // The press has already closed the magnifier. The release that follows must change nothing in
  // the grid beneath and must use up swallowNextButtonUp.
  MouseRelease(&swatch_, exit);
  EXPECT_EQ(sent_.size(), 4u);
  EXPECT_FALSE(swatch_.swallowNextButtonUp);
}

TEST_F(SwatchGridTest, StatesCycleWithTheLeftButtonOnSelectedEntriesOnly) {
  Build(CSwatch::kGridWithStates);
  Available(0);
  Paint();
  Click({20, 20});  // left on an unselected entry: nothing
  EXPECT_TRUE(sent_.empty());
  Click({20, 20}, Qt::RightButton);  // right selects
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0][0].bitsAfter(), 1u);
  Click({20, 20});
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[1][0].word1, 1u << 13);
  // The bit after the change is still 1, so the entry stays selected. The state before it, 0,
  // starts at bit 10 and the state after it, 1, at bit 18.
  EXPECT_EQ(sent_[1][0].word2, 1u | (0u << 10) | (1u << 18));
  Click({20, 20});
  EXPECT_EQ(sent_[2][0].stateBefore(), 1u);
  // After state 1 the cycle returns to 0, so the left button moves between two states and leaves
  // the selection alone.
  EXPECT_EQ(sent_[2][0].stateAfter(), 0u);
  EXPECT_TRUE(swatch_.BitGet(swatch_.selectedBits, 0));
  swatch_.states[0] = 2;  // not below the state count: fixed
  Click({20, 20});
  EXPECT_EQ(sent_.size(), 3u);
}

TEST(Swatch, ChangeWordsPackEntryBitsAndStates) {
  // The arguments are entry, bits before, bits after, state before and state after. 8189 is the
  // last entry of 819 cells, just within the 13-bit limit of 8191.
  const SwatchChange change = SwatchChange::Encode(8189, 0x3FF, 0x155, 3, 200);
  EXPECT_EQ(change.word1, 8189u | (0x3FFu << 13));
  EXPECT_EQ(change.word2, 0x155u | (3u << 10) | (200u << 18));
  EXPECT_EQ(change.entry(), 8189);
  EXPECT_EQ(change.bitsBefore(), 0x3FFu);
  EXPECT_EQ(change.stateAfter(), 200u);
}

TEST(Swatch, GridsWhoseEntriesExceedThirteenBitsAreRefused) {
  CSwatch swatch;
  swatch.mode = CSwatch::kGrid;
  swatch.rowCount = 9;
  swatch.columnCount = 91;  // 819 cells
  EXPECT_EQ(swatch.ItemsInit(0), 0);
  EXPECT_EQ(swatch.entryCount, 8190);
  // 8190 bits need 256 words of 32, the last one partly used.
  EXPECT_EQ(swatch.wordCount, 256);
  swatch.columnCount = 92;  // 828 cells
  EXPECT_EQ(swatch.ItemsInit(0), 1);
  // 828 cells would need 8280 entries, more than 13 bits can number. The refusal also clears what
  // the successful call before it had set up.
  EXPECT_EQ(swatch.entryCount, 0);
  EXPECT_TRUE(swatch.availableBits.empty());
  swatch.grab();  // an unset grid draws nothing and does not fail
}

TEST(Swatch, ListLayoutOfOneUnlabelledItem) {
  CSwatch swatch;
  swatch.resize(80, 50);
  swatch.shownItemCount = 1;
  ASSERT_EQ(swatch.ItemsInit(1), 0);
  EXPECT_EQ(swatch.items[0].size, 1);
  EXPECT_EQ(swatch.items[0].colour, 0x0000FFu);
  EXPECT_EQ(swatch.items[0].alignment, 1);
  const QImage image = swatch.grab().toImage();
  EXPECT_EQ(swatch.itemSpacing, 0);
  EXPECT_EQ(swatch.firstY, 15);
  EXPECT_EQ(swatch.lineLength, 68);
  // The line is drawn at firstY, and the default colour 0x0000FF is red because a COLORREF keeps
  // red in its low byte. Five pixels lower the background is white.
  EXPECT_EQ(image.pixelColor(40, 15), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(40, 20), QColor(255, 255, 255));

  CSwatch legend;
  legend.resize(300, 100);
  legend.labelsShown = true;
  legend.ItemsInit(8);
  legend.grab();
  // Eight items have seven gaps between them: 85 / 7 is 12 in whole numbers.
  EXPECT_EQ(legend.itemSpacing, (95 - 10) / 7);
  EXPECT_EQ(legend.columnWidth, 120);
}

}  // namespace
