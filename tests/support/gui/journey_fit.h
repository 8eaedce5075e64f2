// The fitting road of a journey: the control screen opened from the main
// menu, a model and a cell data file chosen, starting values typed, the
// values to fit marked by right clicks, the fit stored and started, and the
// fit screen's result read as the user reads it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/gui/journey.h"

class QTreeWidget;

namespace brunvel {
class CFitParamsDlg;
}

namespace brunvel::testing {

class FitJourneyTest : public JourneyTest {
 protected:
  struct FitSetUp {
    std::string model;
    std::filesystem::path cellData;     // chosen with the analysis page's Browse
    std::filesystem::path controlFile;  // typed into the control-file box
    // Molecular-parameter boxes (by id) and the starting values typed into them.
    std::vector<std::pair<int, const char*>> values;
    // Of the components of data set 1, in order.
    std::vector<const char*> loadingConcentrations;
    const char* yOffset = "";               // of data set 1 (equilibrium fits); "": left as it is
    std::vector<int> fitted;                // molecular-parameter boxes right-clicked to fit
    // The species' spectrum files of a multi-wavelength data set 1, typed
    // into the dialog its row's menu opens ("Extinction coeff file").
    std::vector<std::filesystem::path> spectra{};
    std::string name;                       // of the screenshots
    // What else the user does on the screen before starting (choosing scans, ...).
    std::function<void(CFitParamsDlg&)> beforeStart{};
  };
  // Fits as set up from the main menu and waits for the fit's end. Returns the
  // fit screen's parameter list row "curr" by column heading (empty when the
  // fit did not end); the control screen and the fit screen are saved as
  // screenshots at 1366x768, the fit screen left open.
  std::map<std::string, double> Fit(const FitSetUp& setUp);
  // The same fit started from the main menu, left running.
  void FitStart(const FitSetUp& setUp);
  // Stops the run the fit screen shows, opens the control screen from the
  // main menu, chooses the last control file (the Last button) and starts it
  // again. True once that run has ended (the fit screen shows its end).
  bool LastControlFileRestart(int milliseconds = 60000);
  // Opens the control screen from the main menu, the run the fit screen
  // shows stopped first, and hands it to work, which leaves it open or closed.
  void OnControlScreen(const std::function<void(CFitParamsDlg&)>& work);
  // Writes into the folder an instrument's absorbance scans of one ideal
  // species of molar mass M at sedimentation equilibrium (three scans from
  // 20 to 24 hours into the spin) and preprocesses them from the main menu
  // into the cell data file of that name. The stored file; empty when none
  // was stored.
  std::filesystem::path EquilibriumRunPreprocessed(const std::filesystem::path& folder, double M,
                                                   const std::string& cellName);
  // On the open control screen: the cell data file browsed in as further
  // data sets until the screen holds `count`, and the loading concentration
  // of each new one typed (and its y offset, when given), its row scrolled
  // into view.
  void DataSetsAdd(CFitParamsDlg& screen, const std::filesystem::path& cellData, int count, const char* loading,
                   const char* yOffset = "");
  // Switches developer mode on as a developer does: the installation's access
  // code written into the profile, the same number typed as the key on the
  // preferences' General page. True when the preferences then say so.
  bool DeveloperModeSwitchOn();
  // On the control screen (developer mode on): the developer options opened,
  // each option of `options` ticked (numbered from 1), each parameter of
  // `params` typed (numbered from 1), and taken with OK.
  static void DeveloperOptionsSet(CFitParamsDlg& screen, const std::vector<int>& options,
                                  const std::vector<std::pair<int, const char*>>& params = {});

 private:
  // Opens the spectrum files of data set 1 from its row's menu on the
  // control screen's analysis page and types the species' files.
  void SpectraType(QWidget& page, const std::vector<std::filesystem::path>& spectra);
};

// The number under the heading (trimmed) in the last row of the fit screen's
// list that holds one there; NaN, with a failure, when the list has no such
// column.
double FitListLastValue(const QTreeWidget& list, const std::string& heading);

// On the control screen: Monte Carlo error estimation chosen on the
// advanced parameters' sheet, with that many refits and that noise.
void MonteCarloChoose(CFitParamsDlg& screen, const char* refits, const char* noise);

// The molecular-parameter box of a row and species.
constexpr int MolecularBox(int row, int species = 0) { return 1312 + 7 * row + species; }

}  // namespace brunvel::testing
