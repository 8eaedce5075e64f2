// The selection grid's model: items, ranging, labels, slots, the first
// selection, and what each change list and button does to the selection and
// tells the owner.
#include "screens/shell/wavelength_grid_model.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace brunvel {
namespace {

// Ten slots belong to an intersection, so this many intersections give at most 8190 slots, which
// stays below the 8192 checked further down.
constexpr int kSwatchIntersections = 819;

// A run's wavelengths in ascending order, columns numbered in that order unless given.
WavelengthGridModel Wavelengths(std::vector<uint16_t> wavelengths, std::vector<int32_t> columns = {}) {
  // Without explicit columns, item i gets column i, so slot order and mask order agree.
  if (columns.empty()) {
    for (size_t i = 0; i < wavelengths.size(); ++i) columns.push_back(static_cast<int32_t>(i));
  }
  WavelengthGridModel model;
  // Taken before the call because the argument that moves the vector may be evaluated before one
  // that asks for its size, which could then be 0.
  const auto count = static_cast<int32_t>(wavelengths.size());
  model.WavelengthItemsSet(std::move(wavelengths), std::move(columns), count);
  model.Arrange(kSwatchIntersections);
  return model;
}

// As with wavelengths, the items go in before Arrange, which derives rows, columns and slots from
// them.
WavelengthGridModel Radii(std::vector<double> radii) {
  WavelengthGridModel model;
  model.RadiusItemsSet(radii);
  model.Arrange(kSwatchIntersections);
  return model;
}

// The bits of before and after count tenths from the start of the intersection, even when slot
// lies inside it: Toggle(4, 0, 1u << 4) selects slot 4, and Toggle(0, 0, 0b10001) selects slots 0
// and 4. The two states matter for radii only in these tests and stay 0 for wavelengths.
GridToggle Toggle(int slot, uint32_t before, uint32_t after, uint32_t stateBefore = 0, uint32_t stateAfter = 0) {
  return {slot, before, after, stateBefore, stateAfter};
}

// A scale of 1.5 tells the rounding rules apart: rounding halves to even would turn 22.5 into 22
// and 4.5 into 4, while 7.5 and 1.5 give 8 and 2 under both rules.
TEST(WavelengthGridModel, PixelMeasuresRoundHalvesAwayFromZero) {
  const GridPixels one = GridPixelsFor(1.0);
  EXPECT_EQ(one.pitch, 15);
  EXPECT_EQ(one.firstX, 40);
  EXPECT_EQ(one.firstY, 30);
  EXPECT_EQ(one.rowLineX, 30);
  EXPECT_EQ(one.columnLineY, 20);
  EXPECT_EQ(one.lineReach, 10);
  EXPECT_EQ(one.lineWidth, 1);
  EXPECT_EQ(one.radius, 5);
  EXPECT_EQ(one.popupPitch, 10);
  EXPECT_EQ(one.popupRadius, 3);
  const GridPixels large = GridPixelsFor(1.5);  // 22.5, 7.5, 4.5 and 1.5 round up
  EXPECT_EQ(large.pitch, 23);
  EXPECT_EQ(large.radius, 8);
  EXPECT_EQ(large.popupRadius, 5);
  EXPECT_EQ(large.lineWidth, 2);
  EXPECT_EQ(GridPixelsFor(1.25).pitch, 19);  // 18.75
}

// The span counts whole nanometres with both ends included, so 300 to 549 is 250. Up to 250 takes
// 10 columns, up to 500 takes 20, and more takes 25. The first row is the first wavelength taken
// down to a multiple of the column count, and rows run to the one holding the last: with 25
// columns, 190 and 690 nm give rows 175 to 675, (675 - 175) / 25 + 1 = 21.
TEST(WavelengthGridModel, SpansChooseColumnsRowsAndDialogWidth) {
  using Width = WavelengthGridModel::Width;
  struct Case {
    uint16_t firstTenths, lastTenths;
    int columns, firstRow, rows;
    Width width;
  };
  const Case cases[] = {
      {3000, 5495, 10, 300, 25, Width::Kept},     // 300 - 549 nm: span 250
      {3000, 5500, 20, 300, 13, Width::Initial},  // span 251
      {3000, 7995, 20, 300, 25, Width::Initial},  // span 500
      {1900, 6900, 25, 175, 21, Width::Widened},  // span 501: 190 and 690 nm go down to 175 and 675
      {2834, 2834, 10, 280, 1, Width::Kept},
  };
  for (const Case& c : cases) {
    const WavelengthGridModel model = Wavelengths({c.firstTenths, c.lastTenths});
    SCOPED_TRACE(c.firstTenths);
    EXPECT_EQ(model.columns, c.columns);
    EXPECT_EQ(model.firstRow, c.firstRow);
    EXPECT_EQ(model.rows, c.rows);
    EXPECT_EQ(model.width, c.width);
    EXPECT_FALSE(model.RowsCut());
    EXPECT_EQ(model.itemToSlot.size(), 2u);
    // A slot is the distance from the first row's wavelength in tenths of a nanometre: 283.4 nm in
    // a grid starting at 280 gets 2834 - 2800 = 34.
    EXPECT_EQ(model.itemToSlot[0], c.firstTenths - 10 * c.firstRow);
    EXPECT_EQ(model.itemToSlot[1], c.lastTenths - 10 * c.firstRow);
  }
  const WavelengthGridModel wide = Wavelengths({1900, 6900});
  EXPECT_EQ(wide.RowLabel(0), "175");
  EXPECT_EQ(wide.RowLabel(20), "675");
  EXPECT_EQ(wide.ColumnLabel(15), "15");
  // The two tables must be inverses of each other: going from item 1 to its slot and back has to
  // give item 1.
  EXPECT_EQ(wide.slotToItem[static_cast<size_t>(wide.itemToSlot[1])], 1);
}

// Two rows of ten columns with ten tenths each make 200 slots, so 200 is the first number past the
// end. ItemAt answers -1 both there and for an empty slot inside the grid such as 5.
TEST(WavelengthGridModel, LabelsAndTenthSlots) {
  const WavelengthGridModel model = Wavelengths({2800, 2804, 2810, 2905});
  EXPECT_EQ(model.columns, 10);
  EXPECT_EQ(model.rows, 2);
  EXPECT_EQ(model.RowLabel(0), "280");
  EXPECT_EQ(model.RowLabel(1), "290");
  EXPECT_EQ(model.ColumnLabel(0), "0");
  EXPECT_EQ(model.ColumnLabel(9), "9");
  EXPECT_EQ(model.itemToSlot, (std::vector<int32_t>{0, 4, 10, 105}));
  EXPECT_EQ(model.SlotCount(), 200);
  EXPECT_EQ(model.ItemAt(4), 1);
  EXPECT_EQ(model.ItemAt(5), -1);
  EXPECT_EQ(model.ItemAt(200), -1);

  // Grids with more than ten columns pad the column label to two digits.
  const WavelengthGridModel twenty = Wavelengths({3000, 5500});
  EXPECT_EQ(twenty.ColumnLabel(7), "07");
}

// Radii round to the nearest hundredth, so 6.004 gives 600 and 6.006 gives 601. The first row is
// 590 taken down to a multiple of 50, and each hundredth still spans ten slots, of which a radius
// takes the first: (590 - 550) * 10 = 400.
TEST(WavelengthGridModel, RadiiAreHundredthsOnFiftyColumns) {
  const WavelengthGridModel model = Radii({5.9, 6.004, 6.006, 7.2});
  EXPECT_EQ(model.items, (std::vector<uint16_t>{590, 600, 601, 720}));
  EXPECT_EQ(model.columns, 50);
  EXPECT_EQ(model.firstRow, 550);
  EXPECT_EQ(model.rows, 4);
  EXPECT_EQ(model.RowLabel(0), "5.50");
  EXPECT_EQ(model.RowLabel(1), "6.00");
  EXPECT_EQ(model.ColumnLabel(3), "03");
  EXPECT_EQ(model.itemToSlot, (std::vector<int32_t>{400, 500, 510, 1700}));

  // Input beyond kMaxGridRadii does not raise the item count past that limit.
  std::vector<double> many(250, 6.0);
  EXPECT_EQ(Radii(many).itemCount, kMaxGridRadii);
}

TEST(WavelengthGridModel, MissingWavelengthsAndEmptyRuns) {
  WavelengthGridModel model;
  // Two wavelengths arrive where three were announced. CountToItems settles the difference by
  // lowering the count to the items present.
  model.WavelengthItemsSet({2800, 2900}, {0, 1}, 3);
  EXPECT_TRUE(model.ItemsMissing());
  model.CountToItems();
  EXPECT_EQ(model.itemCount, 2);
  EXPECT_FALSE(model.ItemsMissing());

  // An empty run still gets one row of ten columns, so the tables have 100 slots, each marked -1.
  WavelengthGridModel empty = Wavelengths({});
  EXPECT_EQ(empty.rows, 1);
  EXPECT_EQ(empty.columns, 10);
  EXPECT_EQ(empty.RowLabel(0), "0");
  EXPECT_EQ(empty.slotToItem, std::vector<int32_t>(100, -1));
  std::vector<bool> mask;
  // The buttons report the last index times 65536. With no items that index is 0 - 1, hence
  // -65536.
  EXPECT_EQ(empty.MaskAllSet(mask, 0, true), (GridMessage{kWavelengthSelectionMessage, -65536, 1}));
  std::array<uint8_t, 1> plot{};
  EXPECT_EQ(Radii({}).PlotFlagsAllSet(plot, false), (GridMessage{kRadiusSelectionMessage, -65536, 1}));
}

// From 200 to 1100 nm, rows of 25 would number (1100 - 200) / 25 + 1 = 37. The 32 that fit hold 32
// * 25 * 10 = 8000 slots: 999.5 nm lands at 7995, while 1100 nm would need slot 9000 and gets -1.
TEST(WavelengthGridModel, RowsBeyondTheSwatchAreCutAndTheirItemsNotPlaced) {
  const WavelengthGridModel model = Wavelengths({2000, 9995, 11000});
  EXPECT_EQ(model.columns, 25);
  EXPECT_EQ(model.rowsNeeded, 37);
  EXPECT_EQ(model.rows, 32);  // 819 / 25
  EXPECT_TRUE(model.RowsCut());
  EXPECT_LT(model.SlotCount(), 8192);
  EXPECT_EQ(model.itemToSlot, (std::vector<int32_t>{0, 7995, -1}));
}

TEST(WavelengthGridModel, FirstSelectionFollowsTheColumnsOfTheMask) {
  // Column 0 holds 281.0 nm, column 1 280.0 nm.
  const WavelengthGridModel model = Wavelengths({2800, 2810}, {1, 0});
  // The mask is indexed by column and not by item: column 0 belongs to the second item, 281.0 nm,
  // whose slot is 10.
  EXPECT_EQ(model.InitialSlots({true, false}), std::vector<int>{10});
  EXPECT_EQ(model.InitialSlots({false, true}), std::vector<int>{0});
  EXPECT_TRUE(model.InitialSlots({}).empty());

  const std::vector<double> radii = {5.9, 6.0, 6.1};
  const WavelengthGridModel radial = Radii(radii);
  RadiusFlags compute;
  compute.set(0).set(2);
  const std::array<uint8_t, 3> plot = {1, 1, 0};
  // The compute flags choose which radii appear and the plot flags give their state. The middle
  // radius has its plot flag set but is not computed, so it yields no entry.
  const auto states = radial.InitialSlotStates(radii, compute, plot);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].slot, 400);
  EXPECT_EQ(states[0].state, 1);
  EXPECT_EQ(states[1].slot, 600);
  EXPECT_EQ(states[1].state, 0);
}

