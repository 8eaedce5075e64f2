// The jobs of one user's session, each run again the way a user runs it
// again: a fit, the kinetic calculator or a simulation from its stored
// control file (the control screen's Browse, then the button that stores the
// control file and starts), a dc/dt analysis on the dc/dt window. Each job
// gives the answer the user reads: fitted values and sums of squares, the
// time course, the simulated scans, the g(s*) curve.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/gui/job_answer.h"
#include "tests/support/gui/journey_fit.h"

namespace brunvel::testing {

// The jobs JourneyJobs::JobRun runs, by name: two velocity fits of one run
// with different control files, an equilibrium fit, a kinetic calculation, a
// velocity simulation and a dc/dt analysis of the velocity run.
inline const std::vector<std::string> kJourneyJobNames{"velocity",   "velocity-other", "equilibrium",
                                                       "kinetics",   "simulation",     "dcdt"};

class JourneyJobs : public FitJourneyTest {
 protected:
  // The models the control files name, added to this user's model file.
  void JobModelsAdd();
  // Makes every job's input in folder: instrument scan files preprocessed
  // into cell data files, and the control files stored from the control
  // screen, each started there once as a user first does.
  void JobInputsPrepare(const std::filesystem::path& folder);
  // Runs the job named on the inputs in folder and returns its answer; the
  // main window is back at the menu afterwards.
  JobAnswer JobRun(const std::string& job, const std::filesystem::path& folder);

 private:
  // Browses to the control file on the control screen that key opens,
  // stores it and starts, and waits for the run's end.
  void ControlFileRun(char key, const std::filesystem::path& control);
  // Closes the fit screen of an ended run: the main menu shows again.
  void FitScreenClose();
  JobAnswer FitAnswer();
  static JobAnswer KineticsAnswer();
  static JobAnswer SimulationAnswer(const std::filesystem::path& folder);
  JobAnswer DcdtAnswer(const std::filesystem::path& cellData);
};

}  // namespace brunvel::testing
