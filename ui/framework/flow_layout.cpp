// Rows of controls that wrap: units of controls kept together are filled into
// lines greedily at their preferred widths; each line then shares its spare
// room out as a box layout would (by stretch factor, else among the controls
// that grow), or, a unit wider than the line alone, shrinks its controls
// towards their minimum widths. Controls are centred on their line's height;
// columns take all of it.
#include "ui/framework/flow_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace brunvel {

namespace {

constexpr int kFallbackSpacing = 6;

int HintWidth(const QLayoutItem& item) {
  const int least = item.minimumSize().width();
  return std::clamp(item.sizeHint().width(), least, std::max(least, item.maximumSize().width()));
}

int HintHeight(const QLayoutItem& item) {
  const int least = item.minimumSize().height();
  return std::clamp(item.sizeHint().height(), least, std::max(least, item.maximumSize().height()));
}

bool Grows(const QLayoutItem& item) { return (item.expandingDirections() & Qt::Horizontal) != 0; }

// Spacers hold room, hidden controls none (unless they keep their place).
bool Shown(QLayoutItem& item) { return item.spacerItem() != nullptr || !item.isEmpty(); }

}  // namespace

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

FlowLayout::~FlowLayout() {
  for (const Entry& entry : entries_) delete entry.item;
}

void FlowLayout::addWidget(QWidget* widget, int stretch, bool withNext) {
  addChildWidget(widget);
  entries_.push_back({new QWidgetItem(widget), stretch, withNext});
  invalidate();
}

void FlowLayout::addTogether(std::initializer_list<QWidget*> widgets) {
  for (QWidget* widget : widgets) addWidget(widget, 0, widget != *(widgets.end() - 1));
}

void FlowLayout::addColumn(QWidget* column, int stretch) {
  addWidget(column, stretch);
  entries_.back().column = true;
}

void FlowLayout::addStretch(int stretch) {
  entries_.push_back({new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), stretch, true});
  invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
  entries_.push_back({item, 0, false});
  invalidate();
}

int FlowLayout::count() const { return static_cast<int>(entries_.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? entries_[static_cast<size_t>(index)].item : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = entries_[static_cast<size_t>(index)].item;
  entries_.erase(entries_.begin() + index);
  invalidate();
  return item;
}

Qt::Orientations FlowLayout::expandingDirections() const {
  Qt::Orientations directions;
  for (const Entry& entry : entries_)
    if (entry.item->spacerItem() == nullptr && Shown(*entry.item)) directions |= entry.item->expandingDirections();
  return directions;
}

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const {
  if (width != cachedWidth_) {
    const QMargins margins = contentsMargins();
    cachedHeight_ = Arrange(QRect(0, 0, width, 0).marginsRemoved(margins), false) + margins.top() + margins.bottom();
    cachedWidth_ = width;
  }
  return cachedHeight_;
}

QSize FlowLayout::minimumSize() const {
  // The widest unit of controls kept together, on one line.
  QSize least;
  for (const auto& unit : Units()) {
    int width = -HorizontalSpacing();
    for (const Entry* entry : unit) {
      const QSize size = entry->item->minimumSize();
      width += HorizontalSpacing() + size.width();
      least = least.expandedTo(QSize(width, size.height()));
    }
  }
  return least.grownBy(contentsMargins());
}

QSize FlowLayout::sizeHint() const {
  // Everything on one line.
  int width = 0, height = 0, shown = 0;
  for (const Entry& entry : entries_) {
    if (!Shown(*entry.item)) continue;
    width += HintWidth(*entry.item);
    height = std::max(height, HintHeight(*entry.item));
    ++shown;
  }
  width += std::max(0, shown - 1) * HorizontalSpacing();
  return QSize(width, height).grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect.marginsRemoved(contentsMargins()), true);
}

void FlowLayout::invalidate() {
  cachedWidth_ = -1;
  QLayout::invalidate();
}

int FlowLayout::HorizontalSpacing() const {
  if (spacing() >= 0) return spacing();
  const QWidget* owner = parentWidget();
  const int style = owner != nullptr ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner)
                                     : -1;
  return style >= 0 ? style : kFallbackSpacing;
}