// The message carries the column changed last and whether it is now selected. A mask shorter than
// the column count reads as unselected beyond its end and grows to that count once an item
// changes; a toggle on a slot without an item leaves even an empty mask empty.
TEST(WavelengthGridModel, ChangeListsToggleMaskColumnsAndNameTheLastChange) {
  // 280.0 and 280.4 nm share an intersection; 281.0 nm is column 0.
  const WavelengthGridModel model = Wavelengths({2800, 2804, 2810}, {1, 2, 0});
  struct Case {
    const char* what;
    std::vector<bool> maskBefore;
    std::vector<GridToggle> toggles;
    bool oneAtATime;
    std::vector<bool> maskAfter;
    GridMessage message;
    int soleSlot;
  };
  const Case cases[] = {
      {"a tenth in the popup",
       {},
       {Toggle(4, 0, 1u << 4)},
       false,
       {false, false, true},
       {kWavelengthSelectionMessage, 2, 1},
       -1},
      {"a whole intersection",
       {},
       {Toggle(0, 0, 0b10001)},
       false,
       {false, true, true},
       {kWavelengthSelectionMessage, 2, 1},
       -1},
      {"cleared",
       {false, true, true},
       {Toggle(0, 0b10001, 0)},
       false,
       {false, false, false},
       {kWavelengthSelectionMessage, 2, 0},
       -1},
      {"a drag over two intersections",
       {},
       {Toggle(0, 0, 0b10001), Toggle(10, 0, 1)},
       false,
       {true, true, true},
       {kWavelengthSelectionMessage, 0, 1},
       -1},
      {"one at a time keeps the new one alone",
       {true},
       {Toggle(0, 0, 0b10001)},
       true,
       {false, true, false},
       {kWavelengthSelectionMessage, 1, 1},
       0},
      {"one at a time lets a removal pass",
       {true, true},
       {Toggle(0, 0b00001, 0)},
       true,
       {true, false, false},
       {kWavelengthSelectionMessage, 1, 0},
       -1},
      {"a slot without an item", {}, {Toggle(20, 0, 1)}, false, {}, {kWavelengthSelectionMessage, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<bool> mask = c.maskBefore;
    // In one-at-a-time mode the two items under slot 0 cannot both stay, so column 1 remains and
    // its slot comes back as soleSlot. Otherwise soleSlot is -1, also after a removal.
    const auto outcome = model.WavelengthTogglesApply(c.toggles, mask, 3, c.oneAtATime);
    EXPECT_EQ(mask, c.maskAfter);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.soleSlot, c.soleSlot);
  }
}

TEST(WavelengthGridModel, RadiusChangesSetPlotFlagsByStateAndComputeFlagsBySelection) {
  const WavelengthGridModel model = Radii({5.9, 6.0, 6.1});
  RadiusFlags compute;
  compute.set(0);
  std::array<uint8_t, 3> plot = {0, 0, 0};

  // The selection bit is 1 before and after and just the state moves from 0 to 1, so the plot flag
  // changes and the compute flag does not.
  auto outcome = model.RadiusTogglesApply(std::vector{Toggle(400, 1, 1, 0, 1)}, compute, plot);
  EXPECT_EQ(outcome.message, (GridMessage{kRadiusSelectionMessage, 0, 1}));
  EXPECT_EQ(plot[0], 1);
  EXPECT_EQ(compute.count(), 1u);

  // Both toggles carry equal states, so they touch the compute flags alone. The message names
  // radius 0 because its toggle comes last in the list.
  outcome = model.RadiusTogglesApply(std::vector{Toggle(500, 0, 1), Toggle(400, 1, 0)}, compute, plot);
  EXPECT_EQ(outcome.message, (GridMessage{kRadiusSelectionMessage, 0, 0}));
  EXPECT_FALSE(compute[0]);
  EXPECT_TRUE(compute[1]);
  EXPECT_EQ(plot[0], 1) << "the plot flag outlives the computation";

  EXPECT_EQ(model.PlotFlagsAllSet(plot, true), (GridMessage{kRadiusSelectionMessage, 2 * 65536, 1}));
  EXPECT_EQ(plot, (std::array<uint8_t, 3>{1, 1, 1}));
  EXPECT_EQ(model.PlotFlagsAllSet(plot, false), (GridMessage{kRadiusSelectionMessage, 2 * 65536, 1}));
  EXPECT_EQ(plot, (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_FALSE(compute[0]);
  EXPECT_TRUE(compute[1]);
}

// Select-all messages hold the last column times 65536, here (3 - 1) * 65536.
TEST(WavelengthGridModel, ButtonsSetTheWholeMaskOrKeepTheLowestColumn) {
  const WavelengthGridModel model = Wavelengths({2800, 2804, 2810}, {1, 2, 0});
  std::vector<bool> mask;
  EXPECT_EQ(model.MaskAllSet(mask, 3, true), (GridMessage{kWavelengthSelectionMessage, 2 * 65536, 1}));
  EXPECT_EQ(mask, (std::vector<bool>{true, true, true}));

  auto kept = model.OneAtATimeApply(mask, 3);
  EXPECT_EQ(kept.message, (GridMessage{kWavelengthSelectionMessage, 0, 1}));
  EXPECT_EQ(mask, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(kept.soleSlot, 10) << "column 0 is 281.0 nm";

  // Clearing empties the mask instead of filling it with false, and one-at-a-time then finds no
  // column to keep, reported as -1.
  EXPECT_EQ(model.MaskAllSet(mask, 3, false), (GridMessage{kWavelengthSelectionMessage, 2 * 65536, 0}));
  EXPECT_TRUE(mask.empty());
  kept = model.OneAtATimeApply(mask, 3);
  EXPECT_EQ(kept.message, (GridMessage{kWavelengthSelectionMessage, -1, 0}));
  EXPECT_EQ(kept.soleSlot, -1);

  // With one item, "Select all" tells the owner what a click on item 0 would.
  const WavelengthGridModel single = Wavelengths({2800});
  std::vector<bool> one;
  // With one item the index is (1 - 1) * 65536 = 0, the same number a click on column 0 reports.
  const GridMessage all = single.MaskAllSet(one, 1, true);
  std::vector<bool> clicked;
  const auto click = single.WavelengthTogglesApply(std::vector{Toggle(0, 0, 1)}, clicked, 1, false);
  EXPECT_EQ(all, click.message);
  EXPECT_EQ(one, clicked);
}

}  // namespace
}  // namespace brunvel
