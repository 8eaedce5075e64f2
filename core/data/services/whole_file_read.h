// Reads a file whole into memory: all its bytes, or nothing when it cannot be
// opened or a read fails, so a caller never works on half a file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brunvel {

std::optional<std::string> ReadFileWhole(const std::filesystem::path& path);

}  // namespace brunvel
