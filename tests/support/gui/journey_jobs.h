// The jobs of one user's session, each run again the way a user runs it
// again: a fit, the kinetic calculator or a simulation from its stored
// control file (the control screen's Browse, then the button that stores the
// control file and starts), a dc/dt or wide distribution analysis on the
// dc/dt window, a Quorbin analysis, a deconvolution on the preprocessor. Each
// job gives the answer the user reads: fitted values and sums of squares, the
// time course, the simulated scans, the g(s*) curve, the WDA's curve,
// Quorbin's boxes and plots, the species' cell data files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/gui/job_answer.h"
#include "tests/support/gui/journey_fit.h"

namespace brunvel::testing {

// The jobs JourneyJobs::JobRun runs, by name: two velocity fits of one run
// with different control files, an equilibrium fit, a kinetic calculation, a
// velocity simulation, a dc/dt analysis and a wide distribution analysis of
// the velocity run, a Quorbin analysis of the equilibrium run and the
// deconvolution of a multi-wavelength run of two species.
inline const std::vector<std::string> kJourneyJobNames{
    "velocity", "velocity-other", "equilibrium", "kinetics", "simulation", "dcdt", "wda", "quorbin", "deconvolution"};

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
  // The messages shown since the start, but for the question a job asks on
  // the way out and the user answers (Quorbin's "save the results?").
  std::vector<std::string> MessagesOtherThanJobQuestions() const;

 private:
  // Browses to the control file on the control screen that key opens,
  // stores it and starts, and waits for the run's end.
  void ControlFileRun(char key, const std::filesystem::path& control);
  // Closes the fit screen of an ended run: the main menu shows again.
  void FitScreenClose();
  JobAnswer FitAnswer();
  static JobAnswer KineticsAnswer();
  static JobAnswer SimulationAnswer(const std::filesystem::path& folder);
  // The dc/dt window's right-hand curve for the run: g(s*) by dc/dt, or the
  // wide distribution analysis's curve.
  JobAnswer DcdtWindowAnswer(const std::filesystem::path& cellData, bool wda);
  JobAnswer QuorbinAnswer(const std::filesystem::path& cellData);
  // The multi-wavelength run opened on the preprocessor, deconvolved with the
  // species stored with it, and every species file read back.
  JobAnswer DeconvolutionAnswer(const std::filesystem::path& cellData);
};

}  // namespace brunvel::testing
