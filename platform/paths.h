// Where the program and its per-user files live on Linux, and stored paths
// made usable here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace brunvel {

// The running executable and its folder (the "program directory").
std::filesystem::path ProgramFilePath();
std::filesystem::path ProgramDirectory();

// $XDG_CONFIG_HOME/brunvel, or ~/.config/brunvel: holds what the program keeps
// per user (application profile, preferences of the first user, recent-file
// lists). Created with mode 0700 when missing; an empty path if that failed.
std::filesystem::path UserConfigDirectory();

// ~/Brunvel: the user data folder a new profile starts with (its model folder
// lies inside it), visible in the user's home unlike the configuration. Empty
// when HOME names no absolute folder. Nothing is created here.
std::filesystem::path UserDataDirectoryDefault();

// A path read from a stored file, possibly written on another system with '\'
// separators, with '/' separators. A drive-letter path stays as it is (and so
// will not be found); it is never guessed at.
std::string StoredPathToLocal(std::string_view stored);

}  // namespace brunvel
