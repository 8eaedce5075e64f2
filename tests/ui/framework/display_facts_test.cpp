// Display facts as the screens report them.
#include "ui/framework/display_facts.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "config/preference_set.h"

namespace brunvel {
namespace {

TEST(DisplayFacts, PrimaryScreenAndOneRecordPerMonitor) {
  PreferenceValues values;
  // Five records are more than a typical desktop has, so a read that appended would leave six with
  // one screen attached and fail the size check below.
  values.monitors.resize(5);  // a second read replaces the list
  DisplayFactsRead(values);
  const QScreen* primary = QGuiApplication::primaryScreen();
  ASSERT_NE(primary, nullptr);
  const QRect area = primary->geometry();
  EXPECT_EQ(values.screenSize[0], area.width());
  EXPECT_EQ(values.screenSize[1], area.height());
  // The virtual geometry spans every screen of the desktop, so with two side by side it is wider
  // than screenSize[0].
  EXPECT_EQ(values.virtualScreen[2], primary->virtualGeometry().width());
  EXPECT_GT(values.dpiX, 0);
  // 96 dots per inch is scale 1, so 144 gives 1.5.
  EXPECT_FLOAT_EQ(values.displayScale, static_cast<float>(primary->logicalDotsPerInchY() / 96.0));
  EXPECT_EQ(values.displayMode.bitsPerPixel, primary->depth());

  ASSERT_EQ(values.monitorCount, QGuiApplication::screens().size());
  ASSERT_EQ(values.monitors.size(), static_cast<size_t>(values.monitorCount));
  int primaries = 0;
  for (const MonitorRecord& monitor : values.monitors) primaries += monitor.flags & MonitorRecord::kPrimary ? 1 : 0;
  EXPECT_EQ(primaries, 1);
  const MonitorRecord& first = values.primaryMonitorInfo;
  EXPECT_EQ(first.flags, MonitorRecord::kPrimary);
  // A 1920 pixel wide screen at x 0 has a right edge of 1920 here, where QRect::right() would give
  // 1919.
  EXPECT_EQ(first.monitorRect[2] - first.monitorRect[0], area.width());  // right lies just outside
  EXPECT_EQ(first.monitorRect[3] - first.monitorRect[1], area.height());
  // Names are cut to 31 bytes; substr leaves a shorter one whole.
  EXPECT_EQ(std::string(first.deviceName), primary->name().toStdString().substr(0, 31));
}

}  // namespace
}  // namespace brunvel
