#include "screens/shell/main_menu_model.h"

#include <gtest/gtest.h>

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

TEST(MainMenuModel, OnlyPreferencesHelpExitAndModelEditorActWhileIncomplete) {
  for (int choice = 0; choice < brunvel::kMainChoices; ++choice)
    EXPECT_EQ(brunvel::ChoiceActsWhenIncomplete(choice), choice == 5 || choice == 8 || choice == 9 || choice == 10)
        << choice;
  EXPECT_FALSE(brunvel::ChoiceActsWhenIncomplete(99));
}

}  // namespace
