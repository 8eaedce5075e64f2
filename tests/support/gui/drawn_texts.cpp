/*
 * Renders a widget onto a paint device that has no pixels and collects the text items handed to
 * its paint engine. DrawnTextBoxes owns the list; the device passes a reference to it on to its
 * engine, which appends during render(), so the list has to outlive the device. DrawnTexts runs
 * the same render and keeps only the strings, in drawing order.
 */
#include "tests/support/gui/drawn_texts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTransform>
#include <QWidget>

#include <climits>

namespace brunvel::testing {
namespace {

class TextKeepingEngine final : public QPaintEngine {
 public:
  explicit TextKeepingEngine(std::vector<DrawnText>& texts)
      : QPaintEngine(QPaintEngine::AllFeatures), texts_(texts) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    // State arrives as changes only, so the last transform is kept for the text items that follow.
    if ((state.state() & QPaintEngine::DirtyTransform) != 0) transform_ = state.transform();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    const QFontMetricsF metrics(item.font());
    // The point given is the start of the baseline, not the top left corner: at y 20 with ascent
    // 12 and descent 3 the box runs from 8 to 23, before the transform.
    const QRectF box(at.x(), at.y() - metrics.ascent(), item.width(), metrics.ascent() + metrics.descent());
    texts_.push_back({item.text(), transform_.mapRect(box)});
  }
  Type type() const override { return QPaintEngine::User; }

 private:
  std::vector<DrawnText>& texts_;
  QTransform transform_;
};

class TextKeepingDevice final : public QPaintDevice {
 public:
  TextKeepingDevice(std::vector<DrawnText>& texts, QSize size) : engine_(texts), size_(size) {}
  ~TextKeepingDevice() override = default;
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      // Whole-number millimetres at the 96 dpi reported below: 25.4 / 96 equals 254 / 960, so 960
      // pixels give 254.
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  // Mutable because paintEngine() is const yet hands out a changeable engine.
  mutable TextKeepingEngine engine_;
  QSize size_;
};

}  // namespace

std::vector<DrawnText> DrawnTextBoxes(QWidget& widget) {
  std::vector<DrawnText> texts;
  TextKeepingDevice device(texts, widget.size());
  widget.render(&device);
  return texts;
}

QStringList DrawnTexts(QWidget& widget) {
  QStringList texts;
  for (const DrawnText& drawn : DrawnTextBoxes(widget)) texts.append(drawn.text);
  return texts;
}

}  // namespace brunvel::testing
