// Blank tables, whole-table assignment and the equation block layout.
#include "models/model_param_table.h"

#include <cstring>

namespace brunvel {

// Resets and copies parameter tables and converts equation lines to and from their byte block.
// SetBlank leaves the analysis letter, calculation types, equation block and error flag as they
// were, so a reused table needs those cleared separately. Both block functions rely on text
// starting at byte 16 and must change together.
void ModelParamTable::SetBlank(ModelParamTable& table) {
  table.paramCount = kModelParamsPerSpecies;
  for (int p = 0; p < kModelParamsPerSpecies; ++p) {
    table.names[p] = "Parameter " + std::to_string(p + 1);
    table.briefNames[p].clear();
    table.symbols[p].clear();
    table.types[p] = 0;
    table.scales[p] = 1.0;
    table.fit[p].fill(0);
    table.rq[p].fill(0);
    table.defaultValue[p].fill(0.0);
    table.rangeLow[p].fill(0.0);
    table.rangeHigh[p].fill(1e20);
  }
}

void ModelParamTable::Assign(ModelParamTable& target, const ModelParamTable& source) {
  if (&target != &source) target = source;
}

void ModelParamTable::CalcTypesClear() {
  for (auto& row : calcType) row.fill(0);
}

std::vector<char> EquationBlockBuild(const std::vector<std::string>& lines) {
  // Lines "a=b" and "c" give 17 + 4 + 2 = 23 bytes, with text at 16 and 20; the zero fill supplies
  // the terminators.
  size_t size = 16 + 1;
  for (const std::string& line : lines) size += line.size() + 1;
  std::vector<char> block(size, 0);
  const auto size32 = static_cast<int32_t>(size);
  std::memcpy(block.data(), &size32, sizeof size32);
  size_t at = 16;
  for (const std::string& line : lines) {
    std::memcpy(block.data() + at, line.data(), line.size());
    at += line.size() + 1;
  }
  return block;
}

std::vector<std::string> EquationBlockLines(const std::vector<char>& block) {
  std::vector<std::string> lines;
  if (block.size() < 17) return lines;
  size_t at = 16;
  // A zero where a line should start ends the list, so an empty line hides those after it.
  while (at < block.size() && block[at] != 0) {
    const char* start = block.data() + at;
    const size_t length = strnlen(start, block.size() - at);
    lines.emplace_back(start, length);
    at += length + 1;
  }
  return lines;
}

}  // namespace brunvel
