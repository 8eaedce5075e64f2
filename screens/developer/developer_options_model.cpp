// Labels, texts and warnings of the developer options.
#include "screens/developer/developer_options_model.h"

#include "core/data/text/blank_trim.h"
#include "core/data/text/developer_option_info.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

}  // namespace

// Turns the rows of the option tables into captions and parameter labels, and works out from them
// what a click shows and which options get a store warning. A click goes through
// DeveloperParamLabels and the warnings through DeveloperOptionCaption, so the table text decides
// both. Option numbers count from 1, and nothing is kept between calls.
std::string DeveloperOptionCaption(int n) {
  return std::string(TrailingBlanksTrimmed(DeveloperOptionInfo::DEVELOPEROPTION_CAPTIONS(n).str()));
}

std::string DebugOutputCaption(int n) {
  return std::string(TrailingBlanksTrimmed(DeveloperOptionInfo::DEBUGOUTPUT_CAPTIONS(n).str()));
}

std::vector<std::string> DeveloperParamLabels(int n) {
  const std::string row = DeveloperOptionInfo::DEVELOPEROPTION_PARAMLABELS(n).str();
  const size_t first = row.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::string text = row.substr(first, row.find_last_not_of(' ') - first + 1);
  std::vector<std::string> labels;
  size_t start = 0;
  while (start <= text.size()) {
    // Clamping a missing ";" to the text's size picks up the last label. "A;;B" gives "A", skips
    // the empty piece at 2, gives "B" with end 4, and start 5 ends the loop.
    const size_t end = std::min(text.find(';', start), text.size());
    if (end > start) labels.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return labels;
}

bool DeveloperOptionClicked(int n, bool checked, ParamPairsView& view) {
  view = ParamPairsView{};
  if (!checked) return true;
  const std::vector<std::string> labels = DeveloperParamLabels(n);
  // False tells the caller to leave the pairs as they are, whereas the true of an unchecked box
  // comes with a cleared view that hides them.
  if (labels.empty()) return false;
  // Labels beyond the sixth have no pair and are dropped.
  for (size_t k = 0; k < view.shown.size(); ++k) {
    view.shown[k] = k < labels.size();
    if (k < labels.size()) view.labels[k] = labels[k];
  }
  return true;
}

std::string DeveloperParamText(double value) { return DoubleTextCompact6(value); }

double DeveloperParamFromText(const std::string& text) { return TextToDouble(text.substr(0, 29)); }

std::vector<std::string> DeveloperOptionStoreWarnings(const DeveloperValues& values) {
  std::vector<std::string> warnings;
  for (int n = 1; n <= kDeveloperOptionCount; ++n) {
    if (!values.options[static_cast<size_t>(n - 1)]) continue;
    const std::string caption = DeveloperOptionCaption(n);
    if (caption.find(" [not") != std::string::npos) {
      warnings.push_back("WARNING: Developer option is no longer available:\n\n" + caption);
    }
  }
  return warnings;
}

}  // namespace brunvel
