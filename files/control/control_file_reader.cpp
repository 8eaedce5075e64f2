// The fitting control-file reader: identification line, kind of file, moved
// folders, the statements, the model lookup and the derivations, in order.
#include "files/control/control_file_reader.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "config/key_value_reader.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "files/control/control_data.h"
#include "files/control/control_file_format.h"
#include "files/control/control_file_keys.h"
#include "files/control/control_file_statements.h"
#include "files/control/control_reader_derivations.h"
#include "util/box_list.h"
#include "util/text_helpers.h"

namespace brunvel {

namespace {

constexpr const char* kEndLine = "// End of control file";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The text before the last separator; empty when there is none.
std::string Folder(const std::string& path) {
  for (size_t at = path.size(); at > 0; --at) {
    if (IsSeparator(path[at - 1])) return path.substr(0, at - 1);
  }
  return {};
}

// The text after the last separator.
std::string LastName(const std::string& folder) {
  for (size_t at = folder.size(); at > 0; --at) {
    if (IsSeparator(folder[at - 1])) return folder.substr(at);
  }
  return folder;
}

// The first model of the model file the name matches; failing that, the last
// model when the name is, case ignored, the name its package gave it (a model
// imported under a new name); -1 when none (an empty name matches none).
int32_t ModelLookup(const ControlData& data, const std::string& name) {
  if (name.empty()) return -1;
  const int32_t count = std::clamp(data.modelCount, 0, kModelSlots);
  for (int32_t slot = 0; slot < count; ++slot) {
    const ModelRecord& model = data.slots()[static_cast<size_t>(slot)];
    if (ModelNamesMatch(name, {model.name, model.alternateNames[0], model.alternateNames[1]})) return slot;
  }
  if (count > 0 && StringCompareNoCase(name, data.slots()[static_cast<size_t>(count - 1)].packageName) == 0)
    return count - 1;
  return -1;
}

bool Finish(ControlData& data) {
  if (data.currentSlot >= kWorkingSlot) return false;
  data.FlagTablesClear();
  return true;
}

}  // namespace

void ControlPathPrefixes(const std::string& written, const std::string& current, std::string& oldPrefix,
                         std::string& newPrefix) {
  oldPrefix.clear();
  newPrefix.clear();
  if (written == current) return;
  const std::string writtenFolder = Folder(written);
  const std::string currentFolder = Folder(current);
  if (writtenFolder == currentFolder) return;
  // Equal trailing names, each with the separator before it.
  size_t common = 0;
  std::string w = writtenFolder;
  std::string c = currentFolder;
  while (!w.empty() && !c.empty()) {
    const std::string name = LastName(w);
    if (name != LastName(c)) break;
    const size_t cut = name.size() + 1;
    common += cut;
    w.resize(w.size() >= cut ? w.size() - cut : 0);
    c.resize(c.size() >= cut ? c.size() - cut : 0);
  }
  oldPrefix = writtenFolder.substr(0, writtenFolder.size() - std::min(common, writtenFolder.size()));
  newPrefix = currentFolder.substr(0, currentFolder.size() - std::min(common, currentFolder.size()));
}

bool ControlFileRead(ControlData& data, const std::string& path, bool quiet, std::vector<std::string>* warnings,
                     std::string* refusal) {
  // A refusal ends the read; a caller that tells it itself takes its text.
  const auto refuse = [refusal](std::string text) {
    if (refusal == nullptr) {
      CoreMessageShow(PromptIcon::Error, std::move(text));
    } else {
      text.erase(0, text.find_first_not_of('\n'));
      *refusal = std::move(text);
    }
    return false;
  };
  std::ifstream file;
  if (int error = 0; !RegularFileOpen(file, path, error))
    return refuse("\nCan't open control file " + path + "\n" + OpenFailureReason(error));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  file.close();

  ControlFileRecord& c = data.record();
  int32_t format = 0;
  int32_t programVersion = 0;
  // Nothing was read, so the file is refused: a screen that showed a model
  // before must not take this file as its own (its Store would overwrite it).
  if (lines.empty() || !ControlFileHeaderParse(lines[0], format, programVersion, c.analysisLetter))
    return refuse("The format of the control file is invalid, so nothing will be loaded");
  if (c.kineticCalculator && c.analysisLetter != 'K') {
    return refuse(fmt::format(
        "\nControl file {}\nis not a kinetic calculator control file; use option \"Fit preprocessed data\" from the main menu",
        path));
  }
  if (!c.kineticCalculator && c.analysisLetter == 'K') {
    return refuse(fmt::format(
        "\nControl file {}\nis a kinetic calculator control file; use option \"Kinetics\" from the main menu",
        path));
  }
  std::string writtenPath;
  std::string unused;
  QuotedValueSplit(lines[0], writtenPath, unused);
  ControlPathPrefixes(writtenPath, path, c.rebaseFrom, c.rebaseTo);

  std::vector<std::string> found;
  if (format > kControlFormatVersion) {
    found.push_back("The control file's format version is " + std::to_string(format) +
                    ", but Brunvel only supports version <= " + std::to_string(kControlFormatVersion));
  }
  bool ended = false;
  for (const std::string& line : lines) ended = ended || line == kEndLine;
  if (!ended) {
    found.push_back("The control file ends before its last line \"" + std::string(kEndLine) +
                    "\"; what follows line " + std::to_string(lines.size()) + " keeps its defaults");
  }

  auto staging = std::make_unique<ControlReadStaging>();
  ControlKeyTable table;
  ControlKeyTableBuild(c, *staging, data.preferences(), table);
  ControlReadPrefill(c, *staging, data.preferences());
  lines.erase(lines.begin());
  ControlStatementsApply(std::move(lines), table, *staging, c, path, found);

  ControlReadDeriveBeforeModel(c, *staging);
  int32_t slot = ModelLookup(data, staging->modelName);
  // A model file longer than the slots: the model may lie past them.
  if (slot < 0 && !staging->modelName.empty() && data.modelFileTotal > data.modelCount) {
    data.ModelPastSlotsTake(staging->modelName);
    slot = ModelLookup(data, staging->modelName);
  }
  data.currentSlot = slot < 0 ? kWorkingSlot : slot;
  if (slot < 0 && !quiet) {
    found.push_back(fmt::sprintf("The model name \"%s\" was not found in the model file", staging->modelName));
  }
  ControlReadDeriveWithModel(data, *staging, path);

  if (warnings != nullptr) {
    warnings->insert(warnings->end(), found.begin(), found.end());
  } else {
    ControlFileWarningsShow(path, found);
  }
  return Finish(data);
}

void ControlFileWarningsShow(const std::string& path, const std::vector<std::string>& warnings) {
  if (!warnings.empty())
    CoreMessageShow(PromptIcon::Warning, "Reading the control file " + path + ":\n" + BoxListText(warnings));
}

}  // namespace brunvel
