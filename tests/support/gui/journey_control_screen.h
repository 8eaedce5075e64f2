// What journeys type on the fitting control screen before a calculation: a
// model chosen from the Model list, the units of the loading concentrations
// switched, and the dimerisation calculations the calculator journeys run;
// and the screen's question before unsaved changes go.
#pragma once

#include <functional>

class QWidget;

namespace brunvel {
class CFitParamsDlg;
}

namespace brunvel::testing {

// How the screen's question about unsaved changes begins; the comparison's
// status follows.
inline constexpr const char* kControlFileChangesQuestion = "Do you want to save the changes to the control file";

// The control screen opened by `key` typed on the main window through the
// window system; `journey` runs on it once the window manager shows it, then
// the screen is left. True when the screen was shown and the journey ran on
// it (a failed assertion inside the journey fails the test by itself).
bool ControlScreenJourney(QWidget& menu, const char* key, const std::function<void(CFitParamsDlg&)>& journey);

// The model of that name chosen in the Model list, and the screen settled.
void ModelChoose(CFitParamsDlg& screen, const char* name);

// The units square at the lower right of the analysis page's loading
// heading clicked, when the heading does not already end in units
// ("mol/L" or "g/L"); fails the test when it then does not.
void LoadingUnitsSet(CFitParamsDlg& screen, const char* units);

// The model "Dimer" (2A = B) chosen for an equilibrium calculation: K 1e5
// per molar, and a loading of A of 1e-5 mol/L in row 1.
void DimerEquilibriumCalculationType(CFitParamsDlg& screen);

// The model "Dimer" chosen for a kinetic course from pure monomer: K 1e5
// per molar, kf 1000, and a concentration of A of 1e-5.
void DimerKineticCalculationType(CFitParamsDlg& screen);

}  // namespace brunvel::testing
