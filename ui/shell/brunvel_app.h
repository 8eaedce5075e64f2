// The application object: brings the process up in a fixed order (trace pipe,
// command-line switch, display facts, copy limit, system information,
// colours, configuration checks, session, main window, and after the
// window's first paint the update check) and takes it down.
#pragma once

#include <QObject>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "config/configuration_location.h"
#include "platform/instance_slots.h"

class CMainMenu;
class UpdateCheck;

namespace brunvel {
class AppProfile;
}

// Set at the start of InitInstance in every build of this version: the main
// menu shows the experimental-version warning.
inline bool ExperimentalBuild = false;

// Where start-up finds what lies outside the program; the defaults are the
// user's own folders, tests give temporary ones.
struct StartupPlaces {
  std::filesystem::path configurationFolder;  // empty: the per-user configuration folder
  std::filesystem::path dataFolder;           // a new profile's user data folder; empty: ~/Brunvel
  std::filesystem::path pipePath;             // empty: the display pipe's usual place
  std::filesystem::path edidRoot = "/sys/class/drm";
  brunvel::AppProfile* profile = nullptr;  // null: the program's own profile
};

class CBrunvelApp {
 public:
  explicit CBrunvelApp(StartupPlaces places = {});
  ~CBrunvelApp();
  CBrunvelApp(const CBrunvelApp&) = delete;
  CBrunvelApp& operator=(const CBrunvelApp&) = delete;

  // True when the program is to run; commandLine is the arguments joined by
  // blanks. The main window is shown on success.
  bool InitInstance(std::string_view commandLine);
  // Closes the session, frees the experiment fields' choices, deletes the
  // main window and gives the copy's slot back. Returns the exit code 0.
  int ExitInstance();

  CMainMenu* mainWindow() const { return mainWindow_.get(); }
  // Null until the main menu's first paint has started the check.
  UpdateCheck* updateCheck() const { return updateCheck_.get(); }
  const brunvel::ConfigurationLocation& location() const { return location_; }

 private:
  // A start-up progress box, shown only with the "/D" switch.
  void Progress(const std::string& text) const;
  bool CheckStartupFiles();

  StartupPlaces places_;
  brunvel::AppProfile& profile_;
  brunvel::InstanceSlot instanceSlot_;
  brunvel::ConfigurationLocation location_;
  std::unique_ptr<CMainMenu> mainWindow_;
  std::unique_ptr<UpdateCheck> updateCheck_;  // the version-index download, ended at shut-down
};