int FlowLayout::VerticalSpacing() const {
  if (spacing() >= 0) return spacing();
  const QWidget* owner = parentWidget();
  const int style = owner != nullptr ? owner->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, owner)
                                     : -1;
  return style >= 0 ? style : kFallbackSpacing;
}

std::vector<std::vector<const FlowLayout::Entry*>> FlowLayout::Units() const {
  std::vector<std::vector<const Entry*>> units;
  bool joined = false, byStretch = false;
  for (const Entry& entry : entries_) {
    if (!Shown(*entry.item)) {
      // A hidden control leaves its place to the ones beside it: a stretch
      // still holds to the next shown control, a group to its next member.
      if (!byStretch) joined = entry.withNext;
      continue;
    }
    if (!joined || units.empty()) units.emplace_back();
    units.back().push_back(&entry);
    joined = entry.withNext;
    byStretch = entry.item->spacerItem() != nullptr;
  }
  return units;
}

int FlowLayout::Arrange(const QRect& rect, bool place) const {
  const int gap = HorizontalSpacing();
  const int width = std::max(0, rect.width());
  // Lines filled greedily, unit by unit.
  std::vector<std::vector<const Entry*>> lines;
  int used = 0;
  for (const auto& unit : Units()) {
    int unitWidth = -gap;
    for (const Entry* entry : unit) unitWidth += gap + HintWidth(*entry->item);
    if (lines.empty() || used + gap + unitWidth > width) {
      // A stretch with nothing after it opens no line of its own.
      if (!lines.empty() && unit.back()->item->spacerItem() != nullptr) continue;
      lines.emplace_back();
      used = unitWidth;
    } else {
      used += gap + unitWidth;
    }
    lines.back().insert(lines.back().end(), unit.begin(), unit.end());
  }

  int top = rect.top();
  for (size_t l = 0; l < lines.size(); ++l) {
    const auto& line = lines[l];
    std::vector<int> widths;
    int total = -gap, lineHeight = 0;
    for (const Entry* entry : line) {
      widths.push_back(HintWidth(*entry->item));
      total += gap + widths.back();
      lineHeight = std::max(lineHeight, HintHeight(*entry->item));
    }
    int spare = width - total;
    if (spare > 0) {
      // By stretch factor where the line has any, else among those that grow.
      std::vector<int> weights;
      for (const Entry* entry : line) weights.push_back(entry->stretch);
      if (std::all_of(weights.begin(), weights.end(), [](int w) { return w <= 0; }))
        for (size_t i = 0; i < line.size(); ++i) weights[i] = Grows(*line[i]->item) ? 1 : 0;
      // Shared out again while an item reaches its maximum width.
      for (int round = 0; round < 4 && spare > 0; ++round) {
        int weightSum = 0;
        for (size_t i = 0; i < line.size(); ++i)
          if (weights[i] > 0 && widths[i] < line[i]->item->maximumSize().width()) weightSum += weights[i];
        if (weightSum == 0) break;
        int given = 0;
        for (size_t i = 0; i < line.size(); ++i) {
          if (weights[i] <= 0 || widths[i] >= line[i]->item->maximumSize().width()) continue;
          const int share = std::min(spare * weights[i] / weightSum, line[i]->item->maximumSize().width() - widths[i]);
          widths[i] += share;
          given += share;
        }
        if (given == 0) break;
        spare -= given;
      }
    } else if (spare < 0) {
      // One unit wider than the line: its controls give up what they can.
      int slack = 0;
      for (size_t i = 0; i < line.size(); ++i) slack += widths[i] - line[i]->item->minimumSize().width();
      const int cut = std::min(-spare, slack);
      for (size_t i = 0; i < line.size() && slack > 0; ++i) {
        const int own = widths[i] - line[i]->item->minimumSize().width();
        widths[i] -= static_cast<int>(static_cast<long long>(own) * cut / slack);
      }
    }
    if (place) {
      int x = rect.left();
      for (size_t i = 0; i < line.size(); ++i) {
        const int height = line[i]->column ? lineHeight : HintHeight(*line[i]->item);
        line[i]->item->setGeometry(QRect(x, top + (lineHeight - height) / 2, widths[i], height));
        x += widths[i] + gap;
      }
    }
    top += lineHeight + (l + 1 < lines.size() ? VerticalSpacing() : 0);
  }
  return top - rect.top();
}

}  // namespace brunvel
