// The main menu's tables and rules.
#include "screens/shell/main_menu_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace brunvel {

namespace {

// Keeps the main menu's fixed tables, indexed by choice number, and the rules that work on them
// without any changing state. Boxes start in dialog units, are scaled to pixels, and in that form
// are passed to the functions for reading order, arrow steps, closing up and hit testing.
// ChoiceRows groups the boxes into rows, and both the reading order and the arrow steps rest on
// that grouping. The letter table and the key table must agree with each other, and the order of
// the tables must match the choice constants.
const std::array<std::string, kMainChoices> kCaptions = {
    "Preprocess centrifuge data",
    "dc/dt and Wide Distribution Analysis",
    "Fit preprocessed data or generate synthetic data",
    "Quorbin",
    "Equilibrium calculations",
    "Preferences",
    "Kinetics",
    "Script",
    "Help",
    "Exit",
    "Model editor"};

// Neighbouring literals join into one description until a comma. A lost comma would still compile,
// but would merge two entries, shift the later ones and leave the last empty.
const std::array<std::string, kMainChoices> kDescriptions = {
    "Read centrifuge scan files or cell data files, locate the base and meniscus, and specify the range to fit.\n"
    "For interference data, also remove optical jitter and align fringes.\n"
    "Combines all the scans, along with the chosen parameters and adjustments, into a single cell data (.abr, or "
    "\"run\") file.",
    "Concentration profile time-derivative analysis. Generate model-independent,\n"
    "apparent sedimentation coefficient distribution function (g*), and compute\n"
    "weighted average sedimentation coefficients.",
    "Choose initial guesses for parameters and fitting options for one or more cell data files, saving this "
    "information\n"
    "in a \"control\" (.abc) file. Previously-created control files may be edited as well. After creating or "
    "changing a\n"
    "control file, optionally start the least-squares fitting process. Also used to simulate sedimentation patterns.",
    "Point-by-point molecular-weight averages of sedimentation equilibrium data\n"
    "as a function of the local concentration in the cell,\n"
    "by the moment method of equilibrium spin analysis.",
    "Calculate chemical equilibrium\nconcentrations in homogeneous solution",
    "Choices for operation\nof the Brunvel\nuser interface.",
    "Calculate chemical\nkinetics in\nhomogeneous solution.",
    "Automatic operation\nof Brunvel from user-\nwritten script file.",
    "Help",
    "Stop\nusing\nBrunvel.",
    "Species, reactions,\nand parameters\nfor fitting."};

// The entries follow choice numbers, not places on screen: choice 10 sits at y 110 beside choice
// 1. Reading order therefore has to be worked out from the boxes.
constexpr std::array<DialogUnitBox, kMainChoices> kBoxes = {{{7, 46, 569, 51},
                                                             {7, 110, 390, 51},
                                                             {7, 174, 545, 51},
                                                             {7, 238, 520, 51},
                                                             {33, 303, 235, 51},
                                                             {471, 354, 155, 51},
                                                             {300, 298, 170, 51},
                                                             {191, 365, 150, 51},
                                                             {34, 375, 135, 51},
                                                             {351, 382, 100, 51},
                                                             {500, 110, 150, 51}}};

// The product is formed in double, so it cannot overflow int and its fraction lasts until lround,
// which rounds halves away from zero.
int Scaled(int value, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

// A number outside 0..10 makes at() throw std::out_of_range; a negative one becomes a huge index
// and throws too.
const std::string& MainChoiceCaption(int choice) { return kCaptions.at(static_cast<size_t>(choice)); }
const std::string& MainChoiceDescription(int choice) { return kDescriptions.at(static_cast<size_t>(choice)); }

std::string MainChoiceLogLine(int choice) {
  switch (choice) {
    case 0: return "Choose preprocessor";
    case 1: return "Choose dc/dt";
    case 2: return "Choose fit";
    case 3: return "Choose Quorbin";
    case 4: return "Choose equil calc";
    case 6: return "Choose kinetic calc";
    case 7: return "Choose script";
    case 9: return "Choose exit";
    case 10: return "Choose model editor";
    default: return "";
  }
}

const DialogUnitBox& MainChoiceBox(int choice) { return kBoxes.at(static_cast<size_t>(choice)); }

PixelRect DialogUnitsToPixels(const DialogUnitBox& box, int baseUnitX, int baseUnitY) {
  // Right and bottom are scaled from the summed edge, not from a rounded width, so boxes sharing
  // an edge still share it in pixels. With base unit 6, x 7 and width 569 give 11 and 864; adding
  // a rounded width of 854 would give 865.
  return {Scaled(box.x, baseUnitX, 4), Scaled(box.y, baseUnitY, 8), Scaled(box.x + box.width, baseUnitX, 4),
          Scaled(box.y + box.height, baseUnitY, 8)};
}

std::optional<MenuLetter> MenuLetterChoice(char letter) {
  // The cast matters because toupper is undefined for a negative char other than EOF.
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'A': return MenuLetter{0, 'A'};
    case 'P': return MenuLetter{0, 0};
    case 'D': return MenuLetter{1, 0};
    case 'F': return MenuLetter{2, 0};
    case 'L': return MenuLetter{2, 'L'};
    case 'B': return MenuLetter{3, 0};
    case 'E': return MenuLetter{4, 0};
    case 'Q': return MenuLetter{kPreferencesChoice, 0};
    case 'K': return MenuLetter{6, 0};
    case 'S': return MenuLetter{7, 0};
    case 'H': return MenuLetter{kHelpChoice, 0};
    case 'X': return MenuLetter{kExitChoice, 0};
    case 'M': return MenuLetter{kModelEditorChoice, 0};
    // This choice is 99, outside the tables, so passing it to a caption, box or key lookup would
    // throw.
    case 'T': return MenuLetter{kDeveloperChoice, 0};
    default: return std::nullopt;
  }
}

char MainChoiceKey(int choice) {
  // Each letter must lead back through MenuLetterChoice to its own index with key 0, as 'B' at
  // index 3 does.
  static constexpr std::array<char, kMainChoices> kKeys = {'P', 'D', 'F', 'B', 'E', 'Q', 'K', 'S', 'H', 'X', 'M'};
  return kKeys.at(static_cast<size_t>(choice));
}

namespace {

// The row of each choice in reading order (0 the top row).
std::array<int, kMainChoices> ChoiceRows(const std::array<PixelRect, kMainChoices>& boxes) {
  std::array<int, kMainChoices> byTop{};
  for (int i = 0; i < kMainChoices; ++i) byTop[static_cast<size_t>(i)] = i;
  std::stable_sort(byTop.begin(), byTop.end(),
                   [&](int a, int b) { return boxes[static_cast<size_t>(a)].top < boxes[static_cast<size_t>(b)].top; });
  std::array<int, kMainChoices> rows{};
  int row = 0;
  int previousTop = boxes[static_cast<size_t>(byTop[0])].top;
  for (const int i : byTop) {
    const PixelRect& box = boxes[static_cast<size_t>(i)];
    // Each top is compared with the one just before it, not with the row's first. In kBoxes units
    // the tops 354, 365, 375 and 382 make one row, although 382 lies 28 below 354, more than half
    // of 51.
    if ((box.top - previousTop) * 2 >= box.bottom - box.top) ++row;
    previousTop = box.top;
    rows[static_cast<size_t>(i)] = row;
  }
  return rows;
}

int Middle(const PixelRect& box) { return (box.left + box.right) / 2; }

}  // namespace

std::array<int, kMainChoices> ChoiceReadingOrder(const std::array<PixelRect, kMainChoices>& boxes) {
  const std::array<int, kMainChoices> rows = ChoiceRows(boxes);
  std::array<int, kMainChoices> order{};
  for (int i = 0; i < kMainChoices; ++i) order[static_cast<size_t>(i)] = i;
  // Rows are compared before left edges, so a slightly higher box does not jump ahead: choice 6 at
  // top 298 still follows choice 4 at 303, which lies further left.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const auto ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
    return rows[ia] != rows[ib] ? rows[ia] < rows[ib] : boxes[ia].left < boxes[ib].left;
  });
  return order;
}

