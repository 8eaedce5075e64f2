// Start-up configuration and the preference users of the application profile.
#include "config/configuration_location.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <system_error>

#include <fmt/printf.h>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "config/preferences_file.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "files/experiment_database.h"
#include "models/model_file_location.h"
#include "platform/app_profile.h"
#include "platform/paths.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

constexpr char kSection[] = "Preferences";
constexpr char kExperimentDatabaseName[] = "ExperimentDatabase.txt";
// The create-or-correct questions are offered this often before start-up gives up.
constexpr int kMaxRounds = 3;

PromptAnswer Ask(PromptIcon icon, PromptButtons buttons, std::string text) {
  PromptRequest request;
  request.text = std::move(text);
  request.icon = icon;
  request.buttons = buttons;
  return CorePrompt(request);
}

// Shows a message with an OK button only, so the answer carries nothing and is dropped.
void Tell(std::string text) { Ask(PromptIcon::Information, PromptButtons::Ok, std::move(text)); }

void OutputChoicesSet(PreferenceSet& p) {
  p.reportOutput = OutputFileSpecMake(0, 0, 0, true, true, 0.0, 0.0, 0);
  p.minOutput = OutputFileSpecMake(1, 0, 0, true, true, 0.0, 0.0, 0);
  p.concROutput = OutputFileSpecMake(2, 1, 0, false, false, NO_VALUE, NO_VALUE, 1);
  p.concTOutput = OutputFileSpecMake(3, 1, 0, false, false, 0.0, 0.0, 0);
  p.logsOutput = OutputFileSpecMake(4, 0, 4, false, false, 0.0, 0.0, 0);
  p.minScanPairPrint[0] = 0;
  p.minScanPairPrint[1] = 0;
}

// The settings of a file written from the defaults: owner unknown, the user
// data in dataFolder and the models in its folder "ModelEditor".
void FreshSettings(PreferenceSet& p, const std::string& dataFolder) {
  // The table's defaults go in first, because the assignments below replace some of them for a new
  // file.
  PreferenceDefaultsSet(PreferencesTable);
  p.initialEquilKinMeth[0] = p.runEquilKinMeth[0] = 2;
  p.initialEquilKinMeth[1] = p.runEquilKinMeth[1] = 1;
  p.equilibFitEquilKinMeth[0] = 3;
  // The radius axis keeps its marking through the defaults; a new user gets
  // what a file without the key gives, so the fit plots open with labelled axes.
  p.gridTypeX = p.plotTicks ? 1 : 0;
  p.owner = "???";
  p.defPathData = dataFolder;
  p.defPathModel = dataFolder + "/ModelEditor";
  p.modelFileName = kModelFileName;
}

// The folders a file written from the defaults names, made at once with a
// model file that holds no model yet, so that the first start ends in a main
// menu whose workflows all act. A folder that cannot be made is reported by
// the start-up checks that follow.
void DefaultFoldersCreate(const PreferenceSet& p) {
  // The overloads taking an error code do not throw, so a folder that cannot be made does not stop
  // start-up here.
  std::error_code error;
  std::filesystem::create_directories(p.defPathData, error);
  std::filesystem::create_directories(p.defPathModel, error);
  const std::string modelFile = p.defPathModel + "/" + kModelFileName;
  // A model file that already exists is left as it is, so replacing a faulty preferences file does
  // not cost the user the models.
  if (std::filesystem::is_directory(p.defPathModel, error) && !std::filesystem::exists(modelFile, error))
    ModelFileCreateEmpty(modelFile);
}

// `path` serves the message only; the writing itself is given the profile. On false the user has
// already been told that the program exits, so the caller must end start-up without a further
// message.
bool WriteOrSay(const AppProfile& profile, const std::string& path) {
  const WholeFileResult written = PreferenceFileWrite(profile);
  if (written.ok) return true;
  PromptRequest request;
  request.text = "The preferences file " + path + " could not be written:\n" + written.error + "\n\nExiting Brunvel";
  request.icon = PromptIcon::Error;
  CorePrompt(request);
  return false;
}

}  // namespace

// Every slot is filled, whatever the stored count. A profile without these keys gives -1 for count
// and index, which LocateConfiguration takes as a first run, and SameDir then counts as set, so
// the placeholder path of the current user is replaced before it is used.
void PreferenceUsersRead(const AppProfile& profile) {
  PreferenceSet& p = thePreferences;
  p.preferenceUserCount = profile.ProfileIntGet(kSection, "NPreferenceUsers", -1);
  p.preferenceUserIndex = profile.ProfileIntGet(kSection, "PreferenceUserCurrent", -1);
  for (int user = 0; user < PreferenceValues::kMaxUsers; ++user) {
    PreferenceUser& slot = p.preferenceUsers[user];
    slot.name = profile.ProfileStringGet(kSection, fmt::sprintf("User_%d\\Name", user), "[name not found]");
    slot.path = profile.ProfileStringGet(kSection, fmt::sprintf("User_%d\\Path", user), "[path not found]");
    slot.sameDir = profile.ProfileIntGet(kSection, fmt::sprintf("User_%d\\SameDir", user), 1) != 0;
  }
}

