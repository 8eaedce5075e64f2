// The base of the two scan selection dialogs (grid and check boxes): the
// caller's fields, the shared scan model, the selection operations the
// assistant calls, and the assistant itself.
#pragma once

#include <QDialog>
#include <QString>

#include <span>

#include "screens/preprocessor/scan_select_model.h"
#include "screens/preprocessor/scan_selection.h"

namespace brunvel {

class CScanSelectAsst;

class ScanSelectClass : public QDialog {
  Q_OBJECT

 public:
  // Controls both selection windows carry, by identifier (their object names).
  enum ControlId : int {
    kCopyPlotListButton = 2945,  // "Copy from Preprocessor's list of scans chosen to plot"
  };

  explicit ScanSelectClass(QWidget* parent);
  ~ScanSelectClass() override;

  // Set by the caller before DoModal.
  ScanSelection* selection = nullptr;          // after ScanSelection::Init
  std::span<const uint32_t> plotListToCopy;    // the preprocessor's plotted-scan words, or empty
  QString caption;
  QString instructions;
  bool activeSetOnly = false;                  // only the active speed set is offered (the preprocessor)
  double scale = 1.0;                          // the display scale factor

  // Opens the dialog modally: QDialog::Accepted or QDialog::Rejected.
  virtual int DoModal() = 0;

  // The selection operations of the assistant; scanSet 0 is the data scans,
  // 1-3 the blank sets of an equilibrium run; first and last are scan indices.
  virtual void AllScansSelect(int scanSet) = 0;
  virtual void AllScansUnselect(int scanSet) = 0;
  virtual void ScanStrideSelect(int scanSet, int first, int step, int last) = 0;

  const ScanSelectModel& Model() const { return model_; }
  CScanSelectAsst* Assistant() const { return assistant_; }
  bool Initialised() const { return initialised_; }
  bool showCorrected = false;  // the assistant's "Show corr"

 protected:
  ScanSelectModel model_;
  CScanSelectAsst* assistant_ = nullptr;
  bool initialised_ = false;
};

}  // namespace brunvel
