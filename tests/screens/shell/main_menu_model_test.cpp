#include "screens/shell/main_menu_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brunvel::PixelRect;

TEST(MainMenuModel, LettersChooseTheirWorkflowInEitherCase) {
  struct Case {
    char letter;
    int choice;
    char key;
  };
  const Case cases[] = {{'a', 0, 'A'}, {'A', 0, 'A'}, {'p', 0, 0},   {'D', 1, 0},  {'f', 2, 0},  {'l', 2, 'L'},
                        {'b', 3, 0},   {'E', 4, 0},   {'q', 5, 0},   {'K', 6, 0},  {'s', 7, 0},  {'H', 8, 0},
                        {'x', 9, 0},   {'M', 10, 0},  {'t', 99, 0}};
  for (const Case& c : cases) {
    const auto letter = brunvel::MenuLetterChoice(c.letter);
    ASSERT_TRUE(letter) << c.letter;
    EXPECT_EQ(letter->choice, c.choice) << c.letter;
    EXPECT_EQ(letter->key, c.key) << c.letter;
  }
  for (char other : {'C', 'g', 'z', '1', ' '}) EXPECT_FALSE(brunvel::MenuLetterChoice(other)) << other;
}

// The dialog font of the design has base units of 6 by 13 pixels.
TEST(MainMenuModel, BoxesComeFromDialogUnitsRoundedToPixels) {
  EXPECT_EQ(brunvel::DialogUnitsToPixels(brunvel::MainChoiceBox(0), 6, 13), (PixelRect{11, 75, 864, 158}));
  EXPECT_EQ(brunvel::DialogUnitsToPixels(brunvel::MainChoiceBox(9), 6, 13), (PixelRect{527, 621, 677, 704}));
}

TEST(MainMenuModel, AClickOnABoxEdgeSelectsThatBox) {
  std::array<PixelRect, brunvel::kMainChoices> boxes{};
  for (int i = 0; i < brunvel::kMainChoices; ++i) boxes[i] = {10, 100 * i, 200, 100 * i + 50};
  EXPECT_EQ(brunvel::ChoiceAt(boxes, 10, 100), 1);
  EXPECT_EQ(brunvel::ChoiceAt(boxes, 200, 150), 1);
  EXPECT_EQ(brunvel::ChoiceAt(boxes, 9, 100), -1);
  EXPECT_EQ(brunvel::ChoiceAt(boxes, 100, 175), -1);
  boxes[4] = boxes[3];  // overlapping boxes: the first in choice order wins
  EXPECT_EQ(brunvel::ChoiceAt(boxes, 50, 320), 3);
}

// The menu's own boxes (base units 6 by 13) closed to 6 pixels between
// bands: every box keeps its size, left edge and order; the rows of
// Equilibrium, Kinetics and the four staggered boxes below overlap in height
// and move as one band; nothing else moves but up.
TEST(MainMenuModel, ClosedRowsKeepTheBoxesSizesColumnsAndBands) {
  std::array<PixelRect, brunvel::kMainChoices> design{};
  for (int i = 0; i < brunvel::kMainChoices; ++i) design[i] = brunvel::DialogUnitsToPixels(brunvel::MainChoiceBox(i), 6, 13);
  const auto closed = brunvel::ChoiceRowsClosed(design, 6);
  for (int i = 0; i < brunvel::kMainChoices; ++i) {
    EXPECT_EQ(closed[i].left, design[i].left) << i;
    EXPECT_EQ(closed[i].right - closed[i].left, design[i].right - design[i].left) << i;
    EXPECT_EQ(closed[i].bottom - closed[i].top, design[i].bottom - design[i].top) << i;
    EXPECT_LE(closed[i].top, design[i].top) << i;
  }
  EXPECT_EQ(closed[0].top, design[0].top) << "the first row stays under the title";
  // Each band starts 6 pixels below the one above: Preprocess, dc/dt with
  // Model editor, Fit, Quorbin, then the band of the six lower boxes.
  EXPECT_EQ(closed[1].top, closed[0].bottom + 6);
  EXPECT_EQ(closed[10].top, closed[1].top);
  EXPECT_EQ(closed[2].top, closed[1].bottom + 6);
  EXPECT_EQ(closed[3].top, closed[2].bottom + 6);
  EXPECT_EQ(closed[6].top, closed[3].bottom + 6);  // Kinetics is the band's highest box
  for (int i : {4, 5, 7, 8, 9}) EXPECT_EQ(closed[i].top - closed[6].top, design[i].top - design[6].top) << i;
  // Bands already closer than the gap stay as they are.
  EXPECT_EQ(brunvel::ChoiceRowsClosed(closed, 6), closed);
  EXPECT_EQ(brunvel::ChoiceRowsClosed(design, 1000), design);
}

