// The tips of the dc/dt screen's controls (the plots' read-outs are in
// dcdt_plot_tips): a fixed text per control, some chosen by the screen's state.
#pragma once

#include <string>

namespace brunvel {

// What the state-dependent tips depend on.
struct DcdtTipState {
  bool doWide = false;            // WDA mode
  bool averagesShown = false;     // a range for averages was chosen
  bool fileChosen = false;        // a cell data file is chosen
  bool fileListEmpty = true;      // the cell data list holds no entry
  bool treeDisabled = false;      // the preference exptTreeDisable
  std::string fileDescription;    // the chosen file's tip: its time and the run's description
};

// The tip of control id, empty for a control without one (the plots among them).
std::string DcdtControlTip(int id, const DcdtTipState& state);

}  // namespace brunvel