// Writes the same keys that PreferenceUsersRead reads, unused slots included, as one group; the
// result is that of the whole group.
bool PreferenceUsersWrite(AppProfile& profile) {
  const PreferenceSet& p = thePreferences;
  return profile.ProfileWriteTogether([&] {
    profile.ProfileIntWrite(kSection, "NPreferenceUsers", p.preferenceUserCount);
    profile.ProfileIntWrite(kSection, "PreferenceUserCurrent", p.preferenceUserIndex);
    for (int user = 0; user < PreferenceValues::kMaxUsers; ++user) {
      const PreferenceUser& slot = p.preferenceUsers[user];
      profile.ProfileStringWrite(kSection, fmt::sprintf("User_%d\\Name", user), slot.name);
      profile.ProfileStringWrite(kSection, fmt::sprintf("User_%d\\Path", user), slot.path);
      profile.ProfileIntWrite(kSection, fmt::sprintf("User_%d\\SameDir", user), slot.sameDir ? 1 : 0);
    }
  });
}

// Checks without throwing: a folder that cannot be examined counts as absent.
void ConfigurationFoldersCheck(ConfigurationLocation& location, const std::string& dataDirectory,
                               const std::string& modelDirectory, const std::string& modelFileName) {
  std::error_code error;
  location.dataDirectory = dataDirectory;
  location.modelDirectory = modelDirectory;
  location.dataDirectoryExists = std::filesystem::is_directory(dataDirectory, error);
  location.modelDirectoryExists = std::filesystem::is_directory(modelDirectory, error);
  const std::filesystem::path modelFile = std::filesystem::path(modelDirectory) / modelFileName;
  // A folder bearing the model file's name does not count as a model file.
  location.modelFileExists =
      std::filesystem::exists(modelFile, error) && !std::filesystem::is_directory(modelFile, error);
  // If the size cannot be read, file_size returns the largest value of its type and not 0, so such
  // a file is not reported as empty.
  location.modelFileEmpty = location.modelFileExists && std::filesystem::file_size(modelFile, error) == 0;
}

std::string ExperimentDatabasePathFor(const std::string& dataDirectory) {
  return dataDirectory + "/" + kExperimentDatabaseName;
}

// The path is stored before the reading and stays set when that fails; a result of 0 means the
// database was read.
void ExperimentDatabaseLoad(const std::string& dataDirectory) {
  theExperimentDatabase.experimentDatabasePath = ExperimentDatabasePathFor(dataDirectory);
  thePreferences.experimentDatabaseLoaded =
      ExperimentDatabaseRead(theExperimentDatabase, theExperimentDatabase.experimentDatabasePath) == 0;
}

// Passes the process's database to the overload that takes one; this is not a recursion.
void ExperimentFieldChoicesFree() { ExperimentFieldChoicesFree(theExperimentDatabase); }