// Each box's letter, as the menu shows it, starts that box's own workflow
// plainly, and no two boxes show one letter.
TEST(MainMenuModel, TheLetterEachBoxShowsStartsThatBox) {
  std::string shown;
  for (int i = 0; i < brunvel::kMainChoices; ++i) {
    const auto letter = brunvel::MenuLetterChoice(brunvel::MainChoiceKey(i));
    ASSERT_TRUE(letter) << i;
    EXPECT_EQ(letter->choice, i);
    EXPECT_EQ(letter->key, 0) << i;
    EXPECT_EQ(shown.find(brunvel::MainChoiceKey(i)), std::string::npos) << i;
    shown += brunvel::MainChoiceKey(i);
  }
}

// The menu's own boxes read row by row: Preprocess; dc/dt and Model editor;
// Fit; Quorbin; Equilibrium and Kinetics; Help, Script, Exit, Preferences
// (the staggered lower row, from the left). The arrows step along that order
// and up and down to the nearest box of the next row.
TEST(MainMenuModel, TheFocusWalksTheBoxesInReadingOrder) {
  std::array<PixelRect, brunvel::kMainChoices> design{};
  for (int i = 0; i < brunvel::kMainChoices; ++i) design[i] = brunvel::DialogUnitsToPixels(brunvel::MainChoiceBox(i), 6, 13);
  const std::array<int, brunvel::kMainChoices> reading = {0, 1, 10, 2, 3, 4, 6, 8, 7, 9, 5};
  EXPECT_EQ(brunvel::ChoiceReadingOrder(design), reading);
  using brunvel::ChoiceStep;
  EXPECT_EQ(brunvel::ChoiceStepped(design, 5, ChoiceStep::Right), 0) << "round the end";
  EXPECT_EQ(brunvel::ChoiceStepped(design, 0, ChoiceStep::Left), 5);
  EXPECT_EQ(brunvel::ChoiceStepped(design, 10, ChoiceStep::Down), 2);
  EXPECT_EQ(brunvel::ChoiceStepped(design, 2, ChoiceStep::Up), 1);
  EXPECT_EQ(brunvel::ChoiceStepped(design, 6, ChoiceStep::Down), 9);
  EXPECT_EQ(brunvel::ChoiceStepped(design, 0, ChoiceStep::Up), 0) << "the top row stays";
  EXPECT_EQ(brunvel::ChoiceStepped(design, 7, ChoiceStep::Down), 7) << "the bottom row stays";
}

TEST(MainMenuModel, ASavedRectangleMustStartInsideOneMonitor) {
  const std::vector<PixelRect> twoMonitors = {{0, 0, 1000, 800}, {1000, 0, 2000, 800}};
  EXPECT_TRUE(brunvel::SavedRectangleAccepted({100, 100, 900, 700}, twoMonitors));
  EXPECT_TRUE(brunvel::SavedRectangleAccepted({1100, 100, 1900, 700}, twoMonitors));
  EXPECT_TRUE(brunvel::SavedRectangleAccepted({950, 750, 1950, 1500}, twoMonitors));  // corner square just fits
  // The corner square straddles the two monitors without lying in either.
  EXPECT_FALSE(brunvel::SavedRectangleAccepted({980, 100, 1900, 700}, twoMonitors));
  EXPECT_FALSE(brunvel::SavedRectangleAccepted({-10, 100, 900, 700}, twoMonitors));
  EXPECT_FALSE(brunvel::SavedRectangleAccepted({100, 100, 900, 700}, {}));
}

// At 100 % the place is read where every earlier version kept it; other
// scales keep theirs apart.
TEST(MainMenuModel, SavedRectangleKeysPerScale) {
  EXPECT_EQ(brunvel::SavedRectangleKeys(100),
            (std::array<std::string, 4>{"window rect x0", "window rect y0", "window rect x1", "window rect y1"}));
  EXPECT_EQ(brunvel::SavedRectangleKeys(200)[0], "Scale_200\\window rect x0");
  EXPECT_EQ(brunvel::SavedRectangleKeys(150)[3], "Scale_150\\window rect y1");
}

TEST(MainMenuModel, OnlyPreferencesHelpExitAndModelEditorActWhileIncomplete) {
  for (int choice = 0; choice < brunvel::kMainChoices; ++choice)
    EXPECT_EQ(brunvel::ChoiceActsWhenIncomplete(choice), choice == 5 || choice == 8 || choice == 9 || choice == 10)
        << choice;
  EXPECT_FALSE(brunvel::ChoiceActsWhenIncomplete(99));
}

}  // namespace