int ChoiceStepped(const std::array<PixelRect, kMainChoices>& boxes, int from, ChoiceStep step) {
  // Without a valid starting choice, any arrow goes to the first box in reading order; this also
  // guards the indexing below.
  if (from < 0 || from >= kMainChoices) return ChoiceReadingOrder(boxes)[0];
  if (step == ChoiceStep::Left || step == ChoiceStep::Right) {
    const std::array<int, kMainChoices> order = ChoiceReadingOrder(boxes);
    const auto at = static_cast<int>(std::find(order.begin(), order.end(), from) - order.begin());
    // Left adds 10 rather than subtracting 1, since % of a negative number is negative: from place
    // 0, (0 + 10) % 11 gives 10.
    const int next = (at + (step == ChoiceStep::Right ? 1 : kMainChoices - 1)) % kMainChoices;
    return order[static_cast<size_t>(next)];
  }
  const std::array<int, kMainChoices> rows = ChoiceRows(boxes);
  // Beyond the top or bottom this row number matches no box, so the loop leaves nearest at from.
  const int row = rows[static_cast<size_t>(from)] + (step == ChoiceStep::Down ? 1 : -1);
  const int across = Middle(boxes[static_cast<size_t>(from)]);
  int nearest = from;
  int distance = 0;
  for (int i = 0; i < kMainChoices; ++i) {
    if (rows[static_cast<size_t>(i)] != row) continue;
    const int d = std::abs(Middle(boxes[static_cast<size_t>(i)]) - across);
    // While nearest is still from, no candidate has been taken, because from lies on another row.
    // Down from choice 6, middle 385 in kBoxes units, measures 163, 119, 284 and 16 to choices 5,
    // 7, 8 and 9, and picks 9. A tie keeps the lower number.
    if (nearest == from || d < distance) {
      nearest = i;
      distance = d;
    }
  }
  return nearest;
}

