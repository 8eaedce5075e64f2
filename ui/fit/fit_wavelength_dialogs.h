// The fit screen's wavelength dialogs: one per multi-wavelength run, made on
// demand, each over a run object that carries only the run's wavelengths,
// and the choice of the one wavelength each run's pane shows. The runs'
// wavelength tables are read from the plots the screen took last, never from
// the core's records, which a running job rewrites.
#pragma once

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

#include "screens/fit/fit_plot_snapshot.h"
#include "screens/fit/fit_wavelength_choice.h"
#include "ui/controls/wavelength_plot_select_dlg.h"

class QWidget;

namespace brunvel {

class CellScanData2;

class FitWavelengthDialogs {
 public:
  // The plots the screen took last.
  using PlotsTaken = std::function<std::shared_ptr<const FitPlotSnapshot>()>;
  // Dialogs are owned by `parent` and tell `host` of every change (33050).
  FitWavelengthDialogs(QWidget& parent, QWidget& host, PlotsTaken plots);
  ~FitWavelengthDialogs();

  // WavelengthDialogCreate: makes run r's dialog (0-based) on the run's
  // wavelength table; false, and no dialog, for a run without wavelengths.
  bool Create(int run);
  // Run r's dialog, or none.
  CWavelengthPlotSelectDlg* Dialog(int run) const;
  // Shows run r's dialog (made first when missing); false when the run has none.
  bool Show(int run);
  // PaneWavelengthSet: run r plots column `index`; for a run other than the
  // selected run its column is the one holding `wavelength` (0.1 nm), and
  // false when it has none. The core recomputes the run's residuals meanwhile.
  bool Set(int run, int selectedRun, int index, int32_t wavelength);
  // A single-wavelength selection from the selected run's dialog (33050).
  void Selection(long long wParam, long long lParam, int selectedRun);
  // All dialogs deleted (the fit screen closes).
  void DeleteAll();

 private:
  struct Entry {
    std::unique_ptr<CellScanData2> run;
    QPointer<CWavelengthPlotSelectDlg> dialog;
  };
  void AllRunsMark(int selectedRun, bool on);
  void Redraw(int run);

  QWidget& parent_;
  QWidget& host_;
  PlotsTaken plots_;
  std::array<Entry, kMaxRuns> entries_;
};

}  // namespace brunvel
