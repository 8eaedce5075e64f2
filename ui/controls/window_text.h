// Exchange of a text between a dialog control and a string.
#pragma once

#include <string>

class QWidget;

// saving: text receives the control's text, up to its first zero character;
// otherwise the control shows text. Line edits, labels, buttons, combo boxes
// and text editors exchange their text, any other widget its window title.
void WindowTextGet(bool saving, QWidget& control, std::string& text);

// The control's current text (as WindowTextGet saves it) into `text`; returns
// its length.
int WindowTextString(QWidget& window, std::string& text);
