// The control screen's simulation page: the settings of a synthetic run
// (optics, geometry, loading concentrations, run type, scan times, noise,
// multi-wavelength output, signal limits and output file). The screen fills
// and reads its texts; the page itself reacts to the run type, the scan
// times, the component scroll bar, the multi-wavelength switch and the
// schedule, and colours and explains its fields.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QScrollBar;

namespace brunvel {

class ControlScreenModel;

class CFitSimulateDialog : public QWidget {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers.
  enum ControlId : int {
    kOpticsGroup = 1406,
    kInterferenceRadio = 1397,
    kAbsorbanceRadio = 1399,
    kDescriptionEdit = 2948,
    kMeniscusEdit = 1088,
    kSpeedEdit = 1405,
    kBaseEdit = 1140,
    kComponentScrollBar = 3096,
    kRunTypeGroup = 6685,
    kVelocityRadio = 3126,
    kEquilibriumRadio = 3127,
    kScansGroup = 6686,
    kTotalScansEdit = 1393,
    kTotalScansNote = 6687,  // says when the page itself changed the total scans
    kFirstScanEdit = 1408,
    kScanIntervalEdit = 1396,
    kNoiseEdit = 2930,
    kTimeEstimateGroup = 3415,
    kBottomSecondsEdit = 1398,
    kBottomTimeEdit = 1402,
    kEquilibriumSecondsEdit = 1401,
    kEquilibriumTimeEdit = 1407,
    kMultiWavelengthGroup = 6684,
    kMultiWavelengthCheck = 5568,
    kExtCoeffsButton = 4415,
    kNoiseSpectrumButton = 5567,
    kMwlScheduleButton = 6682,
    kScanFormatCombo = 5662,
    kScanFormatLabel = 5663,
    kOutputGridPointsEdit = 5523,
    kRadiusNoiseEdit = 5524,
    kSignalFromEdit = 6112,
    kSignalToEdit = 6113,
    kOutputFileEdit = 6078,
    kCompressCheck = 6077,
    kExperimentInfoButton = 3306,
    kSyntheticBoundaryButton = 5643,
  };

  explicit CFitSimulateDialog(QWidget* parent);
  // The control data the page works on; set once by the screen that owns it.
  // The compress flag starts at the preference.
  void Attach(ControlScreenModel& model);

  QScrollBar* ComponentBar() const { return componentBar_; }
  // The optics radio pair "Interference" / "Absorbance": 0, 1, or -1 none.
  int Optics() const;
  void OpticsSet(int optics);
  char RunType() const;
  // Checks the run type's button and fixes or frees the scan fields for it.
  void RunTypeSet(char type);
  // The estimate of the slowest species' time to the base (s), -1 none.
  double timeEstimate = -1.0;
  double previousTimeEstimate = -1.0;
  // The screen's extinction-coefficient dialog for the first data set, or in
  // noise mode its noise-spectrum file: 1 on OK. Set by the screen.
  std::function<int(bool noise)> extCoeffFilesEdit;

  // "Total scans" from the run time, the first scan and the interval, when both are known.
  void ScansUpdate();
  // Takes away the note on a count the page changed: the page now shows a count of the record's.
  void ScansNoteClear();
  // The loading concentrations of components first..first+3 of data set 1 into the four edits.
  void CopyCompVariablesToScreen(int first);
  // The fields' colours from the loading-concentration flags of data set 1.
  void Recolour();

  // The noise box as the record has it: "FILE", disabled, while a
  // noise-spectrum file gives the noise (valueText kept for when it goes),
  // else valueText.
  void NoiseBoxShow(const std::string& valueText);

 Q_SIGNALS:
  // The screen refreshes the time estimate from the page's texts.
  void timeEstimateWanted();
  // A run type was chosen: the screen simulates and lays itself out again.
  void runTypeChosen(bool previousFitType);
  // The shown components changed: the screen relabels the column headers.
  void loadConcHeadersWanted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
 private:
  void OnRunType(char type);
  void OnScanTimeChange();
  void OnGeometryChange();
  void OnHScroll(int action);
  void OnMultiWavelength(bool checked);
  void OnMwlSchedule();
  // "Extinction coeffs + wavelengths": the species' spectra and the simulated
  // wavelengths, once a multi-wavelength format is chosen.
  void OnExtCoeffs();
  // "Noise vs wavelength": with a noise-spectrum file the noise box shows
  // "FILE" and is disabled; without one it gets its typed text back.
  void OnNoiseSpectrum();
  // "Experiment information...": the simulated solution's pH, temperature,
  // viscosity ratio, density, compressibility and partial specific volume in
  // the experiment conditions dialog.
  void OnExperimentInfo();
  // The output file's browse button: a save dialog proposing the typed path.
  void OnOutputBrowse();
  // Shift + left click on a loading concentration: its limits dialog.
  void LimitsEdit(int column);
  // A click on a header button at (x, y) in its own coordinates.
  void OnLoadConcHeader(int column, int x, int y);
  std::string TipText(int id) const;

  ControlScreenModel* model_ = nullptr;
  QScrollBar* componentBar_ = nullptr;
  std::string scansBeforeChange_;  // the total scans shown before the page changed them
  std::string savedNoiseText_;
};

}  // namespace brunvel
