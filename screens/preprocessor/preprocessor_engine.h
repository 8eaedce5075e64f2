// The preprocessor without its window: it holds the scan-file set or cell
// data file being worked on and its run, reads and stores them, asks its
// questions through the core's prompt table and keeps its profile keys. The
// screen drives it through a small view; with no view it is the preprocessor
// that simulations store their runs through.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <map>
#include <vector>

#include "files/cell_data_file_reader.h"
#include "files/cell_scan_data.h"
#include "files/centrifuge_scan_file.h"
#include "files/file_info.h"
#include "files/file_job_settings.h"
#include "screens/preprocessor/deconvolution_inputs.h"
#include "screens/preprocessor/fringe_matching.h"
#include "screens/preprocessor/placement_store.h"
#include "screens/preprocessor/plot_limits.h"
#include "screens/preprocessor/preprocessor_texts.h"
#include "screens/preprocessor/run_id_sets.h"

namespace brunvel {

class AppProfile;
class PreferenceSet;

// The preferences the preprocessor reads, copied when it starts.
struct PreprocessorSettings {
  int32_t speedTolerance = 0;            // rpm
  double sameWavelengthTolerance = 4.0;  // nm; below 0 no wavelength choice
  int32_t plotInitMax = 30;              // scans first plotted per stage
  bool compressRunFiles = false;
  bool noWarnAbrFormatChange = false;
  int32_t nameAbrChoice = 0;  // prefix of a new name: 0 run date, 1 RunID or description, 2 none
  bool experimentInfoNewFiles = false;  // a new cell data file asks for its experiment information
  bool experimentInfoOldFiles = false;  // offer to add experiment information a run lacks
  CellDataJobSettings job;  // default cell information, write settings, experiment database
};

PreprocessorSettings PreprocessorSettingsFromPreferences(const PreferenceSet& preferences,
                                                         const ExperimentDatabase& database);

// What the user chose for a cell data file name.
struct CellFileNameChoice {
  std::string directory;
  std::string fileName;  // with its extension
  std::string suffix;
  bool compress = false;
};

// What the engine asks of its screen. The engine never needs one.
class PreprocessorView : public ScanFileScreen {
 public:
  // Takes the controls' values (the description, the plot's axis styles) into the engine.
  virtual void ValuesTake() = 0;
  // The sound of a refused choice ("SystemQuestion").
  virtual void QuestionSound() = 0;
  virtual void ProgressShow(const std::string& caption, int range) = 0;
  virtual void ProgressStep() = 0;
  virtual void ProgressHide() = 0;
  // Offers the wavelengths of a set read (nm, with their scan counts and the
  // count of scans at further wavelengths); the index chosen 0-3, 4 for all
  // scans in one run, nullopt for Cancel.
  virtual std::optional<int> WavelengthChoose(const std::vector<float>& wavelengths, const std::vector<int>& counts,
                                              int others) = 0;
  // The name of a new cell data file; nullopt for Cancel.
  virtual std::optional<CellFileNameChoice> CellFileNameAsk(const std::string& prefix, const std::string& suffix,
                                                            const std::string& directory, bool compress) = 0;
  // Edits the experiment information of a run; true on OK.
  virtual bool ExperimentConditionsEdit(ExperimentInfo& info) = 0;
  // The run or its plot ranges changed: show them again.
  virtual void RunShow() = 0;
  // The run is about to be freed: whatever still shows it lets go of it.
  virtual void RunRelease(const CellScanData2* /*run*/) {}
};

// StartingDataFolder from the preprocessor's profile keys: the folder of the
// data the preprocessor worked on last, which other screens that list cell
// data files (Quorbin) open on too.
std::string PreprocessorStartingFolder(AppProfile& profile, const std::string& dataDir);

// A read of a cell data file handed to a worker and back.
struct CellDataReadRequest {
  std::string path;
  int slot = 0;
  std::unique_ptr<CellScanData2> run;  // the slot's old run in, the run read out
  uint32_t changes = 0;                // kinds the loader adds (converted, repaired)
  uint32_t tagBits = 0;                // the loader's returned value
  int result = 0;
  CFileInfo previousSet;  // the engine's set again when the read fails
  CellDataReadProgress progress;
  ExperimentDatabase database;  // the worker's copy
};

class PreprocessorEngine {
 public:
  explicit PreprocessorEngine(PreprocessorSettings settings, AppProfile* profile = nullptr,
                              PreprocessorView* view = nullptr);
  ~PreprocessorEngine();
  PreprocessorEngine(const PreprocessorEngine&) = delete;
  PreprocessorEngine& operator=(const PreprocessorEngine&) = delete;

  // Reads the profile section "Preprocessor" into the folder fields.
  void ProfileRead();
  // The experiment whose folder the lists show; kept in the profile.
  void ExperimentChoose(const std::string& name, const std::string& folder);

  // Before new data: asks about unsaved work when ask is set and gives the
  // set chosen (chosen null or itemText "(no files found)": the empty set).
  // nullopt when the user cancelled at the question: nothing changes then.
  std::optional<CFileInfo> NewDataPrepare(const CFileInfo* chosen, const std::string& itemText, bool ask);

