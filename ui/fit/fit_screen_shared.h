// What the fit screen's source files share: conversions between the core's
// rectangles and colours and Qt's, the STOP tip and the refresh-wanted word.
#pragma once

#include <QColor>
#include <QRect>

#include <cstdint>

#include "screens/shell/main_menu_model.h"
#include "ui/controls/colour_ref.h"

namespace brunvel::fit_screen {

inline constexpr const char* kStopTip =
    "Left-click to stop fitting\r\nRight-click to print the screen\r\nShift-right-click to save an image of the screen in a file";

inline QRect ToQRect(const PixelRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
// Colours 0x00BBGGRR, as the core and the preferences hold them.
inline QColor FromColorRef(int32_t c) { return QColorOf(static_cast<COLORREF>(c)); }
inline int32_t ToColorRef(const QColor& c) { return static_cast<int32_t>(ColorRefOf(c)); }

// The timer sets the refresh-wanted word to -1, every paint to 0.
void RefreshWantedSet(int32_t value);

}  // namespace brunvel::fit_screen
