// The check of a fitting set-up before its control file is stored, and the
// storing itself: the checks run in a fixed order, each problem in its own
// message, the first blocking one ending the check with its number.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace brunvel {

class ControlScreenModel;
struct ControlFileRecord;

// Everything the check needs beside the control data, which the screen has
// read back from its controls before the call.
struct StoreRequest {
  bool storeOnly = false;   // "Store control file only": blanks allowed, run-only checks skipped
  bool forceWrite = false;  // write even when nothing changed; a forced store writes no companion file
  std::string controlFileName;  // the text of the control-file name box
  // The folders a control file must lie in, one experiment folder deeper.
  std::string actualPathData;
  std::string defPathData;
  std::time_t now = 0;  // names the simulated run's output folder
};

// What the check changed that the window shows.
struct StoreOutcome {
  bool controlPathAccepted = false;  // the name box shows the full path now
  bool outputNameNumbered = false;   // the simulation's output name was numbered
  std::string companionPath;         // the prototype fitting file written, or empty
};

// 0 when every check passed and the file (and for a simulation its companion)
// was written, the recent list and the last control file updated; otherwise
// the number of the check that stopped it, or kStoreWriteFailed when a file
// could not be written (the recent list and the last file stay as they were).
inline constexpr int kStoreWriteFailed = 90;
// The file stands changed on disk since the screen read or stored it (or was
// never read by it): the user chose to read it again, or to go back.
inline constexpr int kStoreRereadChosen = 91;
inline constexpr int kStoreOverCancelled = 92;
// A control file whose path is longer than a fit can be handed (kMaxControlPath)
// is refused before it is written, the limit named.
inline constexpr int kControlPathTooLong = 82;
int CheckBeforeStore(ControlScreenModel& screen, const StoreRequest& request, StoreOutcome* outcome = nullptr);

// The equilibrium calculator's own set-up, checked before the store asks for a
// file name and again among the store's checks: a kinetic model is refused
// (its stored equilibrium lines hold no conservation of mass to solve) and so
// is a blank loading concentration. 0, or the number of the refusal; nothing
// is checked in store-only mode, on other screens or without a model.
inline constexpr int kKineticModelRefused = 81;
int EquilibriumCalculatorSetUpCheck(ControlScreenModel& screen, bool storeOnly);

// The collected problems of the runs' meniscus, base, fit range and scans, one
// box for all; false when any was found or a limits check failed.
bool RunDataCheck(ControlScreenModel& screen, bool storeOnly);

// The checks the store is made of, each showing its own message.
// Unset limits take the type's defaults; wrong limits or a guess outside them
// fail; equal limits, or a negative minimum where none is allowed, ask, and
// "Yes" passes only limits and guess that were valid.
bool LimitsCheck(int32_t type, double guess, double minimum, double maximum, const std::string& name, bool nonNegative,
                 const std::string& suffix);
bool PositiveCheck(const std::string& label, double value, bool blankAllowed);
bool PositiveIntCheck(const std::string& label, int32_t value, bool blankAllowed);
bool FilledInCheck(const std::string& label, double value);
bool TextFilledInCheck(const std::string& label, const std::string& value);

// A loading concentration brought to g/L for the limits check: a value in
// mol/L times the species' molar mass (the table's, else computed from its
// other hydrodynamic values), a ratio (isRatio) times it over component 1's
// derived one; unset when a molar mass is missing. Other units unchanged.
double LoadConcConvert(const ControlScreenModel& screen, int32_t units, int32_t type, int species, double value,
                       bool isRatio);

// True when path lies inside root with at least one folder between: both made
// canonical and compared name by name, case kept.
bool ControlFilePlaceAcceptable(const std::string& path, const std::string& root);

// Whether storing has to ask for the control file's name: the name is empty,
// or its path lies in no experiment folder of either data folder.
bool ControlFileNameWanted(const std::string& path, const std::string& actualPathData, const std::string& defPathData);

// Where a dialog naming a new control file may open.
struct ControlFileFolders {
  std::string recentControlFile;  // the most recent control file's path, if any
  std::string dataFolder;         // the current data folder
  std::string modelFolder;        // inside the data folder, but no experiment's
  std::string actualPathData, defPathData;
};

// The folder a dialog naming a new control file opens in, one whose files
// the store accepts: that of the first data set's cell data file (its
// experiment's), else that of the most recent control file, else the most
// recently changed experiment folder of the data folder; the data folder
// itself only when none of these is known.
std::string ControlFileSaveFolder(const ControlFileRecord& c, const ControlFileFolders& folders);

// The lines of the refusal of a control file's place: the form a path must
// have below each data folder, a folder named twice or not at all left out.
std::string ControlFilePlaceForms(const std::string& actualPathData, const std::string& defPathData);

// The name an existing simulation output file gives way to: "_001" put before
// ".abr", or the three digits there counted up, until no such file exists.
std::string SimulationOutputNumbered(const std::string& path);

}  // namespace brunvel
