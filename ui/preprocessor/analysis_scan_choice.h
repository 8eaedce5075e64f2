// The scan choice an analysis screen (dc/dt, the fitting control screen)
// offers for a loaded run: the dialog the preference gives, with the note
// that bad-scan marks stay in the loaded run.
#pragma once

#include <QString>

class QWidget;

namespace brunvel {

struct ScanSelection;

// Runs the check-box or grid dialog over `selection`, or says the run has too
// many scans for check boxes; returns the dialog's result (Rejected when no
// dialog was shown).
int AnalysisScanChoice(QWidget* parent, ScanSelection& selection, const QString& caption);

}  // namespace brunvel