// Each round either returns or writes a file and goes round again, so a new or replaced file must
// pass the same reading as an old one. On an ordinary first start round 0 creates the file and
// round 1 reads it and returns true.
bool LocateConfiguration(ConfigurationLocation& location, AppProfile& profile,
                         const std::filesystem::path& configurationFolder,
                         const std::filesystem::path& dataFolderDefault) {
  PreferenceSet& p = thePreferences;
  OutputChoicesSet(p);

  // Cleared first, so that an early return leaves the existence flags false and no folders from an
  // earlier call.
  location = ConfigurationLocation{};
  location.programDirectory = ProgramDirectory().string();
  location.programFileDirectory = configurationFolder.string();
  const std::string base = location.programFileDirectory;
  p.programFilePath = ProgramFilePath().string();
  p.defPathMain = location.programDirectory;
  p.preferencesDirectory = base;
  p.helpFilePath = location.programDirectory + "/Brunvel.chm";
  // Checked before any path is built, since the first user's file and the default data folder hang
  // on this folder.
  if (base.empty()) {
    Tell("Brunvel cannot find or create its configuration folder\n\nExiting Brunvel");
    return false;
  }
  const std::string dataFolder = dataFolderDefault.empty() ? base + "/User_data" : dataFolderDefault.string();

  PreferenceUsersRead(profile);
  const std::string firstUserFile = base + "/Preferences.txt";
  // The index is tested against the slots before it is used, so the path is looked up only for an
  // index from 0 to kMaxUsers - 1.
  const bool firstRun = p.preferenceUserCount < 1 || p.preferenceUserIndex < 0 ||
                        p.preferenceUserIndex >= PreferenceValues::kMaxUsers ||
                        p.preferenceUsers[p.preferenceUserIndex].path.empty();
  if (firstRun) {
    p.preferenceUserCount = 1;
    p.preferenceUserIndex = 0;
    p.preferenceUsers[0].path = firstUserFile;
  }

  for (int round = 0; round < kMaxRounds; ++round) {
    PreferenceUser& user = p.preferenceUsers[p.preferenceUserIndex];
    // The stored path gives way to the present configuration folder, so a user with this flag
    // follows the folder when it moves.
    if (user.sameDir) user.path = firstUserFile;
    std::error_code error;
    if (!std::filesystem::exists(user.path, error)) {
      const PromptAnswer answer = Ask(PromptIcon::Question, PromptButtons::YesNo,
                                      "Required configuration file " + user.path +
                                          " not found\n\nDo you want to create a new preferences file?");
      // Anything but Yes, a closed box included, counts as a refusal.
      if (answer != PromptAnswer::Yes) {
        p.defPathData = dataFolder;
        Tell("Exiting Brunvel");
        return false;
      }
      FreshSettings(p, dataFolder);
      DefaultFoldersCreate(p);
      PlotOptionsBlock& o = p.plotOptions;
      // All radii of the grid but the last are calculated; none is plotted.
      const double span = o.WDARadiusInc > 0.0 ? (o.WDARadius1 - o.WDARadius0) / o.WDARadiusInc : 0.0;
      // The 0.05 keeps a quotient such as 9.9999 from being floored to 9 instead of 10. The lower
      // bound of 1 keeps the subtraction from wrapping round in the unsigned type: a span of 0
      // gives 0 selected radii.
      const auto selected = static_cast<size_t>(std::clamp(std::floor(span + 0.05), 1.0, 100000.0)) - 1;
      // Both ends of the range are grid points: a span of 10 steps has 11 radii. The upper bound
      // limits the size of the bit lists when the increment is tiny.
      const auto radii = static_cast<size_t>(std::clamp(std::round(span) + 1.0, 1.0, 100001.0));
      o.computeBits[0].assign(radii, false);
      for (size_t k = 0; k < selected && k < radii; ++k) o.computeBits[0][k] = true;
      o.plotBits[0].assign(radii, false);
      p.equilibFitEquilKinMeth[1] = 1;
      if (!WriteOrSay(profile, user.path)) return false;
      Tell("A new preferences file has been created.\n\nUse the main menu item \"Preferences\" to edit it");
      // The user list is stored only once the file is written, so a failed write does not leave
      // the profile naming a file that was never made.
      PreferenceUsersWrite(profile);
      continue;
    }
    std::string dataDirectory;
    std::string modelDirectory;
    // Fills both folder names, which are used further down only when the reading succeeds.
    if (!PreferenceFileRead(p.preferenceUserIndex, base, dataDirectory, modelDirectory, profile)) {
      // A pipe or a device in the file's place is refused unread, and said so.
      const int openError = RegularFileOpenError(user.path);
      const std::string fault = openError == kNotRegularFileError || openError == EISDIR
                                    ? " cannot be read: " + OpenFailureReason(openError)
                                    : " has an obsolete or incorrect format";
      const PromptAnswer answer =
          Ask(PromptIcon::Question, PromptButtons::YesNo,
              "Configuration file " + user.path + fault + "\n\nDo you want to replace it with a corrected version?");
      if (answer != PromptAnswer::Yes) {
        Tell("Exiting Brunvel");
        return false;
      }
      FreshSettings(p, dataFolder);
      DefaultFoldersCreate(p);
      if (!WriteOrSay(profile, user.path)) return false;
      Tell("An updated preferences file has been created.\n\nUse the main menu item \"Preferences\" to edit it");
      continue;
    }

    // A first user has no name in the profile, so the owner from the preferences takes its place;
    // it can be read only now that the file is loaded.
    if (firstRun) p.preferenceUsers[0].name = p.owner;
    p.defPathData = p.actualPathData = dataDirectory;
    p.defPathModel = p.actPathModel = modelDirectory;
    p.modelFileName = kModelFileName;
    // A database that cannot be read leaves the program without one; start-up goes on.
    ExperimentDatabaseLoad(dataDirectory);
    // Missing folders or a missing model file do not make start-up fail here: the result is still
    // true, and the caller has to look at the flags.
    ConfigurationFoldersCheck(location, dataDirectory, modelDirectory, kModelFileName);
    return true;
  }
  // Reached when the last round, too, ended in writing a file, which no round is left to read.
  Tell("Exiting Brunvel");
  return false;
}

}  // namespace brunvel
