// The script chooser: the one modeless workflow window. The user picks a
// script (recent list or file browser), starts and steps it with "Run
// script", and watches the row being run; the chooser asks the main window to
// load and step by posted messages and never interprets a script itself.
#pragma once

#include <QDialog>
#include <QRect>

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWindow;
class CMainMenu;

namespace brunvel {
struct WorkflowContext;

// Messages of the chooser to the main window: a script was chosen, "Run
// script" was pressed, the chooser's window is gone.
inline constexpr int kScriptLoadMessage = 0x8000 + 263;  // 33031
inline constexpr int kScriptStepMessage = 0x8000 + 264;  // 33032
inline constexpr int kScriptEndMessage = 0x8000 + 265;   // 33033

// The guide to scripts shown under the chooser's Help button.
extern const char ScriptChooserHelpText[];

// The script entry of the main menu: opens the chooser beside the main
// window, or brings the open one to the front.
void ScriptChooserOpen(const WorkflowContext& context);
// Installs that entry in the workflow table.
void InstallScriptWorkflow();
}  // namespace brunvel

class CScriptSelectDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int {
    kBrowseButton = 1130,
    kScriptCombo = 3412,
    kLinesList = 3413,
    kPathField = 3693,
    kHelpButton = 3694,
    kHelpText = 3309,
    kRunButton = 1,
    kCancelButton = 2,
  };

  // Reads the recent scripts; mainWindow receives the chooser's messages.
  explicit CScriptSelectDlg(QWidget* mainWindow);
  // Playback ends with the chooser at once, so no step can reach a chooser
  // that is gone; the main window hears of it by the end message.
  ~CScriptSelectDlg() override;

  // The script's name as chosen (combo box text), which the main window loads.
  std::string ScriptNameText() const;
  // A failed load: "Run script" is disabled.
  void RunScriptDisable();
  // A successful load: the list's background of a loaded script.
  void ScriptLoadedShow();
  // Shows the script playback's rows with the row being run highlighted, and
  // whether the script plays.
  void RowsShow();
  // The path of the control file that the script loaded last (its script copy).
  void ScriptCopyPathShow(const std::string& path);

  bool helpShown = false;
  QRect fullRect;   // the whole dialog, help text shown (at the origin)
  QRect shortRect;  // the dialog down to 3 pixels above the help text
  std::string scriptPath;

 protected:
  void accept() override;

 private:
  void RecentScriptsFill();
  void ScriptChoice();
  void Browse();
  void HelpToggle();
  // The caption says that a script runs from its first "Run script" until it
  // stops or finishes; then the chooser comes to the front again, so that
  // it is not left behind the screens the script opened.
  void PlayingShow();
  void FrontOnMenuReturn(QWindow* focus);

  QWidget* mainWindow_;
  QPushButton* runScript_;
  QComboBox* scriptName_;
  QListWidget* lines_;
  QLineEdit* pathField_;
  QPushButton* help_;
  QLabel* helpText_;
  int64_t shownScript_ = 0;  // the playback's start count whose rows the list holds
  int highlighted_ = -1;     // the row drawn highlighted
  bool runPressed_ = false;  // "Run script" was pressed since the script was loaded
  bool playing_ = false;     // the caption says a script runs
  bool frontWanted_ = false;  // stopped, and not yet in front with no screen of the script left
  bool screenOpen_ = false;   // a screen of the script was open since it stopped
};
