// Enter pressed in a box the user cannot type in is taken by nothing. Such a
// box only shows what the program wrote there (a read-only text box, a cell of
// a grid that only displays); without this the key would pass on to the
// window's default button, which stores files or starts a fit the user never
// asked for. Enter on the window at large, on its buttons and in the boxes
// that take typing keeps its meaning.
#pragma once

class QWidget;

namespace brunvel {

// True when the widget only shows text, so that Enter there has nothing to act on.
bool ShowsTextOnly(const QWidget& widget);

// Takes every Enter (either key) pressed in a widget ShowsTextOnly names.
// Installed once on the interface thread, after the application object exists.
void EnterOnDisplayBoxInstall();

}  // namespace brunvel
