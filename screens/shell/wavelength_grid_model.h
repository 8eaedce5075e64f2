// The selection grid behind the wavelength plot selection dialog, without
// widgets: the items (wavelengths of a run or radial points), how the grid is
// ranged, sized and labelled, which slot each item takes, what is selected at
// first, and how a list of grid changes or a button changes the selection and
// what the owner is told about it.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brunvel {

// Messages to the owner of the dialog.
inline constexpr int kWavelengthSelectionMessage = 33050;
inline constexpr int kRadiusSelectionMessage = 33060;
// wParam of a message about every item is (item count - 1) x this.
inline constexpr long long kAllItemsUnit = 65536;

inline constexpr int kSlotsPerIntersection = 10;
inline constexpr int kMaxGridRadii = 200;

using RadiusFlags = std::bitset<kMaxGridRadii>;

struct GridMessage {
  int message = 0;
  long long wParam = 0;
  long long lParam = 0;
  bool operator==(const GridMessage&) const = default;
};

// One change of the grid as the grid reports it: the slot, the selection bits
// of the slot's intersection before and after, and the slot's state before and after.
struct GridToggle {
  int slot = 0;
  uint32_t bitsBefore = 0;
  uint32_t bitsAfter = 0;
  uint32_t stateBefore = 0;
  uint32_t stateAfter = 0;
};

// Pixel measures of the grid at display scale s, each rnd(k x s) with halves away from zero.
struct GridPixels {
  int pitch = 0;        // between rows and between columns: 15
  int firstX = 0;       // first intersection: 40
  int firstY = 0;       // 30
  int rowLineX = 0;     // row lines start: 30
  int columnLineY = 0;  // column lines start: 20
  int lineReach = 0;    // beyond the first and last intersection: 10
  int lineWidth = 0;    // 1
  int radius = 0;       // intersection circle and click tolerance: 5
  int popupPitch = 0;   // 10
  int popupRadius = 0;  // 3
};
GridPixels GridPixelsFor(double scale);

class WavelengthGridModel {
 public:
  // How the dialog's width follows the number of columns.
  enum class Width { Kept, Initial, Widened };

  // Wavelength mode: the run's distinct wavelengths (0.1 nm, ascending), the
  // mask column of each, and the run's wavelength count.
  void WavelengthItemsSet(std::vector<uint16_t> wavelengths, std::vector<int32_t> columns, int32_t count);
  // Radius mode: item i is rnd(100 x radius i) (hundredths of a cm); at most
  // kMaxGridRadii radii are taken.
  void RadiusItemsSet(std::span<const double> radii);

  // The declared count exceeds the items found; CountToItems then takes the items' number.
  bool ItemsMissing() const { return itemCount > static_cast<int32_t>(items.size()); }
  void CountToItems() { itemCount = static_cast<int32_t>(items.size()); }

  // Range, columns and rows, at most maxIntersections intersections (rows that
  // do not fit are cut), then the slot maps.
  void Arrange(int maxIntersections);
  bool RowsCut() const { return rowsNeeded > rows; }

  std::string RowLabel(int row) const;
  std::string ColumnLabel(int column) const;
  int SlotCount() const { return rows * columns * kSlotsPerIntersection; }
  int ItemAt(int slot) const;

  // Wavelength mode: the slots of the items whose mask columns are set.
  std::vector<int> InitialSlots(const std::vector<bool>& mask) const;
  // Radius mode: the slot of each computed radius, with its plot flag as state.
  struct SlotState {
    int slot;
    uint8_t state;
  };
  std::vector<SlotState> InitialSlotStates(std::span<const double> radii, const RadiusFlags& compute,
                                           std::span<const uint8_t> plot) const;

  // What applying a change leaves for the dialog to do: the message to send,
  // and, when not -1, the one slot the grid keeps selected after clearing its selection.
  struct Outcome {
    GridMessage message;
    int soleSlot = -1;
  };
  // The grid's report applied to the mask (maskCount: the run's wavelength
  // count) or to the radius flags.
  Outcome WavelengthTogglesApply(std::span<const GridToggle> toggles, std::vector<bool>& mask, int maskCount,
                                 bool oneAtATime) const;
  Outcome RadiusTogglesApply(std::span<const GridToggle> toggles, RadiusFlags& compute, std::span<uint8_t> plot) const;
  // "One at a time" checked: only the lowest selected column stays.
  Outcome OneAtATimeApply(std::vector<bool>& mask, int maskCount) const;
  // "Clear all" and "Select all" in wavelength mode.
  GridMessage MaskAllSet(std::vector<bool>& mask, int maskCount, bool selected) const;
  // "Clear all" and "Select all" in radius mode: the plot flag of every placed radius.
  GridMessage PlotFlagsAllSet(std::span<uint8_t> plot, bool selected) const;

  bool radiusMode = false;
  std::vector<uint16_t> items;       // ascending wavelengths (0.1 nm) or radii (0.01 cm)
  std::vector<int32_t> itemColumns;  // wavelength mode: mask column of item i
  int32_t itemCount = 0;             // the run's wavelength count or the radius count
  int first = 1, last = 0;           // nanometres or hundredths of a cm
  int columns = 10;
  int firstRow = 0;  // value of row 0, in the units of first
  int rows = 1;
  int rowsNeeded = 1;
  Width width = Width::Kept;
  std::vector<int32_t> slotToItem;  // -1 where there is nothing
  std::vector<int32_t> itemToSlot;  // -1 for an item not placed

 private:
  int SlotOf(uint16_t value) const;
  GridMessage AllItemsMessage(bool selected) const;
};

}  // namespace brunvel
