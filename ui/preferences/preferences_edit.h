// The "User preferences" workflow: the sheet of preference pages shown until
// it ends with anything but a restart, the changes committed on OK, and the
// state the editor started with restored on Cancel.
#pragma once

#include <string>

namespace brunvel {

class AppProfile;

// The users are saved to profile and the current user's preferences file is
// rewritten on OK; without an argument, the program's own profile.
void PreferencesEdit();
void PreferencesEdit(AppProfile& profile);

// Writes the heading and the current user's name, path and directories to the
// session log.
void UsersAndPathsLog(const std::string& heading);

}  // namespace brunvel
