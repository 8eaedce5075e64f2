// Where every journey begins: a user who has never run Brunvel (an empty home
// folder of the test's own), the program started through the road main()
// takes, its first-start question answered, and every message recorded.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/services/prompt_types.h"
#include "files/cell_scan_data.h"
#include "files/experiment_database.h"
#include "models/model_record.h"
#include "platform/app_profile.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/shell/brunvel_app.h"

namespace brunvel {
class CPreprocessDlg;
}

namespace brunvel::testing {

class JourneyTest : public ::testing::Test {
 public:
  // Types text into the window's edit box over what it held, key by key.
  static void Type(QWidget& window, int box, const char* text);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program as main() does; the first start's question is answered
  // Yes. False when the start failed.
  bool Start();
  // Ends the program as leaving it does and starts it again on the same home
  // folder, which now holds the first start's files. False when the start failed.
  bool Restart();
  // Ends the program and starts it as another user on another machine does
  // for the first time: home (HOME set to it) holds nothing of the first
  // user's, not even the program's profile file. False when the start failed.
  bool StartAnotherUser(const std::filesystem::path& home);
  CBrunvelApp& App() { return *app_; }
  // A letter key on the main menu, as the user presses it.
  void Press(char letter);

  const std::filesystem::path& Home() const { return home_.path(); }
  std::filesystem::path DataFolder() const { return home_ / "Brunvel"; }
  // Adds the model to the user's model file, as one made in the model editor.
  void ModelAdd(ModelRecord model);
  // True once the run the control screen started has ended and the fit
  // screen shows its results.
  bool RunEnded(int milliseconds = 20000);
  // Fails the test with the messages shown when a dialog that should have
  // closed is still open, and closes it.
  void StillOpenClose(QDialog& dialog) const;
  // Clicks the control screen's first button (store the control file and
  // start the run), focused as a real click leaves it, and fails the test
  // when the screen stays open.
  void ControlScreenStart(QDialog& screen) const;
  // The texts of the messages shown since the start ended.
  std::vector<std::string> MessagesSinceStart() const;

  // What a user types on the preprocessor for one run.
  struct Placements {
    bool equilibrium = false;
    const char* meniscus = "";
    const char* base = "";
    const char* fitFrom = "";
    const char* fitTo = "";
    const char* name = "journey";  // the name typed in the file-name dialog
  };
  // Opens the preprocessor from the main menu, browses to the scan files,
  // chooses the run type, skips the jitter step, types the placements,
  // stores the run under the name and closes the screen. Returns the stored
  // cell data file found in the scans' folder (empty when none). A pick that
  // leaves scans out gives the number of scans the run keeps (0: all).
  std::filesystem::path Preprocess(const std::vector<std::filesystem::path>& scans, const Placements& placements,
                                   int scansKept = 0);
  // The two halves of Preprocess on an open preprocessor. ScansOpen browses
  // to the scan files and waits until the run is read and drawn; RunStore
  // chooses the run type, skips the jitter step, types the placements (each
  // finished with Enter, as the help says) and stores the run under the name.
  void ScansOpen(CPreprocessDlg& dialog, const std::vector<std::filesystem::path>& scans, int scansKept = 0);
  // Opens a stored cell data file with the preprocessor's cell data Browse
  // and waits until the run is read and drawn.
  void StoredRunOpen(CPreprocessDlg& dialog, const std::filesystem::path& stored);
  void RunStore(CPreprocessDlg& dialog, const Placements& placements);
  // A run of several speeds, as the preprocessor takes it: the scans read
  // (a question the read asks answered beforehand by the caller), the run
  // typed as equilibrium, the jitter step skipped, then at each speed in turn
  // its meniscus and base typed, the range to fit typed at the first speed
  // only (the run keeps one) and checked at every later one, where the screen
  // says it holds for all speeds; the "Speed higher" button stays under the
  // mouse from speed to speed. The run is stored under name; returns the cell
  // data file found in the scans' folder (empty when none).
  struct SpeedPlacements {
    const char* meniscus;
    const char* base;
  };
  std::filesystem::path PreprocessSpeeds(const std::vector<std::filesystem::path>& scans, int scansKept,
                                         const std::vector<SpeedPlacements>& speeds, const char* fitFrom,
                                         const char* fitTo, const char* name);
  // RunStore's steps: the placements of the speed shown typed, and the run
  // stored under a name.
  static void PlacementsType(CPreprocessDlg& dialog, const Placements& placements);
  static void RunFileStore(CPreprocessDlg& dialog, const char* name);
  // A velocity run of six absorbance scans as an instrument writes them,
  // 5.85 - 7.25 cm, in a folder made for them.
  static std::vector<std::filesystem::path> SixScanVelocityRunWrite(const std::filesystem::path& folder);
  // Types the text into the preprocessor's box, presses Enter there and waits
  // until the plot has been drawn again.
  static void TypeAndEnter(CPreprocessDlg& dialog, int box, const char* text);
  // The stored run read back by the program's own reader; the test fails
  // when it cannot be read.
  static std::unique_ptr<CellScanData2> StoredRunRead(const std::filesystem::path& path);

  TempDir home_;
  ScriptedAnswerer answerer_;

 private:
  std::optional<ScopedCorePrompt> corePrompt_;
  std::unique_ptr<AppProfile> otherProfile_;  // another user's profile file
  std::unique_ptr<CBrunvelApp> app_;
  size_t startMessages_ = 0;
  // What the start changes for the whole process, put back at the end, so
  // that the tests after a journey in one process do not find its user.
  std::optional<std::string> savedHome_, savedConfigHome_;
  ExperimentDatabase savedDatabase_;
  std::string savedDataDir_;
};

}  // namespace brunvel::testing
