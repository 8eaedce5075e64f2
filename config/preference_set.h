// The global preference set: every preference of the current user, the
// preference users, the program's paths and the state the whole interface
// shares. The preference records point straight into its members.
#pragma once

#include <cstdint>
#include <mutex>
#include <regex>
#include <set>
#include <string>

#include <vector>

#include "config/debug_output_files.h"
#include "config/plot_options.h"
#include "config/preference_record.h"
#include "core/data/numerics/fraction.h"
#include "core/data/records/fit_screen_style.h"
#include "files/cell_info.h"
#include "files/control/control_sub_records.h"
#include "files/scan_range_validation.h"
#include "util/program_constants.h"
#include "util/system_information.h"

namespace brunvel {

struct PreferenceUser {
  std::string name;
  std::string path;      // full path of the user's preferences file
  bool sameDir = false;  // the file is "Preferences.txt" in the configuration folder
};

// One display monitor as found at start-up. Rectangles are left, top, right,
// bottom in the interface's pixels (right and bottom just outside).
struct MonitorRecord {
  static constexpr uint32_t kPrimary = 1;  // flags: the primary monitor
  int32_t monitorRect[4] = {0, 0, 0, 0};
  int32_t workRect[4] = {0, 0, 0, 0};  // without panels and docks
  uint32_t flags = 0;
  char deviceName[32] = {};
  float scale = 0.0f;  // this monitor's interface scale (1 at 96 dots per inch)
};

// The current display settings of the primary monitor.
struct DisplayModeRecord {
  int32_t width = 0;  // device pixels
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t refreshRate = 0;  // Hz, 0 when unknown
};

// A monitor's description from its EDID block, eight bytes as the General
// page lists them.
struct DisplayEdidRecord {
  char manufacturer[4] = {};  // three letters and a terminating zero
  uint8_t version = 0;
  uint8_t revision = 0;
  uint8_t widthCm = 0;  // largest image size
  uint8_t heightCm = 0;
};

// Everything of the set that copies by value. Members named like a preference
// hold exactly that preference; the others are filled by the code that owns them.
// The fit screen's display preferences are the style record's fields, so the
// style is the set itself, sliced.
struct PreferenceValues : FitScreenStyleRecord {
  static constexpr int kMaxUsers = 5;
  static constexpr int kDebugOutputFiles = 30;
  static constexpr int kWdaRadiiStorage = 600;
  static constexpr int kParamFmtSize = 10;
  static_assert(kParamFmtSize <= sizeof paramFmt);

  // Build identification and display facts (filled by the shell at start-up).
  int32_t buildIdentification[4] = {__GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__, __cplusplus / 100};
  bool buildKindFlag = false;
  int32_t virtualScreen[4] = {0, 0, 0, 0};  // origin x, origin y, width, height (pixels)
  int32_t screenSize[2] = {0, 0};
  int32_t dpiX = 0;
  int32_t dpiY = 0;
  float displayScale = 0.0f;
  int32_t monitorCount = 0;  // entries in monitors
  MonitorRecord primaryMonitorInfo;
  DisplayModeRecord displayMode;
  std::vector<MonitorRecord> monitors;
  std::vector<DisplayEdidRecord> monitorEdid;  // one per monitor description found
  int32_t mainWindowLayout[8] = {};

  // Window messages registered under "WM_XListCtrl_EditChanged" and
  // "WM_XLISTCTRL_CHECKBOX_CLICKED" (private message numbers, see
  // RegisteredMessageNumber).
  uint32_t listEditChangedMessage = 0;
  uint32_t listCheckboxClickedMessage = 0;
  int32_t startupProgress = 0;  // non-zero when the command line asked for start-up messages

  // Cell defaults and users.
  CellInfo defaultCellInfo;  // template cell information
  int32_t imageFormat = 0;
  int32_t preferenceUserCount = 0;  // users in use (1..5)
  int32_t preferenceUserIndex = 0;  // current user (0-based)
  PreferenceUser preferenceUsers[kMaxUsers];