  // For a scan of fewer than 20 points: asks whether to mark it unusable; on
  // Yes the scan becomes bad and leaves the selections. True when marked.
  bool EmptyScanAsk(int scanIndex, const ScanRecord& scan, CellInfo& info, std::vector<bool>* selected);

  // The user chose a scan-file set (combo index comboIndex): reads it into the
  // current slot. 0 read; -1 nothing read (empty choice or cancelled); else the
  // read's code. A failed read leaves the previous run and set.
  int CentDataSelect(const CFileInfo* chosen, const std::string& itemText, int comboIndex);
  // Reads set (files, when listed, else its scan range) into run. 0 or a code.
  int CentDataRead(CellScanData2& run, int speedIndex, CFileInfo& set, const std::vector<ScanFileEntry>& files);

  // Sedimentation velocity or equilibrium (a change when the run was of the
  // other type). An equilibrium run starts with no blanks and all its data
  // scans; false when it holds too many scans: then nothing changes, the
  // choice made before (or none) included.
  bool RunTypeSet(bool equilibrium);

  // The user chose a cell data file: reads it on this thread. 0 read; -1
  // nothing read; else the loader's code (told to the user).
  int CellDataRead(const CFileInfo* chosen, const std::string& itemText);
  // The three steps of a read that a screen runs across a worker: begin on the
  // interface thread (nullptr: nothing to read), run anywhere, complete on the
  // interface thread.
  std::unique_ptr<CellDataReadRequest> CellDataReadBegin(const CFileInfo* chosen, const std::string& itemText);
  static void CellDataReadRun(CellDataReadRequest& request);
  int CellDataReadComplete(std::unique_ptr<CellDataReadRequest> request);

  // The change check and store question; true when the caller may go on.
  bool ChangesStoreAsk(const std::string& reason);
  // Stores the current run (path empty: the name is asked or made). True when written.
  bool RunFileStore(std::string& path, bool keepDeconvolution, bool compress);
  // Stores run, which the engine does not hold (a simulated run), as path.
  bool RunFileStore(CellScanData2& run, std::string& path, bool compress);
  // The target path of a store; false when the user cancelled.
  bool RunFileNameMake(std::string& path, bool keepDeconvolution, bool& compress);

  // The prefix a new cell data file name starts with, by nameAbrChoice.
  std::string NamePrefix() const;
  // The suffix a new name is offered with: the last one given, naming the
  // wavelength shown when one wavelength of several was chosen.
  std::string NameSuffixInitial() const;

  // The shown speed stage moves one up (direction > 0) or down; false when
  // there is no such stage. The plot ranges follow the new stage.
  bool SpeedStageStep(int direction);
  // The last or the first stage in one step.
  bool SpeedStageHighest();
  bool SpeedStageLowest();
  int SpeedStageCount() const;

  // "Scale": the plot ranges from the data again, a plot scaling change.
  void Rescale();
  // "Plot": the limits typed become the plot ranges; a difference beyond
  // rounding counts as a change of the plot's scale.
  void LimitsApply();
  // "Skip": the run's per-scan adjustments and every stage's jitter mark go.
  void JitterSkip();
  // Intensities become absorbances (-log10), and every signal changes sign.
  void SignalFlip();
  // Edits the current run's experiment information; true on OK.
  bool ExperimentInfoEdit();
  // The experiment database as the experiment-information dialog left it. A
  // first edit on a fresh profile makes it, and a run's entries name its
  // fields: the stored cell information takes its solvent through them.
  void ExperimentDatabaseTake(const ExperimentDatabase& database) { settings_.job.experimentDatabase = database; }

  // The ranges of the current run's selected scans and plotted wavelengths.
  PlotRanges PlotRangesCompute() const;
  // Marks up to plotInitMax plotted scans of each stage of info, spread evenly
  // and passing over bad scans; plotStart spreads them up to the stage's end.
  void PlotScanBitsInit(CellInfo& info, bool plotStart) const;

  // Corrections of the current run (preprocessor_corrections.cpp); each
  // records its change kind.
  // The end of a placement drag at the current stage (press: the radius
  // where the drag began); true when the range ends were exchanged.
  bool PlacementDragStore(PlacementKind kind, float press, float release);
  // A placement typed into its box (empty: not chosen). A text that is no
  // radius within the scans is refused with a message naming the box and
  // stores nothing: false. A radius on the wrong side of its partner (the
  // meniscus of the base, a range end of the other end) is stored and the
  // partner cleared.
  bool PlacementTypedStore(PlacementBox box, const std::string& text);
  // The jitter adjustment of the current stage at its jitter radius.
  bool JitterAdjustApply();
  // Removes the integral fringe jumps of the current stage and the ones
  // below, or, while a removal is in effect, puts back the fringe counts the
  // run had before it (those of the file it was read from, or 0).
  bool FringeSubtractToggle();
  // Deletes or restores one point of the run shown; true when now deleted.
  bool PointToggle(int scan, int column, int point);
  // Sample (slot 0) and reference (slot 1) become one absorbance run in
  // slot 0; false, after telling why, when they do not match.
  bool SampleReferenceSubtract();
  // The next set read becomes the reference (slot 1), or back to the sample.
  void ReferenceReadingSet(bool on);
  // Shows slot 0 or 1 (a slot without a run is not shown).
  bool SlotShow(int slot);
  int ShownSlot() const { return currentSlot_; }
  CellScanData2* SlotRun(int slot) { return runs_[slot & 1].get(); }
  // Blank reading of an equilibrium run: the next set or cell data file read
  // goes to slot 1 and is attached as a blank set, after which the data run
  // and its source are shown again. False (after telling why for a run with
  // three blank sets) when no blank can be added.
  bool BlankReadingStart();
  // Leaves blank reading without a blank: the data run and its source again.
  void BlankReadingCancel();
  bool BlankReading() const { return blankSource_.has_value(); }
  // "Remove all": the blank scans and sets go; the run stays an equilibrium run.
  bool BlanksRemove();

