// The selection grid's items, ranging, slots and selection changes.
//
// An intersection of the grid stands for one unit: a whole nanometre N in
// wavelength mode (its ten slots are the tenths N.0 to N.9), a hundredth of a
// cm in radius mode (only its first slot is used). Row r starts at
// firstRow + r x columns units, so a wavelength is its row label plus its
// column label in nm, a radius its row label plus its column label in 0.01 cm.
#include "screens/shell/wavelength_grid_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace brunvel {

namespace {

constexpr int kRadiusColumns = 50;

int Rounded(double value) { return static_cast<int>(std::lround(value)); }

// A run's mask grows to its wavelength count before a bit changes; -1 for a
// column outside the count.
int MaskToggle(std::vector<bool>& mask, int maskCount, int column) {
  if (static_cast<int>(mask.size()) < maskCount) mask.resize(static_cast<size_t>(maskCount), false);
  if (column < 0 || column >= maskCount) return -1;
  mask[static_cast<size_t>(column)] = !mask[static_cast<size_t>(column)];
  return mask[static_cast<size_t>(column)] ? 1 : 0;
}

void MaskSet(std::vector<bool>& mask, int maskCount, int first, int last) {
  if (static_cast<int>(mask.size()) < maskCount) mask.resize(static_cast<size_t>(maskCount), false);
  for (int column = std::max(first, 0); column <= last && column < maskCount; ++column) {
    mask[static_cast<size_t>(column)] = true;
  }
}

}  // namespace

GridPixels GridPixelsFor(double scale) {
  GridPixels pixels;
  pixels.pitch = Rounded(15 * scale);
  pixels.firstX = Rounded(40 * scale);
  pixels.firstY = Rounded(30 * scale);
  pixels.rowLineX = Rounded(30 * scale);
  pixels.columnLineY = Rounded(20 * scale);
  pixels.lineReach = Rounded(10 * scale);
  pixels.lineWidth = Rounded(scale);
  pixels.radius = Rounded(5 * scale);
  pixels.popupPitch = Rounded(10 * scale);
  pixels.popupRadius = Rounded(3 * scale);
  return pixels;
}

void WavelengthGridModel::WavelengthItemsSet(std::vector<uint16_t> wavelengths, std::vector<int32_t> columns,
                                             int32_t count) {
  radiusMode = false;
  items = std::move(wavelengths);
  itemColumns = std::move(columns);
  itemColumns.resize(items.size(), -1);
  itemCount = count;
}

void WavelengthGridModel::RadiusItemsSet(std::span<const double> radii) {
  radiusMode = true;
  items.clear();
  itemColumns.clear();
  for (double radius : radii.first(std::min<size_t>(radii.size(), kMaxGridRadii))) {
    items.push_back(static_cast<uint16_t>(std::clamp(Rounded(100 * radius), 0, 0xFFFF)));
  }
  itemCount = static_cast<int32_t>(items.size());
}

// Wavelength spans above 250 nm take 20 columns, above 500 nm 25 columns
// with rows at multiples of 25 nm, so that a wide run keeps few rows.
void WavelengthGridModel::Arrange(int maxIntersections) {
  const int unit = radiusMode ? 1 : kSlotsPerIntersection;
  const int n = std::min<int>(itemCount, static_cast<int>(items.size()));
  if (n > 0) {
    first = items.front() / unit;
    last = items[static_cast<size_t>(n - 1)] / unit;
  } else {
    first = 1;
    last = 0;
  }
  width = Width::Kept;
  if (radiusMode) {
    columns = kRadiusColumns;
  } else {
    const int span = last - first + 1;
    if (span <= 250) {
      columns = 10;
    } else if (span <= 500) {
      columns = 20;
      width = Width::Initial;
    } else {
      columns = 25;
      first -= first % 25;
      last -= last % 25;
      width = Width::Widened;
    }
  }
  firstRow = first - first % columns;
  const int lastRow = last - last % columns;
  rowsNeeded = (lastRow - firstRow) / columns + 1;
  rows = std::clamp(rowsNeeded, 1, std::max(1, maxIntersections / columns));

  slotToItem.assign(static_cast<size_t>(SlotCount()), -1);
  itemToSlot.assign(items.size(), -1);
  for (int i = 0; i < n; ++i) {
    const int slot = SlotOf(items[static_cast<size_t>(i)]);
    if (slot < 0 || slot >= SlotCount()) continue;
    // Radii that round to the same hundredth share a slot; it answers for the first of them.
    if (slotToItem[static_cast<size_t>(slot)] < 0) slotToItem[static_cast<size_t>(slot)] = i;
    itemToSlot[static_cast<size_t>(i)] = slot;
  }
}

int WavelengthGridModel::SlotOf(uint16_t value) const {
  return radiusMode ? kSlotsPerIntersection * (value - firstRow) : value - kSlotsPerIntersection * firstRow;
}

int WavelengthGridModel::ItemAt(int slot) const {
  return slot >= 0 && slot < static_cast<int>(slotToItem.size()) ? slotToItem[static_cast<size_t>(slot)] : -1;
}

std::string WavelengthGridModel::RowLabel(int row) const {
  const int start = firstRow + row * columns;
  if (radiusMode) return fmt::format("{}.{:02}", start / 100, start % 100);
  return std::to_string(start);
}

std::string WavelengthGridModel::ColumnLabel(int column) const {
  return fmt::format("{:0{}}", column, columns <= 10 ? 1 : 2);
}

