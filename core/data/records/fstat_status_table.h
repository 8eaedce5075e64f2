// The F-statistics status table that the fit screen's F-statistics list
// shows: lines ended by a newline, cells separated by tabs, at most 999
// characters. The core's status-table routine replaces it on the fit thread;
// the interface copies it at each status update.
#pragma once

#include <string>
#include <string_view>

namespace FSTATTABLE {

inline constexpr size_t kStatusTableChars = 999;

// Replaces the table (cut to kStatusTableChars characters).
void StatusTableSet(std::string_view text);
// A copy of the table as it stands.
std::string StatusTableCopy();

}  // namespace FSTATTABLE
