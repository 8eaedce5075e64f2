#include "tests/support/gui/drawn_texts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QWidget>

#include <climits>

namespace brunvel::testing {
namespace {

class TextKeepingEngine final : public QPaintEngine {
 public:
  explicit TextKeepingEngine(QStringList& texts) : QPaintEngine(QPaintEngine::AllFeatures), texts_(texts) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawTextItem(const QPointF&, const QTextItem& item) override { texts_.append(item.text()); }
  Type type() const override { return QPaintEngine::User; }

 private:
  QStringList& texts_;
};

class TextKeepingDevice final : public QPaintDevice {
 public:
  TextKeepingDevice(QStringList& texts, QSize size) : engine_(texts), size_(size) {}
  ~TextKeepingDevice() override = default;
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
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
  mutable TextKeepingEngine engine_;
  QSize size_;
};

}  // namespace

QStringList DrawnTexts(QWidget& widget) {
  QStringList texts;
  TextKeepingDevice device(texts, widget.size());
  widget.render(&device);
  return texts;
}

}  // namespace brunvel::testing
