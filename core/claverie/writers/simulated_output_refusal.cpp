// The check every simulated write passes before it replaces a file, and the
// refusal that stops the job.
#include "core/claverie/writers/simulated_output_refusal.h"

#include <filesystem>
#include <map>
#include <vector>

#include "core/claverie/writers/foreign_file_question.h"
#include "core/claverie/writers/simulated_file_ledger.h"
#include "core/claverie/writers/simulated_job_files.h"
#include "core/claverie/writers/simulated_replace_consents.h"

namespace brunvel {

namespace {

namespace fs = std::filesystem;

// "a, b in folder; c in other": each folder named once.
std::string FilesNamed(const std::vector<std::string>& paths) {
  std::map<std::string, std::vector<std::string>> byFolder;
  for (const std::string& path : paths)
    byFolder[fs::path(path).parent_path().string()].push_back(fs::path(path).filename().string());
  std::string text;
  for (const auto& [folder, names] : byFolder) {
    if (!text.empty()) text += "; ";
    for (size_t k = 0; k < names.size(); ++k) text += (k == 0 ? "" : ", ") + names[k];
    text += " in " + folder;
  }
  return text;
}

// What the refusal at path did to the job's files, told as it happened.
std::string RefusalText(const std::string& path, const SimOutputRollBack& rollBack) {
  std::string text = "The simulated file " + path +
                     " would replace a file that no simulation wrote; the simulation was stopped there.";
  if (!rollBack.removed.empty())
    text += " The files it had made new were removed: " + FilesNamed(rollBack.removed) + ".";
  if (rollBack.removed.empty() && rollBack.kept.empty()) text += " It had made no new file.";
  if (!rollBack.kept.empty()) {
    text += " These files it had made new could not be removed:";
    for (size_t k = 0; k < rollBack.kept.size(); ++k)
      text += (k == 0 ? " " : "; ") + rollBack.kept[k].first + " (" + rollBack.kept[k].second + ")";
    text += ".";
  }
  if (!rollBack.replaced.empty())
    text += " These files it had written over with your agreement keep the simulated data: " +
            FilesNamed(rollBack.replaced) + ".";
  return text;
}

}  // namespace

bool SimOutputReplaceAllowed(const std::string& path, std::string& refusal) {
  if (SimOutputJobRefused()) {
    refusal = "The simulation had stopped before " + path + "; it was not written.";
    return false;
  }
  if (SimulationMayWriteAt(path) || SimOutputWrittenByThisJob(path)) return true;
  if (SimOutputReplaceAgreed(path)) {
    SimOutputAgreedReplaceNote(path);
    return true;
  }
  if (ForeignFileReplaceAsked(path)) {
    SimOutputReplaceAgree(path);
    SimOutputAgreedReplaceNote(path);
    return true;
  }
  refusal = RefusalText(path, SimOutputJobRefuse());
  return false;
}

}  // namespace brunvel
