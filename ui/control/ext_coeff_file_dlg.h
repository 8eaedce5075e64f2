// "Select file containing extinction coefficients for this cell": the files
// of a data set's species (one a species) and, beside it, the wavelengths of
// the data set to fit or simulate; in noise mode the one noise-spectrum file
// of a simulation.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "files/cell_scan_data.h"
#include "files/control/control_sub_records.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brunvel {

class AppProfile;
class CWavelengthPlotSelectDlg;

inline constexpr int kExtCoeffFileRows = 10;

// Said when OK is clicked on a simulation's files before any wavelength is chosen.
inline constexpr const char* kChooseSimulatedWavelengths =
    "Choose the wavelengths to simulate first: click them on the grid of the window \"Select wavelengths to be "
    "simulated\" beside this one (\"Select all\" takes every one), then click OK.";

class ExtinctionCoeffFileDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers; species row i is its first + i.
  enum ControlId : int {
    kTitle = 3197,
    kSpeciesLabelFirst = 5540,
    kFileEditFirst = 3131,
    kBrowseButtonFirst = 1130,
    kMarkFirst = 6092,
    kSamePreviousCheck = 5566,
    kHint = 6091,
    kFormatNote = 6120,  // what an extinction-coefficient file holds
  };

  explicit ExtinctionCoeffFileDlg(QWidget* parent = nullptr);
  ~ExtinctionCoeffFileDlg() override;

  // Filled by the caller before Exec.
  bool noiseMode = false;
  int cell = -1;
  int rowCount = 0;  // 1 to 10 species
  std::vector<std::string> speciesNames;
  // The path texts edited in place: the data set's files, or the noise file.
  std::vector<std::string*> paths;
  // The previous data set's files; empty for the first data set.
  std::vector<std::string> previousPaths;
  // Species whose coefficient the model calculates from other spectra.
  std::vector<bool> derived;
  CellScanData2* run = nullptr;
  ControlBitSet* wavelengths = nullptr;  // the data set's wavelengths to fit
  bool simulation = false;
  std::string baseFolder;                 // relative names are read from here
  AppProfile* profile = nullptr;          // the "FitParams" folder memory
  QWidget* screen = nullptr;              // the panel is placed beside it (this dialog when none)
  CWavelengthPlotSelectDlg* wavelengthPanel = nullptr;

  // Shows the files, checks them, runs the dialog. Cancel puts back the
  // paths the checks rewrote.
  int Exec();
  // Every row usable; the rows' paths rewritten as checked.
  bool FilesCheck();
  bool FilesCheckShow();
  const std::vector<int>& RowStatus() const { return rowStatus_; }

  void accept() override;

 private:
  void OnInitDialog();
  void OnBrowse(int row);
  void OnSameAsPreviousClicked();
  void OnTyped(int row);
  void WavelengthPanelShow();
  // The paths as the checks last rewrote them.
  std::vector<std::string> PathTexts() const;

  std::array<QLineEdit*, kExtCoeffFileRows> edits_{};
  std::array<QLabel*, kExtCoeffFileRows> labels_{};
  std::array<QPushButton*, kExtCoeffFileRows> browse_{};
  std::array<QLabel*, kExtCoeffFileRows> marks_{};
  QLabel* title_ = nullptr;
  QCheckBox* samePrevious_ = nullptr;
  QLabel* hint_ = nullptr;
  QLabel* formatNote_ = nullptr;
  std::vector<int> rowStatus_;
  std::vector<std::string> opening_;  // the paths as they were given
};

// The wavelengths of the files: a simulated run takes every whole nanometre
// they cover; a fit only reads them (a file it cannot read is reported).
void ExtCoeffSimWavelengthsSet(const std::vector<std::string>& paths, bool simulation, CellScanData2* run);

// A file-open dialog through the prompt service; 1 and the chosen path on OK.
int OpenFileDialogRun(const std::string& title, const std::string& folder, const std::string& extension,
                      const std::string& pattern, const std::string& filter, std::string& path);

}  // namespace brunvel
