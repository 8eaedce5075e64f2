// Writes the wavelength legend of a plot as annotations.
#include "ui/controls/plot/plot_legend.h"

#include <QFontMetrics>

#include <algorithm>

#include "ui/controls/plot/plot_window.h"

namespace brunvel {

void PlotLegendWrite(CPlotWindow& plot, bool noEntries, bool concUnits, const std::vector<PlotLegendEntry>& entries,
                     const COLORREF backgrounds[10], const COLORREF texts[10], const QFont& font) {
  constexpr int kShown = 5;
  const int n = static_cast<int>(entries.size());
  const int k = noEntries ? 0 : std::min(n, kShown);
  const int lineHeight = QFontMetrics(font).lineSpacing();
  int identifier = 0, y = 27;
  for (int i = 0; i < k; ++i) {
    const PlotLegendEntry& entry = entries[static_cast<size_t>(i)];
    PlotAnnotation a;
    a.text = concUnits ? QString("conc units") : entry.wavelengthText + " nm";
    a.font = &font;
    a.textColour = texts[entry.colourIndex % 10];
    a.backColour = backgrounds[entry.colourIndex % 10];
    a.alignment = 0x31;
    a.x = -5;
    a.y = y;
    a.identifier = ++identifier;
    plot.AnnotationReplace(a);
    y += lineHeight;
  }
  if (!noEntries && n > kShown) {
    PlotAnnotation a;
    a.text = "etc. ";
    a.font = &font;
    a.textColour = 0;
    a.backColour = 0xFFFF;
    a.alignment = 0x31;
    a.x = -5;
    a.y = y;
    a.identifier = ++identifier;
    plot.AnnotationReplace(a);
  }
  for (int id = identifier + 1; id <= CPlotWindow::kMaxAnnotations; ++id) plot.AnnotationRemove(id);
  plot.update();
}

}  // namespace brunvel
