// Underscored headings and tab-separated rows for the multi-fit summaries.
#include "core/fit/summary_texts.h"

bool TEXT_BLANKSTOUNDERSCORE(std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  const size_t length = last == std::string::npos ? 0 : last + 1;
  if (length < 2) return false;
  bool seen = false;
  for (size_t k = 0; k < length; ++k) {
    if (text[k] != ' ') {
      // Leading blanks stay because nothing has been seen yet: "  a b " becomes "  a_b ".
      seen = true;
    } else if (seen) {
      text[k] = '_';
    }
  }
  return seen;
}

void TEXT_COLUMNSTOTABS(std::string& text) {
  std::string fields;
  bool inBlanks = false;
  for (const char c : text) {
    if (c == ' ') {
      // Blanks before the first field set no flag, and trailing ones never reach the tab below.
      inBlanks = !fields.empty();
      continue;
    }
    if (inBlanks) fields += '\t';
    inBlanks = false;
    fields += c;
  }
  // Each tab stands for at least one blank, so this only pads and never cuts.
  fields.resize(text.size(), ' ');
  text = std::move(fields);
}
