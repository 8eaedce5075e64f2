// Solid brushes of the preference set's colours.
#include "ui/framework/shared_drawing.h"

#include "config/preference_set.h"
#include "ui/controls/colour_ref.h"

namespace brunvel {

namespace {

// N is deduced from both arrays, so a brush table and a colour table of different lengths do not
// compile.
template <size_t N>
void SolidBrushes(QBrush (&brushes)[N], const int32_t (&colours)[N]) {
  for (size_t i = 0; i < N; ++i) brushes[i] = QBrush(QColorOf(static_cast<COLORREF>(colours[i])), Qt::SolidPattern);
}

}  // namespace

void SharedDrawing::BrushesCreate(const PreferenceValues& values) {
  SolidBrushes(panelBrushes, values.panelColours);
  SolidBrushes(paletteBrushes, values.paletteColours);
  SolidBrushes(plotBrushes, values.plotColours);
  // Only the single colour at index 1 has a shared brush.
  extraBrush = QBrush(QColorOf(static_cast<COLORREF>(values.singleColours[1])), Qt::SolidPattern);
}

SharedDrawing& TheSharedDrawing() {
  // Constructed once, on the first call; its brushes stay default until BrushesCreate runs.
  static SharedDrawing drawing;
  return drawing;
}

}  // namespace brunvel
