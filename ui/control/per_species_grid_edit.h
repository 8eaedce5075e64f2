// The grid dialog runs of the control data's per-species tables: extinction
// coefficients by data set, the non-ideality cross-coefficient matrices, and
// the developers' F-statistics settings overview.
#pragma once

#include <string>

#include <QString>

#include "files/control/control_file_record.h"
#include "screens/control/error_est_settings_grid.h"

class QWidget;

namespace brunvel {

class ControlScreenModel;
struct ErrorEstPageData;

inline constexpr int kGridResultOk = 1;
inline constexpr int kGridResultCancel = 2;

// Extinction coefficients of `species` species by data set; OK stores them. 1 OK, 2 Cancel.
int ExtCoeffGridRun(ControlFileRecord& record, int species, QWidget* parent);

// The cross-coefficient matrix of addendum entry 0 (Ks) or 1 (BM1), created
// as zeros when the entry is empty (and kept on Cancel); OK stores it; the
// addendum count follows in every case. 1 OK, 2 Cancel.
int CrossMatrixGridRun(ControlFileRecord& record, int entry, const std::string& parameterText, const QString& title,
                       int species, QWidget* parent);

// The F-statistics settings of every fit parameter, shown read-only and discarded.
void ErrorEstSettingsGridFill(const ControlScreenModel& screen, const FStatGridIncrements& increments,
                              QWidget* parent);
// The increments the error-estimation page shows, by their labels.
FStatGridIncrements FStatGridIncrementsOf(const ErrorEstPageData& page);

}  // namespace brunvel