bool ChoiceActsWhenIncomplete(int choice) {
  return choice == kPreferencesChoice || choice == kHelpChoice || choice == kExitChoice ||
         choice == kModelEditorChoice;
}

std::array<PixelRect, kMainChoices> ChoiceRowsClosed(const std::array<PixelRect, kMainChoices>& boxes, int gap) {
  std::array<size_t, kMainChoices> order{};
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].top < boxes[b].top; });
  std::array<PixelRect, kMainChoices> closed = boxes;
  int bandBottom = boxes[order[0]].bottom;
  int rise = 0;
  for (size_t i : order) {
    const PixelRect& box = boxes[i];
    // A band narrower than gap adds nothing, and touching boxes count as one band. In kBoxes units
    // with gap 4, the step from bottom 97 to top 110 adds 9 to the rise.
    if (box.top > bandBottom) rise += std::max(0, box.top - bandBottom - gap);  // a new band below an empty one
    // The maximum keeps a shorter box from pulling the band's bottom up and opening a false gap.
    bandBottom = std::max(bandBottom, box.bottom);
    closed[i].top -= rise;
    closed[i].bottom -= rise;
  }
  return closed;
}

int ChoiceAt(const std::array<PixelRect, kMainChoices>& boxes, int x, int y) {
  for (int i = 0; i < kMainChoices; ++i) {
    const PixelRect& box = boxes[static_cast<size_t>(i)];
    if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) return i;
  }
  return -1;
}

bool SavedRectangleAccepted(const PixelRect& saved, const std::vector<PixelRect>& workAreas) {
  constexpr int kCorner = 50;
  for (const PixelRect& area : workAreas) {
    // Only the corner square is tested, so the window may reach past the area. With right edge
    // 1920, a left of 1870 passes and 1871 fails.
    if (saved.left >= area.left && saved.top >= area.top && saved.left + kCorner <= area.right &&
        saved.top + kCorner <= area.bottom)
      return true;
  }
  return false;
}

std::array<std::string, 4> SavedRectangleKeys(int scalePercent) {
  // The group carries its own backslash, so 125 gives "Scale_125\window rect x0".
  const std::string group = scalePercent == 100 ? std::string() : "Scale_" + std::to_string(scalePercent) + "\\";
  return {group + "window rect x0", group + "window rect y0", group + "window rect x1", group + "window rect y1"};
}

}  // namespace brunvel
