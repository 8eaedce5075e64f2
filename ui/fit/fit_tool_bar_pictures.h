// The pictures of the fit toolbar's buttons, drawn at the button's size.
#pragma once

#include <QIcon>
#include <QSize>

namespace brunvel {

// The picture of command id (the toolbar's command numbers); an empty tile
// for a command without a picture of its own.
QIcon FitToolPicture(int id, QSize size);

}  // namespace brunvel
