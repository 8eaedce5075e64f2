// What the main menu decides without drawing anything: its eleven choices
// with their captions, descriptions and boxes (in dialog units), the letter
// keys, which choices act while the configuration is incomplete, which box a
// point falls in, the boxes closed up for a short window, and whether a saved
// window position lies on a monitor and under which keys it is kept.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/pixel_rect.h"

namespace brunvel {

inline constexpr int kMainChoices = 11;
inline constexpr int kDeveloperChoice = 99;
inline constexpr int kPreferencesChoice = 5;
inline constexpr int kHelpChoice = 8;
inline constexpr int kExitChoice = 9;
inline constexpr int kModelEditorChoice = 10;

// Caption and description of choice 0..10 (the description's lines split at line feeds).
const std::string& MainChoiceCaption(int choice);
const std::string& MainChoiceDescription(int choice);
// The session-log line written before the workflow of a choice starts; empty for none.
std::string MainChoiceLogLine(int choice);

// The box of choice 0..10 in dialog units: x, y, width, height.
struct DialogUnitBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
const DialogUnitBox& MainChoiceBox(int choice);

// Dialog units to pixels with a dialog font's base units (average character
// width and character height), each coordinate rounded to the nearest pixel.
PixelRect DialogUnitsToPixels(const DialogUnitBox& box, int baseUnitX, int baseUnitY);

// What a letter key starts: the choice and the key handed to the workflow
// (0, 'A' or 'L'). Either case; nothing for any other character.
struct MenuLetter {
  int choice = -1;
  char key = 0;
};
std::optional<MenuLetter> MenuLetterChoice(char letter);

// The letter shown on choice 0..10 as its key: one of the letters above that
// starts it with key 0, one for each choice.
char MainChoiceKey(int choice);

// The choices in the order a reader meets their boxes: row by row from the
// top, each row from the left. A row is a run of boxes whose tops lie less
// than half a box's height below the top before them.
std::array<int, kMainChoices> ChoiceReadingOrder(const std::array<PixelRect, kMainChoices>& boxes);

// The box the focus moves to from choice `from` by an arrow key: left and
// right the one before and after in reading order (round the ends); up and
// down the box of the row above or below whose middle lies nearest across,
// or `from` itself on the top or bottom row.
enum class ChoiceStep { Left, Right, Up, Down };
int ChoiceStepped(const std::array<PixelRect, kMainChoices>& boxes, int from, ChoiceStep step);

// Only Preferences, Help, Exit and Model editor act (and show their images)
// while the configuration is incomplete.
bool ChoiceActsWhenIncomplete(int choice);

// The boxes with the empty bands between their rows closed to `gap` pixels,
// for a window shorter than the design: a band is a run of rows whose boxes
// overlap in height; each box keeps its size, its left edge and its band and
// moves up by what the empty bands above its band gave up.
std::array<PixelRect, kMainChoices> ChoiceRowsClosed(const std::array<PixelRect, kMainChoices>& boxes, int gap);

// The first box, in choice order, that holds the point, edges included; -1 for none.
int ChoiceAt(const std::array<PixelRect, kMainChoices>& boxes, int x, int y);

// A saved window rectangle is used only when the 50 x 50 square at its
// top-left corner lies wholly inside the work area of one monitor (work areas
// with right and bottom just outside).
bool SavedRectangleAccepted(const PixelRect& saved, const std::vector<PixelRect>& workAreas);

// The profile keys of the saved window rectangle (left, top, right, bottom) at
// a display scale, in percent (device pixels per pixel times the dots per inch
// over 96): at 100 % the keys every earlier version wrote, "window rect x0"
// and its kin; at another scale the same keys under "Scale_NNN\" (NNN the
// percent). A rectangle laid out at one scale is never used at another.
std::array<std::string, 4> SavedRectangleKeys(int scalePercent);

}  // namespace brunvel
