// Finding the configuration at start-up: the program's folders, the
// preference users of the application profile and a readable preferences file
// for the current user, created or corrected when the user agrees, and the
// experiment database of the user data directory.
#pragma once

#include <filesystem>
#include <string>

namespace brunvel {

class AppProfile;

struct ConfigurationLocation {
  std::string programDirectory;      // the folder of the executable
  std::string programFileDirectory;  // per-user configuration folder: first user's file, base of relative folders
  std::string dataDirectory;         // absolute user data directory
  std::string modelDirectory;        // absolute model directory
  bool dataDirectoryExists = false;
  bool unusedFlag = false;  // always false
  bool modelDirectoryExists = false;
  bool modelFileExists = false;
  bool modelFileEmpty = false;  // meaningful only when the model file exists
};

// True when the configuration is ready; false when the program must end (the
// user declined to create or correct the preferences file, or it could not be
// written). configurationFolder is the per-user configuration folder. Once the
// preferences are read, the experiment database "ExperimentDatabase.txt" of
// the data directory is read into theExperimentDatabase; the preference set's
// experimentDatabaseLoaded tells whether that worked. A preferences file
// written from the defaults names dataFolderDefault as the user data
// directory (empty: "User_data" in the configuration folder) with the model
// directory "ModelEditor" inside it, and both are created, the model folder
// with a model file that holds no model yet.
bool LocateConfiguration(ConfigurationLocation& location, AppProfile& profile,
                         const std::filesystem::path& configurationFolder,
                         const std::filesystem::path& dataFolderDefault = {});

// The existence flags of the location for these folders and the model file
// of that name in the model folder.
void ConfigurationFoldersCheck(ConfigurationLocation& location, const std::string& dataDirectory,
                               const std::string& modelDirectory, const std::string& modelFileName);

// The user list of the preference set, from and to the profile section "Preferences".
void PreferenceUsersRead(const AppProfile& profile);
bool PreferenceUsersWrite(AppProfile& profile);

// The experiment database of a user data directory, "ExperimentDatabase.txt"
// in it, and its reading into theExperimentDatabase; the preference set's
// experimentDatabaseLoaded tells whether that worked.
std::string ExperimentDatabasePathFor(const std::string& dataDirectory);
void ExperimentDatabaseLoad(const std::string& dataDirectory);

// Frees the choice texts of every field of the process's experiment database
// and sets their counts to 0 (at program end and before the database is read again).
void ExperimentFieldChoicesFree();

}  // namespace brunvel
