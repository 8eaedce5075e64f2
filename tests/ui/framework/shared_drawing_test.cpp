// Shared brushes follow the preference set's colours and stay with their owner.
#include "ui/framework/shared_drawing.h"

#include <gtest/gtest.h>

#include "config/preference_set.h"

namespace brunvel {
namespace {

TEST(SharedDrawing, OneSolidBrushPerColour) {
  PreferenceValues values;
  values.panelColours[2] = 0xC0FFFF;  // red 255, green 255, blue 192
  values.paletteColours[15] = 0x00C0C0;
  values.plotColours[7] = 0x82004B;
  values.singleColours[1] = 0x5555FF;
  SharedDrawing& drawing = TheSharedDrawing();
  drawing.BrushesCreate(values);
  EXPECT_EQ(drawing.panelBrushes[2].style(), Qt::SolidPattern);
  EXPECT_EQ(drawing.panelBrushes[2].color(), QColor(255, 255, 192));
  EXPECT_EQ(drawing.paletteBrushes[15].color(), QColor(192, 192, 0));
  EXPECT_EQ(drawing.plotBrushes[7].color(), QColor(75, 0, 130));
  EXPECT_EQ(drawing.extraBrush.color(), QColor(255, 85, 85));
  EXPECT_EQ(&TheSharedDrawing(), &drawing);

  // A backup of the values carries the colours; the brushes are not touched.
  PreferenceValues backup = values;
  backup.panelColours[2] = 0;
  EXPECT_EQ(drawing.panelBrushes[2].color(), QColor(255, 255, 192));
}

}  // namespace
}  // namespace brunvel
