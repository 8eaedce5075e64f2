// The table of services through which the numerical core reaches the program
// around it (questions to the user, trace lines, and later cell-data reading,
// status posting and drawing). The interface fills it at start-up; tests fill
// it with fakes. The core never includes an interface header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/data/services/prompt_types.h"

namespace CELLDATA {
struct CellDataFileReadArgs;
struct CELLDATASUMMARY;
}

namespace brunvel {

struct SimulatedRunSpec;

// Sizes and counts of the fit-status buffers, told to the interface once per job.
struct FitStatusLayout {
  int32_t lineSize = 0;
  int32_t lineCount = 0;
  int32_t pageSize = 0;
  int32_t pageCount = 0;
  int32_t mainSize = 0;
  int32_t mainCount = 0;
};

struct CoreServices {
  // Shows a message or question and returns the chosen button. Callable from
  // any thread; the interface marshals it to its own thread.
  std::function<PromptAnswer(const PromptRequest&)> prompt;
  // Writes one diagnostic line (no line end) to the trace sink.
  std::function<void(std::string_view)> trace;
  // Writes one line (no line end) to the general fit log, unit 9, of the
  // current job; the allocation-failure check copies its messages there.
  // Defaults to the unit table's writer; tests may listen instead.
  std::function<void(std::string_view)> generalLogLine;
  // The molar mass of species `species` (1..96) in run `run` of the current fit.
  std::function<double(int32_t run, int32_t species)> speciesMolarMass;
  // The wavelength of column `wavelength` of scan `scan` (0: the first) of an
  // interface cell-data object, 0 when that scan holds no data there.
  std::function<int32_t(const void* cell, int32_t scan, int16_t wavelength)> cellDataScanHasWavelength;
  // Receives the layout of the fit-status buffers at the start of a job.
  std::function<void(const FitStatusLayout&)> fitStatusExport;
  // Posts the fit-status message to the main window with the reset word and the
  // pages word; returns at once, never waiting for the window.
  std::function<void(int32_t reset, int32_t pages)> fitProgressPost;
  // Non-zero while the fit screen of the main window is shown.
  std::function<int32_t()> fitScreenShown;
  // Reads one run's cell data file into the core's read buffers and the
  // hand-over block CELLDATAXFER, setting the status of the arguments.
  std::function<void(CELLDATA::CellDataFileReadArgs&)> cellDataFileRead;
  // Sends one text to the companion display program's pipe; dropped when no reader listens.
  std::function<void(std::string_view)> displayPipeSend;
  // Posts a progress step to the dc/dt screen: kind 2 for dc/dt, 3 for WDA; lParam as the screen counts it.
  std::function<void(int32_t kind, int32_t lParam)> dcdtProgressPost;
  // Shows the program's message box with choices and returns the answer.
  // Callable from any thread; empty: the box counts as closed without a choice.
  std::function<ChoiceAnswer(const ChoiceRequest&)> choicePrompt;
  // The counts of a cell data file (path of pathLength characters, up to a zero byte); status: the reader's code.
  std::function<void(int32_t& status, const char* path, int32_t pathLength, CELLDATA::CELLDATASUMMARY& summary)>
      cellDataFileSummaryRead;
  // The first scan of a centrifuge text scan file: its points into radii and signals (room for 10,000 each) and
  // its 36-byte parameter record into params; returns the number of points (-1 when the file gave no scan).
  std::function<int32_t(const char* path, int32_t scanIndex, int32_t capacity, int32_t& count, double* radii,
                        double* signalValues, void* params, int32_t& interferenceCount)>
      centrifugeScanFileReadCore;
  // The simulated-run hand-over. A run to be built scan by scan is an opaque handle from simulatedRunCreate until
  // simulatedRunWrite stores it and ends it; simulatedRunStore stores the scan files of a single-wavelength run.
  // The stores return 0, or non-zero when nothing was stored (the user has been told why).
  std::function<void*(const SimulatedRunSpec& spec)> simulatedRunCreate;
  // Appends a scan: the 36-byte parameters, per-column time offsets, radii from first to last (0.001 cm) or by
  // step (0.0001 cm), or for format 3 the radii given. 0; 1 when no scan can be appended.
  std::function<int32_t(void* run, int32_t mwlFormat, const void* params, int32_t wavelengthCount,
                        const float* wavelengthValues, uint16_t radiusFirst, uint16_t radiusLast, uint16_t radiusStep,
                        int32_t pointCount, const double* radii)>
      simulatedScanAdd;
  // Signals and deviations of one column of one scan (both from 1). 0; 253 no such column; 255 no such scan.
  std::function<int32_t(void* run, int32_t scan, int32_t column, const double* signalValues, const double* stdDevs)>
      simulatedScanValuesSet;
  // Copies a 552-byte deconvolution species into slot index - 1 (1-10; others do nothing). 0.
  std::function<int32_t(void* run, int32_t index, const void* species)> deconvSpeciesSet;
  std::function<int32_t(void* run, std::string_view scanFilePath, std::string_view nameText,
                        std::string_view outputName, int64_t runTime, int32_t compress)>
      simulatedRunWrite;
  std::function<int32_t(std::string_view scanFilePath, int32_t firstScan, int32_t lastScan, double meniscus,
                        double base, std::string_view outputName, double temperature, int32_t compress)>
      simulatedRunStore;
  // Enables the fit toolbar's wavelength-plot button (disables it for false); installed while the fit screen shows
  // its toolbar. Called on the fit thread; the installer carries the call to the interface thread.
  std::function<void(bool enable)> fitToolbarWavelengthPlotEnable;
  // Fills a blank-padded text of size characters with the program title at the head of the core's output files
  // ("Brunvel" and the identification line); empty: the title stays blank.
  std::function<void(char* buffer, int size)> programTitleForCore;
};

// The process-wide table. Until something is installed, prompts take their
// default button, trace lines go nowhere and general-log lines go to unit 9.
CoreServices& coreServices();

// Convenience wrappers that tolerate an empty table entry.
PromptAnswer CorePrompt(const PromptRequest& request);
void CoreTrace(std::string_view line);

// A message with only an OK button, which is all most file and input errors need.
void CoreMessageShow(PromptIcon icon, std::string text, std::string caption = "Brunvel");

}  // namespace brunvel
