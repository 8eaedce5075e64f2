// The display facts of the preference set, read from the screens the window
// system reports: the virtual screen, the primary screen's size, dots per inch
// and interface scale, its display settings and one record per monitor.
#pragma once

namespace brunvel {

struct PreferenceValues;

// Fills virtualScreen, screenSize, dpiX, dpiY, displayScale, monitorCount,
// primaryMonitorInfo, displayMode and monitors. Needs the application object;
// without any screen it leaves the facts at zero. The EDID list is not touched.
void DisplayFactsRead(PreferenceValues& values);

}  // namespace brunvel