  CellScanData2* CurrentRun() { return runs_[currentSlot_].get(); }
  const CellScanData2* CurrentRun() const { return runs_[currentSlot_].get(); }
  // Takes a run into the current slot (a run built elsewhere, e.g. simulated).
  void RunInstall(std::unique_ptr<CellScanData2> run);

  const PreprocessorSettings& Settings() const { return settings_; }

  // The deconvolution panel the store compares and copies; none by default.
  void DeconvolutionPanelSet(const DeconvolutionPanel* panel) { deconvolutionPanel_ = panel; }

  CFileInfo currentSet;
  CellInfo templateCellInfo;
  std::string description;
  std::string nameSuffix;  // the suffix last given to a new name
  std::optional<std::time_t> runTime;
  PlotRanges plotRanges;
  PlotRanges editedLimits;  // the plot limits as the user typed them
  // The axis styles of the plot on the screen (0 none, 1 ticks, 2 grid
  // lines), x then y, which a stored run keeps; none without a screen, when
  // the run keeps its own.
  std::optional<std::pair<int32_t, int32_t>> plotAxisStyles;
  uint32_t changes = 0;
  bool runTypeChosen = false;
  bool simulated = false;  // store the run's simulation information
  int speedIndex = 0;
  int jitterPoints = 10;  // points averaged by the jitter adjustment
  bool fringesAdjusted = false;  // an integral-fringe removal is in effect
  bool referenceReading = false;  // the next set read is the reference
  bool testRead = false;  // the next cell data file read goes to slot 1, for the developer's comparison
  int offeredWavelengths = 0;  // distinct wavelengths of the last set read
  float shownWavelength = 0.0f;  // nm: the one chosen of them
  uint32_t loadedTagBits = 0;
  int loadedFormatVersion = 19;

  // Profile-backed fields.
  std::string experimentFolder;
  std::string experimentName;
  std::string lastCellData;
  int lastCentrifuge = -1;
  std::string cellDataBrowseDir;
  std::string centDataBrowseDir;

 private:
  int ScanFilesRead(CellScanData2& run, CFileInfo& set, const std::vector<ScanFileEntry>& files);
  int ReferencePair(CellScanData2& run, const CFileInfo& set, const std::vector<ScanFileEntry>& files);
  void ExperimentInfoAfterName(CellScanData2& run);
  // An equilibrium run stored from the screen: every speed has its meniscus
  // and cell base, or the user is told which lack them, the first of those
  // speeds is shown for placing them, and false.
  bool SpeedsPlacedCheck(const CellScanData2& run);
  void SpeedQuestion(CellScanData2& run);
  void WavelengthChoice(CellScanData2& run, CFileInfo& set, const CFileInfo& kept);
  void ProfileWrite();
  bool RunWrite(CellScanData2& run, const std::string& path, bool compress);
  // After a set was read into the current slot: a blank is attached, a
  // reference is shown beside its sample.
  void SlotReadFinish();
  // The one way a slot's run is replaced or freed: the screen lets go of the old run first.
  void SlotRunSet(int slot, std::unique_ptr<CellScanData2> run);

  // What blank reading keeps of the data run's source.
  struct DataSource {
    CFileInfo set;
    uint32_t changes = 0;
    bool runTypeChosen = false;
    int speedIndex = 0;
    std::string description;
    PlotRanges plotRanges, editedLimits;
    std::optional<std::time_t> runTime;
  };
  std::optional<DataSource> blankSource_;
  std::optional<DataSource> referenceSource_;  // the sample's, while its reference is read
  DataSource SourceSave() const;
  void SourceRestore(const DataSource& saved);

  PreprocessorSettings settings_;
  AppProfile* profile_;
  PreprocessorView* view_;
  const DeconvolutionPanel* deconvolutionPanel_ = nullptr;
  std::unique_ptr<CellScanData2> runs_[2];
  int currentSlot_ = 0;
  FringeCounts fringesBeforeMatch_;  // what the undo of the removal in effect puts back
  float meanSpeed_ = 0.0f;  // of the last set read
};

}  // namespace brunvel
