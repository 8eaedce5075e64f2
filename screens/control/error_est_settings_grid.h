// The developers' read-only overview of the F-statistics settings of every
// fit parameter of the control screen, as a table for the grid dialog.
#pragma once

#include "files/control/control_file_record.h"
#include "models/model_param_table.h"
#include "screens/developer/grid_table_model.h"

namespace brunvel {

// The initial increments as the error-estimation page currently shows them.
struct FStatGridIncrements {
  double M = 0.0, s = 0.0, D = 0.0, densIncr = 0.0, extCoeff = 0.0, cLoad = 0.0, yOff = 0.0, Ks = 0.0, BM1 = 0.0,
         Ks2 = 0.0, CM1 = 0.0;
};

// The counts of the model in use.
struct FStatGridModel {
  int reactions = 0;
  int species = 0;
  int components = 0;
  const ModelParamTable* table = nullptr;  // the current parameter table
};

// Rows: Keq of each reaction, each parameter row × species (the extinction
// coefficient × species × data set), the loading concentrations by data set
// and component, and for equilibrium data the y offsets. Columns: Parameter,
// Fit, LimitLo, LimitHi, FStats, ConfLev, F formula, F value, MaxTry, ErrConf,
// InitIncr; the limits are left empty.
GridTable ErrorEstSettingsGridTable(const ControlFileRecord& record, const FStatGridModel& model,
                                    const FStatGridIncrements& increments);

}  // namespace brunvel
