// Qt's rectangles as the widget-free placement rules take them.
#pragma once

#include <QRect>

#include "util/pixel_rect.h"

namespace brunvel {

// The same pixels; QRect's right and bottom lie inside it, PixelRect's just outside.
inline PixelRect PixelRectOf(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace brunvel
