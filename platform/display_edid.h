// Monitor descriptions from the EDID blocks the kernel's display drivers
// publish (/sys/class/drm/<connector>/edid): manufacturer, EDID version and
// revision, and the largest image size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace brunvel {

struct DisplayEdidRecord;

// The description in one block: nothing unless the block is at least 128
// bytes long, begins with the EDID header 00 FF FF FF FF FF FF 00 and its
// first 128 bytes sum to 0 modulo 256.
std::optional<DisplayEdidRecord> DisplayEdidParse(std::string_view block);

// Empties list and appends the description of every valid block under root,
// in the order of the connector names. False when root cannot be listed.
bool DisplayEdidRead(std::vector<DisplayEdidRecord>& list,
                     const std::filesystem::path& root = "/sys/class/drm");

}  // namespace brunvel
