// The control screen's control-file choice without widgets.
#include "screens/control/control_file_choice.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "core/data/services/prompt_services.h"
#include "files/control/control_file_reader.h"
#include "files/recent_file_list.h"
#include "screens/control/control_equation_check.h"
#include "screens/control/last_control_file.h"
#include "util/box_list.h"

namespace brunvel {

// Works out control-file names and loads one file into the screen's model. A load fills the live
// record, checks the user equations against the file's control equations, and only then updates
// the shared last-file record, the on-disk snapshot and the stored copy. LastControlFilePath
// consults that shared record before it falls back on the recent list.
std::string RecentMarkStrip(const std::string& path) {
  return path.size() >= 2 && path[1] == ' ' ? path.substr(2) : path;
}

std::string ScriptCopyPath(const std::string& path, int32_t number) {
  const std::string extension = ".abc";
  std::string base = path;
  if (base.size() >= extension.size() && base.compare(base.size() - extension.size(), extension.size(), extension) == 0)
    base.resize(base.size() - extension.size());
  const std::string marker = "_script";
  // The marker plus three digits is ten characters: "run_script007.abc" with number 12 is cut to
  // "run" and becomes "run_script012.abc".
  const size_t suffix = marker.size() + 3;
  // The size test must come first, as a shorter base would make the subtraction wrap around.
  if (base.size() >= suffix && base.compare(base.size() - suffix, marker.size(), marker) == 0 &&
      std::all_of(base.end() - 3, base.end(), [](char c) { return c >= '0' && c <= '9'; }))
    base.resize(base.size() - suffix);
  char name[32];
  std::snprintf(name, sizeof name, "_script%03d", number);
  return base + name + extension;
}

std::string ControlFileFolder(const std::string& path) {
  const size_t last = path.find_last_of("/\\");
  return last == std::string::npos ? path : path.substr(0, last);
}

std::string RecentListKinds(bool showOnlyValid, bool kineticCalculator) {
  if (!showOnlyValid) return "EFRSJK";
  return kineticCalculator ? "K" : "EFRSJ";
}

std::string LastControlFilePath(bool kineticCalculator) {
  const std::string kinds = RecentListKinds(true, kineticCalculator);
  const auto runs = [&kinds](char letter) { return letter != 0 && kinds.find(letter) != std::string::npos; };
  const LastControlFile& last = TheLastControlFile();
  // A remembered file of another kind is passed over but not cleared, so a screen that runs its
  // kind can still get it.
  if (!last.path.empty() && runs(last.analysisLetter)) return last.path;
  std::vector<RecentFileEntry> entries;
  if (RecentFilesRead(kRecentControlFilesList, entries) <= 0) return {};
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    if (runs(entry->kind)) return entry->path;
  return {};
}

bool ControlFileLoad(ControlScreenModel& model, const std::string& path, bool quiet, std::string* refusal) {
  ControlFileRecord& c = model.record();
  c.controlFilePath = path;
  c.editCaret = -1;
  std::vector<std::string> warnings;
  // A read that succeeds but leaves currentSlot at kModelSlots or above counts as failed.
  const bool read = ControlFileRead(model, path, quiet, refusal != nullptr ? &warnings : nullptr, refusal) &&
                    model.currentSlot < kModelSlots;
  // The reader's own refusal has precedence, then its collected warnings; the fixed sentence
  // serves only when both are empty.
  if (refusal != nullptr && !read && refusal->empty())
    *refusal = warnings.empty() ? "It names no model of the model file." : BoxListText(warnings);
  // A file that was read keeps the warnings a user is told on every road.
  if (refusal != nullptr && read) ControlFileWarningsShow(path, warnings);
  if (!read) return false;
  // A user equation that sets what the file's control equations compute is
  // refused here, as it is when typed, not first when a fit starts.
  if (std::optional<std::string> refused = ControlFileEquationRefusal(c, path)) {
    // Without a refusal string the reason goes to a message box, whatever quiet says.
    if (refusal != nullptr)
      *refusal = std::move(*refused);
    else
      CoreMessageShow(PromptIcon::Error, std::move(*refused));
    return false;
  }
  TheLastControlFile().path = path;
  TheLastControlFile().analysisLetter = c.analysisLetter;
  // StoreOverAsk compares the disk with this snapshot; without it, storing back to the same path
  // would raise its question.
  ControlFileSeenTake(model.seenOnDisk, path);
  ControlScreenModel::CopyControlData(model, model.StoredCopy());
  return true;
}

}  // namespace brunvel
