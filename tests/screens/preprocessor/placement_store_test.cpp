// The placement store: per-stage fields, the range exchanged only when
// dragged right to left, typed texts, clears of one stage or all.
#include "screens/preprocessor/placement_store.h"

#include <gtest/gtest.h>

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

TEST(PlacementStore, TypedTextsAndTheirChanges) {
  EXPECT_EQ(TypedRadius(""), -1.0f);
  EXPECT_EQ(TypedRadius("abc"), 0.0f);
  EXPECT_EQ(TypedRadius("6.5"), 6.5f);
  EXPECT_EQ(TypedRadius("6.5cm"), 6.5f);
  CellInfo info;
  EXPECT_EQ(PlacementTyped(info, PlacementBox::FitFrom, 0, 7.0f), kChangeFitRange);
  EXPECT_EQ(PlacementTyped(info, PlacementBox::FitTo, 0, 6.5f), kChangeFitRange);
  EXPECT_EQ(info.xFitRange0, 7.0f);  // typed ends are never exchanged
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
