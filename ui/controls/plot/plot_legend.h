// The wavelength legend of a plot: one coloured annotation per wavelength
// (at most five, then "etc."), replacing the entries of an earlier legend.
#pragma once

#include <QFont>
#include <QString>

#include <vector>

#include "ui/controls/colour_ref.h"

class CPlotWindow;

namespace brunvel {

struct PlotLegendEntry {
  int colourIndex = 0;  // wavelength index; picks entry index mod 10 of the colour tables
  QString wavelengthText;
};

// noEntries: write no entry (interference data); concUnits: every entry reads
// "conc units" instead of its wavelength. Entries get identifiers 1, 2, ...;
// stored annotations with higher identifiers are removed.
void PlotLegendWrite(CPlotWindow& plot, bool noEntries, bool concUnits, const std::vector<PlotLegendEntry>& entries,
                     const COLORREF backgrounds[10], const COLORREF texts[10], const QFont& font);

}  // namespace brunvel
