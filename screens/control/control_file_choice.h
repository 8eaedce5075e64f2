// Choosing a control file for the control screen: the one load behind
// browsing, the recent list, "Last" and scripts, and the names it uses.
#pragma once

#include <cstdint>
#include <string>

#include "screens/control/control_screen_model.h"

namespace brunvel {

// An entry of the recent list begins with a one-character mark and a blank;
// the path without them (any other text unchanged).
std::string RecentMarkStrip(const std::string& path);

// The name a script's copy of a control file is stored under: a genuine
// "_script" + three digits suffix of the base name is replaced, any other
// name keeps its whole base; "_script%03d.abc" follows.
std::string ScriptCopyPath(const std::string& path, int32_t number);

// The folder part of a path, up to (not including) its last '/' or '\'; the
// whole path when it has neither.
std::string ControlFileFolder(const std::string& path);

// The analysis letters the recent list offers: every kind, or with the
// preference showOnlyValidInLastList those this screen can run.
std::string RecentListKinds(bool showOnlyValid, bool kineticCalculator);

// The file "Last" reloads on the kinetic calculator or on the other control
// screens: of the kinds that screen runs (RecentListKinds with only valid ones),
// the control file chosen or stored last since the program started, else the
// newest such entry of the recent list; empty when none. A screen never
// reaches for a file of a kind it refuses.
std::string LastControlFilePath(bool kineticCalculator);

// Reads the control file into the screen's engine, makes it the stored copy
// and the last control file. False when it cannot be read or its model is not
// in the model file (the stored copy then stays as it was). quiet is passed
// to the reader unchanged. With refusal given, a file refused is not told in
// a box: *refusal receives the reader's reason (the refusal, else its
// warnings), for a caller that tells it itself. The model's equations are
// left to the caller: they read the values the screen shows, which the
// file's are only once shown.
bool ControlFileLoad(ControlScreenModel& model, const std::string& path, bool quiet,
                     std::string* refusal = nullptr);

}  // namespace brunvel