std::vector<int> WavelengthGridModel::InitialSlots(const std::vector<bool>& mask) const {
  std::map<int32_t, size_t> itemOfColumn;
  for (size_t i = 0; i < itemToSlot.size(); ++i) itemOfColumn.emplace(itemColumns[i], i);
  std::vector<int> slots;
  for (size_t column = 0; column < mask.size(); ++column) {
    if (!mask[column]) continue;
    const auto found = itemOfColumn.find(static_cast<int32_t>(column));
    if (found != itemOfColumn.end() && itemToSlot[found->second] >= 0) slots.push_back(itemToSlot[found->second]);
  }
  return slots;
}

std::vector<WavelengthGridModel::SlotState> WavelengthGridModel::InitialSlotStates(
    std::span<const double> radii, const RadiusFlags& compute, std::span<const uint8_t> plot) const {
  std::vector<SlotState> slots;
  const size_t n = std::min({radii.size(), plot.size(), static_cast<size_t>(kMaxGridRadii)});
  for (size_t j = 0; j < n; ++j) {
    if (!compute[j]) continue;
    const auto value = static_cast<uint16_t>(std::clamp(Rounded(100 * radii[j]), 0, 0xFFFF));
    const auto item = std::find(items.begin(), items.end(), value);
    if (item == items.end()) continue;
    const int slot = itemToSlot[static_cast<size_t>(item - items.begin())];
    if (slot >= 0) slots.push_back({slot, plot[j]});
  }
  return slots;
}

// Every tenth whose bit changed toggles its item's mask column. With "One at
// a time" a newly selected item is kept alone and the rest of its intersection
// is passed over.
WavelengthGridModel::Outcome WavelengthGridModel::WavelengthTogglesApply(std::span<const GridToggle> toggles,
                                                                         std::vector<bool>& mask, int maskCount,
                                                                         bool oneAtATime) const {
  Outcome outcome;
  outcome.message = {kWavelengthSelectionMessage, 0, 0};
  for (const GridToggle& toggle : toggles) {
    const int k0 = kSlotsPerIntersection * (toggle.slot / kSlotsPerIntersection);
    const uint32_t changed = toggle.bitsBefore ^ toggle.bitsAfter;
    for (int b = 0; b < kSlotsPerIntersection; ++b) {
      if (((changed >> b) & 1u) == 0) continue;
      const int item = ItemAt(k0 + b);
      if (item < 0) continue;
      const int column = itemColumns[static_cast<size_t>(item)];
      const int bit = MaskToggle(mask, maskCount, column);
      if (bit < 0) continue;
      outcome.message.wParam = column;
      outcome.message.lParam = bit;
      if (bit == 1 && oneAtATime) {
        mask.clear();
        MaskSet(mask, maskCount, column, column);
        outcome.soleSlot = k0 + b;
        break;
      }
    }
  }
  return outcome;
}

// A changed state is a plot flag; a changed selection bit a compute flag.
WavelengthGridModel::Outcome WavelengthGridModel::RadiusTogglesApply(std::span<const GridToggle> toggles,
                                                                     RadiusFlags& compute,
                                                                     std::span<uint8_t> plot) const {
  bool plotChanged = false;
  for (const GridToggle& toggle : toggles) {
    if (toggle.stateBefore != toggle.stateAfter) {
      const int item = ItemAt(toggle.slot);
      if (item >= 0 && static_cast<size_t>(item) < plot.size()) {
        plot[static_cast<size_t>(item)] = static_cast<uint8_t>(toggle.stateAfter);
        plotChanged = true;
      }
      continue;
    }
    const int k0 = kSlotsPerIntersection * (toggle.slot / kSlotsPerIntersection);
    const uint32_t changed = toggle.bitsBefore ^ toggle.bitsAfter;
    for (int b = 0; b < kSlotsPerIntersection; ++b) {
      const int item = ((changed >> b) & 1u) ? ItemAt(k0 + b) : -1;
      if (item >= 0) compute.flip(static_cast<size_t>(item));
    }
  }
  return {{kRadiusSelectionMessage, 0, plotChanged ? 1 : 0}, -1};
}

WavelengthGridModel::Outcome WavelengthGridModel::OneAtATimeApply(std::vector<bool>& mask, int maskCount) const {
  int kept = -1;
  for (int column = 0; column < std::min<int>(maskCount, static_cast<int>(mask.size())); ++column) {
    if (mask[static_cast<size_t>(column)]) {
      kept = column;
      break;
    }
  }
  mask.clear();
  Outcome outcome;
  outcome.message = {kWavelengthSelectionMessage, kept, kept >= 0 ? 1 : 0};
  if (kept < 0) return outcome;
  MaskSet(mask, maskCount, kept, kept);
  const auto item = std::find(itemColumns.begin(), itemColumns.end(), kept);
  if (item != itemColumns.end()) outcome.soleSlot = itemToSlot[static_cast<size_t>(item - itemColumns.begin())];
  return outcome;
}

GridMessage WavelengthGridModel::MaskAllSet(std::vector<bool>& mask, int maskCount, bool selected) const {
  mask.clear();
  if (selected) MaskSet(mask, maskCount, 0, itemCount - 1);
  return AllItemsMessage(selected);
}

GridMessage WavelengthGridModel::PlotFlagsAllSet(std::span<uint8_t> plot, bool selected) const {
  for (size_t i = 0; i < itemToSlot.size() && i < plot.size(); ++i) {
    if (itemToSlot[i] >= 0) plot[i] = selected ? 1 : 0;
  }
  return AllItemsMessage(selected);
}

// Radius mode tells the two buttons apart by the plot flags, so lParam is always 1 there.
GridMessage WavelengthGridModel::AllItemsMessage(bool selected) const {
  const long long all = (itemCount - 1) * kAllItemsUnit;
  if (radiusMode) return {kRadiusSelectionMessage, all, 1};
  return {kWavelengthSelectionMessage, all, selected ? 1 : 0};
}

}  // namespace brunvel
