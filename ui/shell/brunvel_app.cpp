// Start-up and shut-down of the program.
#include "ui/shell/brunvel_app.h"

#include <QApplication>
#include <QPalette>

#include <fmt/printf.h>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "config/program_colours.h"
#include "config/startup_checks.h"
#include "core/data/services/prompt_services.h"
#include "platform/app_profile.h"
#include "platform/display_edid.h"
#include "platform/display_pipe.h"
#include "platform/paths.h"
#include "screens/control/last_control_file.h"
#include "ui/controls/colour_ref.h"
#include "ui/framework/display_facts.h"
#include "ui/framework/shared_drawing.h"
#include "ui/shell/font_substitutes.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/update_check.h"
#include "util/session_files.h"
#include "util/system_information.h"

using namespace brunvel;

namespace {

// Brings the program up in InitInstance and takes it down in ExitInstance, with the shared
// preference set carrying state between the steps. The preference table comes first, then the
// display facts and the limit on running copies, and only then the configuration check that fills
// location_. The session and the main window build on that result. Start-up ends early with false
// when all copy slots are held or the configuration check fails.
void Tell(const std::string& text) { CoreMessageShow(PromptIcon::Information, text); }

// The set's colour tables with the system's button face, and their brushes.
void ColoursSet() {
  // The colour tables are set before the brushes, which are created from the same preference set.
  const QColor buttonFace = QApplication::palette().color(QPalette::Button);
  ColoursInit(thePreferences, static_cast<int32_t>(ColorRefOf(buttonFace)));
  TheSharedDrawing().BrushesCreate(thePreferences);
}

}  // namespace

// profile_ is bound from places_, not from the moved-from parameter, so places_ must stay declared
// before it.
CBrunvelApp::CBrunvelApp(StartupPlaces places)
    : places_(std::move(places)), profile_(places_.profile ? *places_.profile : AppProfile::Instance()) {
  if (places_.configurationFolder.empty()) places_.configurationFolder = UserConfigDirectory();
  if (places_.dataFolder.empty()) places_.dataFolder = UserDataDirectoryDefault();
}

// Defined here, where the types behind the two unique_ptr members are complete; the header only
// declares them.
CBrunvelApp::~CBrunvelApp() = default;

void CBrunvelApp::Progress(const std::string& text) const {
  if (thePreferences.startupProgress != 0) Tell(text);
}

bool CBrunvelApp::InitInstance(std::string_view commandLine) {
  // Every preference is reached through the table: without it the file would
  // be read and written empty and every value would stay 0.
  PreferenceTableInit();
  ConnectPlotMonitor(places_.pipePath);
  if (TheDisplayPipe().connected()) SendPlotMonitor("$D");

  ExperimentalBuild = true;
  // Cleared first, so that only the command line can switch the progress boxes on.
  thePreferences.startupProgress = 0;
  if (StartupProgressRequested(commandLine)) {
    thePreferences.startupProgress = 1;
    Tell(fmt::sprintf("You have activated startup progress information with the command line \"%s\"", commandLine));
  }

  SendPlotMonitor("MonitorInfoGet");
  DisplayFactsRead(thePreferences);
  DisplayEdidRead(thePreferences.monitorEdid, places_.edidRoot);

  SendPlotMonitor("BrunvelInstanceCount");
  // Checked before a session or window exists, so a copy over the limit leaves neither behind.
  if (instanceSlot_.Acquire(InstanceSlotFolder(places_.configurationFolder)) == InstanceSlot::Result::AllHeld) {
    Tell(fmt::sprintf("You can only have a maximum of %d copies of Brunvel running at once.\n\nExiting.",
                      kMaxRunningCopies));
    return false;
  }

  FontSubstitutesInstall();
  Progress("Brunvel has reached 1");
  Progress("Brunvel has reached 2");
  Progress("Brunvel has reached 3");

  CpuIdentify(&HostInfo.cpu);
  WindowsVersionText(HostInfo.osText, HostInfo.archText);
  HostInfo.platformText = "unk platform";

  ColoursSet();
  if (!profile_.refusal().empty()) CoreMessageShow(PromptIcon::Warning, profile_.refusal());

  if (!CheckStartupFiles()) return false;
  Progress("Brunvel has reached 5.3");

  CurrentDataDir = location_.dataDirectory;
  // An incomplete configuration skips only the session; the main window still opens, and
  // ConfigurationRefresh can open the session later.
  if (!thePreferences.configurationIncomplete)
    SessionOpen(location_.dataDirectory, [this](const std::string& text) { Progress(text); });

  Progress("Brunvel has reached 6");
  mainWindow_ = std::make_unique<CMainMenu>(profile_);
  Progress("Brunvel has reached 7");
  TheLastControlFile() = {};
  Progress("Brunvel has reached 8");
  // Arranged before show, so that the first paint cannot come before the check is waiting for it.
  StartUpdateDownloadAfterFirstPaint(*mainWindow_, profile_, location_.dataDirectory, updateCheck_);
  mainWindow_->show();
  Progress("Brunvel has reached 9");
  mainWindow_->update();
  Progress("Brunvel has reached 10");
  return true;
}

bool CBrunvelApp::CheckStartupFiles() {
  // The qualifier is needed because the member of the same name hides the free function.
  return brunvel::CheckStartupFiles(location_, profile_, places_.configurationFolder, places_.dataFolder,
                                    [this](const std::string& text) { Progress(text); });
}

int CBrunvelApp::ExitInstance() {
  // The download ends before the session and the window go. The slot is released last, so this
  // copy counts as running until its shut-down work is done.
  updateCheck_.reset();
  SessionClose();
  ExperimentFieldChoicesFree();
  mainWindow_.reset();
  // Every way out gives the copy's slot back, with a session or without.
  instanceSlot_.Release();
  return 0;
}
