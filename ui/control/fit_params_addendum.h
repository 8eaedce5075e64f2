// "Addendum": the developers' way into the control data's two cross-coefficient
// matrices (Ks and BM1); picking one opens it in the grid dialog, and its edits
// go straight into the control data.
#pragma once

#include <QDialog>

#include "files/control/control_file_record.h"

class QRadioButton;

namespace brunvel {

class CFitParams_Addendum : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int { kKsMatrixRadio = 4812, kBm1MatrixRadio = 4814, kNote = 3309 };

  // species: the number of species of the model in use.
  CFitParams_Addendum(ControlFileRecord& record, int species, QWidget* parent = nullptr);

  // Edits entry 0 (Ks) or 1 (BM1); 1 OK, 2 Cancel (which also closes this dialog).
  int MatrixEdit(int entry, const char* name);
  int Entry() const { return entry_; }

 private:
  void OnKsMatrix() { MatrixEdit(0, "Ks"); }
  void OnBM1Matrix() { MatrixEdit(1, "BM1"); }

  ControlFileRecord& record_;
  int species_ = 0;
  int entry_ = 0;
};

// The developer-options dialog's "Addendum": runs the dialog over the record.
void AddendumEdit(ControlFileRecord& record, int species, QWidget* parent);

}  // namespace brunvel
