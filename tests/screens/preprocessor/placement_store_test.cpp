// The placement store: per-stage fields, the range exchanged only when
// dragged right to left, typed texts, clears of one stage or all.
#include "screens/preprocessor/placement_store.h"

#include <gtest/gtest.h>

#include <optional>

#include "files/cell_info.h"
#include "screens/preprocessor/preprocessor_texts.h"

namespace brunvel {
namespace {

TEST(PlacementStore, DragsStorePerStageAndTheRangeOncePerRun) {
  CellInfo info;
  PlacementClear(info, PlacementKind::Meniscus, -1);
  PlacementDragEnd(info, PlacementKind::Meniscus, 0, 6.0f, 6.05f);
  PlacementDragEnd(info, PlacementKind::Meniscus, 2, 6.0f, 6.1f);
  EXPECT_EQ(info.xMeniscus[0], 6.05f);
  EXPECT_EQ(info.xMeniscus[1], -1.0f);
  EXPECT_EQ(info.xMeniscus[2], 6.1f);
  EXPECT_FALSE(PlacementDragEnd(info, PlacementKind::FitRange, 2, 6.1f, 6.9f));
  EXPECT_EQ(info.xFitRange0, 6.1f);
  EXPECT_TRUE(PlacementDragEnd(info, PlacementKind::FitRange, 0, 6.9f, 6.2f));
  EXPECT_EQ(info.xFitRange0, 6.2f);
  EXPECT_EQ(info.xFitRange1, 6.9f);
  PlacementClear(info, PlacementKind::Meniscus, 2);
  EXPECT_EQ(info.xMeniscus[0], 6.05f);
  EXPECT_EQ(info.xMeniscus[2], -1.0f);
  PlacementClear(info, PlacementKind::FitRange, 0);
  EXPECT_EQ(info.xFitRange0, -1.0f);
  EXPECT_EQ(info.xFitRange1, -1.0f);
}

// A typed text is a radius only when it is wholly a number within the scans'
// radii; each refusal names its box. A meniscus or base on the wrong side of
// the other, or a range end on the wrong side of the other end, is taken and
// names the other mark to be cleared.
TEST(PlacementStore, TypedTextsAreReadOrRefusedByName) {
  CellInfo placed;
  placed.xMeniscus[0] = 6.02f;
  placed.xCellBase[0] = 7.15f;
  placed.xFitRange0 = 6.3f;
  placed.xFitRange1 = 7.0f;
  struct Case {
    PlacementBox box;
    const char* text;
    float radius;         // when taken
    const char* refusal;  // the start of the message, or nothing when taken
    std::optional<PlacementBox> outOfOrder = {};
  };
  const Case cases[] = {
      {PlacementBox::Meniscus, "", -1.0f, ""},
      {PlacementBox::Meniscus, "6.05", 6.05f, ""},
      {PlacementBox::CellBase, "+7.1", 7.1f, ""},
      {PlacementBox::Meniscus, "abc", 0, "\"abc\" in the box \"Meniscus at\" is not a number of centimetres"},
      {PlacementBox::CellBase, "6.5cm", 0, "\"6.5cm\" in the box \"Cell base at\" is not a number"},
      {PlacementBox::Jitter, "nan", 0, "\"nan\" in the box \"Jitter adjust at\" is not a number"},
      {PlacementBox::Meniscus, "0", 0,
       "The radius 0 cm in the box \"Meniscus at\" lies outside the scans' radii (5.9 - 7.25 cm)"},
      {PlacementBox::Fringe, "7.3", 0, "The radius 7.3 cm in the box \"Integral fringe subtract at\" lies outside"},
      {PlacementBox::FitFrom, "7.0", 7.0f, "", PlacementBox::FitTo},
      {PlacementBox::FitTo, "6.2", 6.2f, "", PlacementBox::FitFrom},
      {PlacementBox::CellBase, "6.0", 6.0f, "", PlacementBox::Meniscus},
      {PlacementBox::Meniscus, "7.16", 7.16f, "", PlacementBox::CellBase},
      {PlacementBox::Meniscus, "7.15", 7.15f, "", PlacementBox::CellBase},
      {PlacementBox::FitFrom, "6.1", 6.1f, ""},
      {PlacementBox::FitTo, "7.2", 7.2f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PlacementBoxName(c.box)) + ": " + c.text);
    const TypedPlacement typed = TypedPlacementRead(c.box, c.text, placed, 0, 5.9f, 7.25f);
    EXPECT_EQ(typed.refusal.rfind(c.refusal, 0), 0u) << typed.refusal;
    EXPECT_EQ(typed.refusal.empty(), std::string(c.refusal).empty()) << typed.refusal;
    if (typed.refusal.empty()) {
      EXPECT_EQ(typed.radius, c.radius);
      EXPECT_EQ(typed.outOfOrder, c.outOfOrder);
    }
  }
}

TEST(PlacementStore, TypedRadiiAndTheirChanges) {
  CellInfo info;
  EXPECT_EQ(PlacementTyped(info, PlacementBox::FitFrom, 0, 7.0f), kChangeFitRange);
  EXPECT_EQ(PlacementTyped(info, PlacementBox::FitTo, 0, 6.5f), kChangeFitRange);
  EXPECT_EQ(info.xFitRange0, 7.0f);  // stored as given: the ends were checked when typed
  EXPECT_EQ(info.xFitRange1, 6.5f);
  EXPECT_EQ(PlacementTyped(info, PlacementBox::CellBase, 1, 7.2f), kChangeCellBase);
  EXPECT_EQ(info.xCellBase[1], 7.2f);
  EXPECT_EQ(PlacementTyped(info, PlacementBox::Jitter, 0, 5.9f), kChangeJitter);
  EXPECT_EQ(PlacementTyped(info, PlacementBox::Fringe, 0, 6.3f), kChangeFringes);
  EXPECT_EQ(PlacementText(-1.0f), "");
  EXPECT_EQ(PlacementText(6.5f), "6.500000");
}

}  // namespace
}  // namespace brunvel