  // Paths, owner and access.
  std::string dataDir;   // as the file holds it: relative to the configuration folder where possible
  std::string modelDir;  // likewise
  int32_t controlFileFlag = 0;
  // The system texts and the processor identification live once, in HostInfo,
  // filled at start-up; these are the names the preference pages know them by.
  // Text 0 is the operating system's version, 1 the architecture, 2 the platform.
  static const std::string& osDescription(int index);
  static const CpuIdInfo& cpuInformation() { return HostInfo.cpu; }
  std::string sessionStateText;
  int32_t sessionState[4] = {0, 0, 0, 0};
  std::string owner;
  bool developerMode = false;  // key equals the developer access code
  int32_t key = 0;
  bool configurationIncomplete = false;
  bool experimentDatabaseLoaded = false;
  int32_t databaseKey = 0;

  // The preferences file's own copies of the user list (written for information).
  int32_t nPreferenceUsers = 0;
  int32_t preferenceUserCurrent = 0;
  bool preferencesameDir = false;
  std::string userName;
  std::string preferenceFilePath;
  // The preferences file as this process last read or wrote it, and its path:
  // a file that no longer reads so was changed by another copy of the program.
  std::string preferenceFileKnownPath;
  std::string preferenceFileKnownText;

  int32_t ComprChoiceDcdt = 0;
  double ComprValueDcdt = 0.0;
  int32_t ComprChoiceWDA = 0;
  double ComprValueWDA = 0.0;
  int32_t ComprChoiceSE = 0;
  double ComprValueSE = 0.0;
  int32_t ComprChoiceSV = 0;
  double ComprValueSV = 0.0;

  // Update check.
  std::string updateTexts[2];
  int32_t updateValues[2] = {0, 0};

  // Interface colours (set by the shell's colour set-up); their solid brushes
  // and the shared fonts are in SharedDrawing (ui/framework/shared_drawing.h).
  int32_t panelColours[6] = {};   // entry 2 is the background of the General page's panels
  int32_t singleColours[4] = {};  // red, light red (the extra brush's colour), button face, pink
  int32_t paletteColours[16] = {};
  int32_t plotColours[20] = {};

  // Configuration paths (set by the start-up configuration and the shell).
  std::string programFilePath;
  std::string defPathMain;           // program directory
  std::string preferencesDirectory;  // folder of the first user's preferences file and the recent-file lists
  std::string defPathData;           // default user data directory (absolute)
  std::string helpFilePath;
  std::string actualPathData;  // user data directory in use
  std::string defPathModel;    // default model directory (absolute)
  std::string actPathModel;    // model directory in use
  std::string modelFileName;
  std::string shellText;
  int32_t sessionFileValue = 0;
  std::string sessionFileText;

  // Preprocessor.
  int32_t plotInitMax = 0;
  bool experimentInfoOldFiles = false;
  bool experimentInfoNewFiles = false;
  bool preprocessorInstructions = false;
  bool stepsInPreprocessor = false;
  bool showAttentionBoxes = false;
  double sameWavelengthTolerance = 0.0;
  int32_t speedTolerance = 0;
  float unsetScanTolerance = 0.0f;  // never set; read by the scan and cell-data code
  int32_t scanSelectChoice = 0;
  bool showScanSummary = false;
  bool showAppEqWindow = false;
  bool compressRunFiles = false;
  int32_t compressionRunFilesLevel = 0;
  int32_t nameAbrChoice = 0;
  int32_t rescaleAfterScanSelect = 0;
  bool noWarnAbrFormatChange = false;
  bool showAxisX = false;
  bool showAxisY = false;
  bool showNumberOfScans = false;
  int32_t showScaleX = 0;
  int32_t showScaleY = 0;
  int32_t preprocPlotPointSize = 0;
  int32_t dcdtScreenValues[4] = {15, 0xE0E0E0, 4, 0xA0C0FF};
  bool exptTreeDisable = false;
  int32_t recentControlFilesMax = 0;
  std::string scanFileExts = kScanFileExtsStart;

