// Merging by key: values are compared as text, as the file holds them.
#include "config/preference_text_merge.h"

#include <map>
#include <optional>
#include <vector>

namespace brunvel {

namespace {

struct KeyedLine {
  std::string key;    // empty for a line without one
  std::string value;  // the text between the first and the second TAB
  std::string line;
};

std::vector<KeyedLine> KeyedLines(const std::string& text) {
  std::vector<KeyedLine> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    KeyedLine keyed;
    keyed.line = text.substr(start, end - start);
    const size_t tab = keyed.line.find('\t');
    if (tab != std::string::npos && keyed.line.rfind("//", 0) != 0) {
      keyed.key = keyed.line.substr(0, tab);
      const size_t next = keyed.line.find('\t', tab + 1);
      keyed.value = keyed.line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
    }
    lines.push_back(std::move(keyed));
    start = end + 1;
  }
  return lines;
}

std::map<std::string, const KeyedLine*> ByKey(const std::vector<KeyedLine>& lines) {
  std::map<std::string, const KeyedLine*> keyed;
  for (const KeyedLine& line : lines)
    if (!line.key.empty()) keyed.emplace(line.key, &line);
  return keyed;
}

std::optional<std::string> ValueOf(const std::map<std::string, const KeyedLine*>& keyed, const std::string& key) {
  const auto found = keyed.find(key);
  if (found == keyed.end()) return std::nullopt;
  return found->second->value;
}

}  // namespace

std::string PreferenceTextMerge(const std::string& ours, const std::string& opened, const std::string& now) {
  const std::vector<KeyedLine> ourLines = KeyedLines(ours);
  const std::vector<KeyedLine> openedLines = KeyedLines(opened);
  const std::vector<KeyedLine> nowLines = KeyedLines(now);
  const auto ourKeys = ByKey(ourLines);
  const auto openedKeys = ByKey(openedLines);
  const auto nowKeys = ByKey(nowLines);

  std::string merged;
  auto add = [&merged](const std::string& line) { merged += line + '\n'; };
  for (const KeyedLine& line : ourLines) {
    if (line.key.empty() || ValueOf(openedKeys, line.key) != line.value) {
      add(line.line);
      continue;
    }
    // A key the file no longer holds (an older copy, a synchronising tool or
    // an editor cut it) keeps this copy's value: the program holds a whole
    // set, and a key left out would fall back to its default at next start.
    const auto there = nowKeys.find(line.key);
    add(there != nowKeys.end() ? there->second->line : line.line);
  }
  // Keys this copy had neither when it opened nor now came from the other copy;
  // a key it dropped since opening stays dropped.
  for (const KeyedLine& line : nowLines) {
    if (line.key.empty() || ourKeys.count(line.key) != 0) continue;
    if (ValueOf(openedKeys, line.key).has_value()) continue;
    add(line.line);
  }
  return merged;
}

}  // namespace brunvel
