// The fonts and solid brushes that the whole interface shares. They belong
// with the preference set's colours but need the GUI library, and unlike the
// set's values they are never copied: a backup of the preferences takes the
// colours, while the brushes and fonts stay here, made once.
#pragma once

#include <QBrush>
#include <QFont>

namespace brunvel {

struct PreferenceValues;

class SharedDrawing {
 public:
  static constexpr int kFonts = 5;
  static constexpr int kPanelColours = 6;
  static constexpr int kPaletteColours = 16;
  static constexpr int kPlotColours = 20;

  SharedDrawing() = default;
  SharedDrawing(const SharedDrawing&) = delete;
  SharedDrawing& operator=(const SharedDrawing&) = delete;

  // Made by the main window when it is created; used by many dialogs.
  QFont sharedFonts[kFonts];
  // One solid brush per colour of the set's colour tables.
  QBrush panelBrushes[kPanelColours];
  QBrush paletteBrushes[kPaletteColours];
  QBrush plotBrushes[kPlotColours];
  QBrush extraBrush;  // of the light red single colour

  // (Re)makes every brush from the colours of `values` (0x00BBGGRR words).
  void BrushesCreate(const PreferenceValues& values);
};

// The one instance, made on first use (after the application object exists).
SharedDrawing& TheSharedDrawing();

}  // namespace brunvel