  // Control.
  double stdDevAbsorbanceScans = 0.0;
  double stdDevInterferenceScans = 0.0;
  double stdDevIntensityScans = 0.0;
  double stdDevFluorescenceScans = 0.0;
  double stdDevOtherScans = 0.0;
  int32_t fitMethod = 0;
  int32_t weightingChoice = 0;
  double weightingValue = 0.0;  // kept beside the weighting choice; 0.002 after an old file's upgrade
  double cellDataServiceValue = 0.0;
  bool weightUseError = false;
  double wtAbsorbanceScans = 0.0;  // old weights, read from files before version 5
  double wtInterferenceScans = 0.0;
  double wtIntensityScans = 0.0;
  double wtFluorescenceScans = 0.0;
  double wtOtherScans = 0.0;

  // Control screen.
  int32_t concUnitsControl = 0;
  float controlScreenSizeX = 0.0f;
  float controlScreenSizeY = 0.0f;
  int32_t loadConcInputType = 0;
  int32_t maxIterations = 0;
  int32_t controlScreenNSigDig = 0;
  bool controlFileCopy = false;
  bool showOnlyValidInLastList = false;
  bool missingModelLookup = false;
  int32_t controlPageInteger = 100;
  float controlPageFloat = 100.0f;
  bool numberKCOutputFiles = false;
  int32_t simulationAbrExists = 0;

  // Simulation defaults: the conditions a new simulated run starts with
  // (SimDefaultsInit at construction; the simDef* keys set their fields).
  SimulationSettings simDefaults;

  // Quorbin.
  int32_t QuorbinButtons12 = 0;
  int32_t QuorbinButtons3 = 0;
  bool QuorbinErrorBars = false;
  bool QuorbinLog = false;
  double QuorbinMin = 0.0;
  double QuorbinMax = 0.0;
  int32_t QuorbinFitDegree = 0;
  int32_t QuorbinNPoints = 0;
  double QuorbinRange = 0.0;

  // dc/dt and WDA.
  PlotOptionsBlock plotOptions;
  int32_t WDAradiiCount = 20;   // count of the old radii list; reading never changes it
  std::string WDARadiiCalc[3];  // element 1: bit text of the radii to calculate
  std::string WDARadiiPlot[3];  // element 1: bit text of the radii to plot

  // Approach to equilibrium.
  int32_t apprEqDScan0 = 0;
  int32_t apprEqDScan1 = 0;
  double apprEqDr0 = 0.0;
  double apprEqDr1 = 0.0;
  double apprEqDr = 0.0;
  int32_t apprEqPlotWhich = 0;
  int32_t apprEqPlotColor = 0;
  int32_t apprEqPlotType = 0;
  bool apprEqPlotConnect = false;
  int32_t apprEqPlotColor2 = 0;
  int32_t apprEqPlotType2 = 0;
  bool apprEqPlotConnect2 = false;

  // Self-association: expCoeffsS and three further fractions, each 0/1 at first.
  int32_t maxNMers = 0;
  int32_t polyMeth = 0;
  FRACTION expCoeffsS[4] = {{0, 1}, {0, 1}, {0, 1}, {0, 1}};

  // Claverie: the block a reset of the control data copies (its last three
  // members are no preferences and keep their construction values).
  ClaverieParams claverie;

  DebugOutputFile debugOutputFiles[kDebugOutputFiles];

  // Fitting.
  int32_t minimize = 0;
  int32_t simplexInitMethod = 0;
  double relStdDevToExit = 0.0;
  double relStdDevToExitEq = 0.0;
  bool LMScale = false;
  bool LMScaleEq = false;
  double relParToExit = 0.0;
  double relParToExitEq = 0.0;
  double relErrorInFunc = 0.0;
  double relErrorInFuncEq = 0.0;
  double relStdSSQ = 0.0;
  double relStdSSQEq = 0.0;
  double orthogToExit = 0.0;
  double orthogToExitEq = 0.0;
  double LMStepBound = 0.0;
  double LMStepBoundEq = 0.0;
  int64_t maxKIntSteps = 0;
  double NRfChgMin = 0.0;
  double NRChgMin = 0.0;
  double kIntAccuracy = 0.0;
  double minKIntStep = 0.0;
  double krEquilibrium = 0.0;
  double equilMaxChg = 0.0;
  double stepChgLimit = 0.0;
  int32_t stepSizeHalved = 0;
  int32_t numSteps = 0;
  bool useNREquilibration = false;  // read from old files only
  int32_t initialEquilKinMethCount = 0;
  int32_t initialEquilKinMeth[2] = {0, 0};
  int32_t runEquilKinMethCount = 0;
  int32_t runEquilKinMeth[2] = {0, 0};
  int32_t equilibFitEquilKinMethCount = 0;
  int32_t equilibFitEquilKinMeth[2] = {0, 0};
  int32_t fittingInteger = 0;
  int32_t nSubsets = 0;
  int32_t errEstMethod = 0;
  int32_t FFormula = 0;
  double confidenceLevel = 0.0;
  int32_t FS_maxAddlFits = 0;
  double FStatErrInConf = 0.0;

