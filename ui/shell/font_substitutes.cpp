// Each face falls back through faces of similar metrics to the generic family.
#include "ui/shell/font_substitutes.h"

#include <QFont>
#include <QStringList>

namespace brunvel {

// Registers replacement lists with Qt, which apply when a requested face is not installed. Names
// are tried from left to right, so the close matches come first and the generic family last.
// Windows can then go on asking for the original face names.
void FontSubstitutesInstall() {
  const QStringList serif = {"Liberation Serif", "Tinos", "DejaVu Serif", "Noto Serif", "serif"};
  const QStringList sans = {"Liberation Sans", "Arimo", "DejaVu Sans", "Noto Sans", "sans-serif"};
  const QStringList mono = {"Liberation Mono", "Cousine", "DejaVu Sans Mono", "Noto Sans Mono", "monospace"};
  QFont::insertSubstitutions("Times New Roman", serif);
  for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Tahoma",
                           "Arial", "Segoe UI"})
    QFont::insertSubstitutions(face, sans);
  for (const char* face : {"Consolas", "Courier New"}) QFont::insertSubstitutions(face, mono);
}

}  // namespace brunvel
