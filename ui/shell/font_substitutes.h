// The type faces the windows are designed in, mapped to faces a Linux desktop
// has: the serif faces to a serif, the dialog faces to a sans serif and the
// code face to a monospaced one.
#pragma once

namespace brunvel {

// Installs the substitutions for the whole program; before any window is made.
void FontSubstitutesInstall();

}  // namespace brunvel
