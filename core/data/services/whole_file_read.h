// Reads a file whole into memory: all its bytes, or nothing when it cannot be
// opened or a read fails, so a caller never works on half a file. Only a
// regular file is read (the open never waits on a pipe or a device).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brunvel {

std::optional<std::string> ReadFileWhole(const std::filesystem::path& path);
// The same, with the error number of the failure (as RegularFileOpen gives it).
std::optional<std::string> ReadFileWhole(const std::filesystem::path& path, int& error);

}  // namespace brunvel
