// Display facts from QScreen. Qt lays windows out in device-independent
// pixels and already scales them by each screen's pixel ratio, so the
// interface scale the program applies on top is the logical dots per inch
// over 96, as on the platform the figures were first defined for.
#include "ui/framework/display_facts.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstring>

#include "config/preference_set.h"

namespace brunvel {

namespace {

void RectangleSet(int32_t (&rect)[4], const QRect& area) {
  rect[0] = area.left();
  rect[1] = area.top();
  rect[2] = area.left() + area.width();
  rect[3] = area.top() + area.height();
}

MonitorRecord MonitorOf(const QScreen& screen, bool primary) {
  MonitorRecord record;
  RectangleSet(record.monitorRect, screen.geometry());
  RectangleSet(record.workRect, screen.availableGeometry());
  record.flags = primary ? MonitorRecord::kPrimary : 0;
  const QByteArray name = screen.name().toUtf8();
  std::strncpy(record.deviceName, name.constData(), sizeof record.deviceName - 1);
  record.scale = static_cast<float>(screen.logicalDotsPerInchY() / 96.0 * screen.devicePixelRatio());
  return record;
}

}  // namespace

void DisplayFactsRead(PreferenceValues& values) {
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) return;
  const QRect virtualArea = primary->virtualGeometry();
  values.virtualScreen[0] = virtualArea.x();
  values.virtualScreen[1] = virtualArea.y();
  values.virtualScreen[2] = virtualArea.width();
  values.virtualScreen[3] = virtualArea.height();
  values.screenSize[0] = primary->geometry().width();
  values.screenSize[1] = primary->geometry().height();
  values.dpiX = static_cast<int32_t>(std::lround(primary->logicalDotsPerInchX()));
  values.dpiY = static_cast<int32_t>(std::lround(primary->logicalDotsPerInchY()));
  values.displayScale = static_cast<float>(primary->logicalDotsPerInchY() / 96.0);

  const double ratio = primary->devicePixelRatio();
  values.displayMode.width = static_cast<int32_t>(std::lround(primary->geometry().width() * ratio));
  values.displayMode.height = static_cast<int32_t>(std::lround(primary->geometry().height() * ratio));
  values.displayMode.bitsPerPixel = primary->depth();
  values.displayMode.refreshRate = static_cast<int32_t>(std::lround(primary->refreshRate()));

  values.primaryMonitorInfo = MonitorOf(*primary, true);
  values.monitors.clear();
  for (const QScreen* screen : QGuiApplication::screens())
    values.monitors.push_back(MonitorOf(*screen, screen == primary));
  values.monitorCount = static_cast<int32_t>(values.monitors.size());
}

}  // namespace brunvel
