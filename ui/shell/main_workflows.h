// The workflows behind the main menu's choices. Each screen's issue installs
// its entry here at start-up; an entry left empty makes its choice say that
// it is not available yet. Entries run on the interface thread, modally: they
// return when their screen has closed.
#pragma once

#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "files/file_info.h"

class CMainMenu;

namespace brunvel {

// What every entry gets: the main window (owner of its screen) and the main
// window's rectangle on the screen when the choice was made.
struct WorkflowContext {
  CMainMenu* mainWindow = nullptr;
  QRect screenRect;
};

// The preprocessor: automatic mode (key "A"), and the cell data file to open
// when the fitting control screen sends the user back to it.
struct PreprocessorRequest {
  bool automatic = false;
  bool openCellFile = false;
  CFileInfo cellFile;  // folder and name of the file, kind 8
};

// The fitting control screen, for fits and simulations, the equilibrium
// calculator or the kinetic calculator.
struct ControlScreenRequest {
  bool equilibriumCalculator = false;
  bool kineticCalculator = false;
  char key = 0;  // 'L': load the most recent control file
  // The main window's readings of the start-up clock (StartupClockMilliseconds)
  // for the screen's timing trace: as the choice is taken, once the main
  // window is out of sight, and as it hands over to the screen.
  std::array<int64_t, 3> clockReadings{};
};

// One data row of the control screen at its end.
struct ControlScreenRow {
  CFileInfo file;
  std::string description;
};

// What the main window reads from the control screen after it closed.
struct ControlScreenOutcome {
  bool accepted = false;        // ended with OK
  int32_t exitAction = 0;       // 1 start the fit, 2 back to the preprocessor, other nothing
  std::string cellDataFilePath;  // the current cell data file
  std::string controlFilePath;  // full path, never shortened
  FitScreenStyleRecord fitScreenStyle;
  bool noCursorChanges = false;
  std::vector<ControlScreenRow> rows;
};

// The reaction calculator's request to recompute its time course: the number
// of points and the time range in percent of the calculator's time span.
struct ReactionTimeCourse {
  int32_t points = 0;
  double start = 0.0;
  double end = 100.0;
};

struct MainWorkflows {
  std::function<void(const WorkflowContext&, const PreprocessorRequest&)> preprocessor;
  std::function<void(const WorkflowContext&)> dcdt;
  std::function<ControlScreenOutcome(const WorkflowContext&, const ControlScreenRequest&)> controlScreen;
  // Starts the fit the control screen asked for; the main window becomes the fit screen.
  std::function<void(const WorkflowContext&, const ControlScreenOutcome&)> fitStart;
  std::function<void(const WorkflowContext&)> quorbin;
  std::function<void(const WorkflowContext&)> script;
  std::function<void(const WorkflowContext&)> modelEditor;
  // The developer test selection (developer mode only).
  std::function<void(const WorkflowContext&)> developerTests;
  // Recomputes the reaction calculator's time course (the kinetics routines).
  std::function<void(const ReactionTimeCourse&)> reactionTimeCourse;
};

// The program's table, filled by the installers at start-up.
MainWorkflows& TheMainWorkflows();

}  // namespace brunvel