  // F-statistics increments; a flag set means an absolute rather than a fractional increment.
  struct FStatIncrement {
    double value = 0.0;
    bool absolute = false;
  };
  FStatIncrement FIncM, FIncS, FIncD, FIncDensIncr, FIncExtCoeff, FIncK, FIncLoadConc, FIncMb, FIncYOff, FIncF, FIncKs,
      FIncBM1, FIncKs2, FIncCM1, FIncTheta, FIncTemp, FIncDens, FIncViscR, FIncUserAux1, FIncUserAux2;

  // Output files.
  OutputFileSpec reportOutput{};
  OutputFileSpec minOutput{};
  OutputFileSpec concROutput{};
  OutputFileSpec concTOutput{};
  OutputFileSpec logsOutput{};
  int32_t minScanPairPrintCount = 0;
  int32_t minScanPairPrint[16] = {};  // four groups of start, end, show, skip

  // Further fitting preferences.
  int32_t perturbMin = 0;
  int32_t perturbMax = 0;
  double perturbFractChg = 0.0;
  bool perturbAll = false;
  bool FStatistics = false;
  bool simulationWritesAbr = false;
  bool simulationWritesScans = false;
  bool simulationWritesControl = false;
  int32_t optColor = 0;
  double sRatioDefaultLimit = 0.0;
  double DRatioDefaultLimit = 0.0;

  // Fit plots: the display settings from maxRunsToPlot to fitStatPos are the
  // fit-screen style this set derives from (paramFmt holds kParamFmtSize
  // characters at the most; validated when read).
  bool plotTicks = false;  // read from old files only
  int32_t fitPlotInteger = 0;

  // The Monte Carlo noise a reset control record starts with: edited on the
  // error-estimation page of the preferences, never written to the file.
  double monteCarloStdDev = NO_VALUE;

  // Working state that the file does not hold (reset after every read).
  float workingValues[80] = {};
  float solventValues[6] = {};
  int32_t workingFlag = 0;
  std::string workingText;

  // Accepted scan-file extensions, rebuilt from scanFileExts after every read.
  std::set<std::string> scanFileExtensions;

  // Compiled file-name patterns (ECMAScript grammar with POSIX classes).
  std::regex scanFileNamePattern;  // every kind of scan-file name, case-insensitive
  std::regex abrFileNamePattern;   // cell data files, case-insensitive
  std::regex validNamePattern;     // any name but "." and ".."

  char dispatcherText[261] = {};

  PreferenceValues();
};

// The set itself: the values plus process-wide handles that stay with the
// object that created them and are never transferred by assignment.
class PreferenceSet : public PreferenceValues {
 public:
  PreferenceSet() = default;
  PreferenceSet(const PreferenceSet& other) : PreferenceValues(other) {}
  PreferenceSet& operator=(const PreferenceSet& other) {
    if (this != &other) PreferenceValues::operator=(other);
    return *this;
  }

  // The second serialises the recent-file lists.
  std::mutex sharedLocks[2];
  // Write end of the pipe to the companion display program; -1 when absent.
  int displayPipe = -1;
};

// The one process-wide instance, built during static initialisation.
extern PreferenceSet thePreferences;

// The patterns' texts, kept here so that tests and readers see the same ones.
extern const char* const kScanFileNamePatternText;
extern const char* const kAbrFileNamePatternText;
extern const char* const kValidNamePatternText;

}  // namespace brunvel
