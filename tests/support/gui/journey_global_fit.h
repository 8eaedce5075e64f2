// The road of a global velocity fit run by a script: one interference run of
// bovine serum albumin stored by the program, the control screen's Browse
// taking that cell data file once for every data set, M and s marked to fit,
// the control file stored and the screen closed; then a script (MENU FIT,
// LOAD, FIT) chosen on the main menu fits it with the fit screen shown, the
// script's road closing the control screen before the fit.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/gui/journey_fit.h"
#include "tests/ui/dcdt/interference_velocity_run.h"

namespace brunvel {
class CFitParamsDlg;
}

namespace brunvel::testing {

inline constexpr double kBsaM = 66500.0;  // g/mol, bovine serum albumin
inline constexpr double kBsaDensityIncrement = 0.27;
inline constexpr double kBsaS = 4.4e-13;  // s

// The BSA run the global fits take: eight scans 300 s apart from 1,200 s at
// 50,000 rpm, meniscus 6.233 cm, with whole-fringe jumps and jitter; the
// range to fit, 6.30-7.10 cm, is crossed by every scan's boundary. D by the
// Svedberg relation at 20 deg C.
InterferenceRunSpec BsaInterferenceRun();

// The fit screen closes itself a while after a scripted fit; these journeys
// wait that pause out at a tenth of a user's.
class GlobalFitJourneyTest : public FitJourneyTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The BSA run's scans written into the data folder's "bsa-fringes" and
  // preprocessed into experiment/bsa.abr; then GlobalControlFileStore of
  // that run as `runs` data sets at experiment/controlName. The control
  // file; the test has failed when it was not stored.
  std::filesystem::path GlobalFitStore(const std::filesystem::path& experiment, const std::string& controlName,
                                       int runs);
  // From the main menu: the control screen of the model "Ideal" with the
  // cell data file browsed into `runs` data sets, each loaded 2.1, M and s
  // started at 45,000 and 4.5 S and marked to fit, the density increment
  // 0.27 and the extinction 1; the control file stored at controlFile and
  // the screen closed.
  void GlobalControlFileStore(const std::filesystem::path& cellData, const std::filesystem::path& controlFile,
                              int runs);
  // The script of MENU FIT, LOAD of controlFile (as the script names it) and
  // FIT written at script.
  static void FitScriptWrite(const std::filesystem::path& script, const std::string& controlFile);
  // The script chosen in the chooser and run; the control screen its MENU
  // FIT opens, shown again after the fit, is closed once the script has
  // finished. True when the script finished and the main menu is back.
  bool ScriptRun(const std::filesystem::path& script);

 private:
  // On the open control screen: the cell data file browsed into `runs` data
  // sets, and each data set's loading typed, its row scrolled into view.
  void EveryDataSetBrowse(CFitParamsDlg& screen, const std::filesystem::path& cellData, int runs,
                          const char* loading);

  int pause_ = 0;
};

}  // namespace brunvel::testing
