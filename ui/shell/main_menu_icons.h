// The program's own pictures for the main menu's choices and its window icon,
// drawn at run time: a rounded tile in a colour of its own with a short mark.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace brunvel {

// The 64 x 64 picture of choice 0..10.
QPixmap MainChoiceIcon(int choice);

// The icon of the main window.
QIcon ProgramIcon();

}  // namespace brunvel
