// Texts between the program's byte strings and the windows' Qt texts.
#pragma once

#include <QString>
#include <string>

#include "util/value_text_formats.h"

namespace brunvel {

// A byte text as the files hold it (single-byte codes, shown as Latin-1).
inline QString Latin1Text(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A number as the parameter dialogs show it: at most six significant digits.
inline QString CompactNumberText(double x) { return QString::fromStdString(DoubleTextCompact6(x)); }

}  // namespace brunvel
