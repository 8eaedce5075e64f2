// Box reading, the result state and the caption of the Quorbin dialog.
#include "screens/shell/quorbin_dialog_model.h"

#include "util/value_text_formats.h"

namespace brunvel {

// Turns the dialog's box texts into numbers, tracks whether a result exists and is saved, and
// builds the caption.
int32_t QuorbinLeadingInt(const std::string& text) { return text.empty() ? 0 : CStringToInt(text); }

double QuorbinLeadingDouble(const std::string& text) {
  const double value = TextToDouble(text);
  return value == NO_VALUE ? 0.0 : value;
}

QuorbinBoxValues QuorbinBoxesRead(const QuorbinBoxTexts& texts) {
  QuorbinBoxValues v;
  v.points = QuorbinLeadingInt(texts.points);
  v.nMer = QuorbinLeadingInt(texts.nMer);
  // The flag tells an empty box from a typed 0, as both leave 0.0 in the value.
  v.y0Given = !texts.y0.empty();
  v.y0 = v.y0Given ? QuorbinLeadingDouble(texts.y0) : 0.0;
  v.sigma1Given = !texts.sigma1.empty();
  v.sigma1 = v.sigma1Given ? QuorbinLeadingDouble(texts.sigma1) : 0.0;
  v.range = QuorbinLeadingDouble(texts.range);
  v.max12 = QuorbinLeadingDouble(texts.max12);
  v.min12 = QuorbinLeadingDouble(texts.min12);
  v.max3 = QuorbinLeadingDouble(texts.max3);
  v.min3 = QuorbinLeadingDouble(texts.min3);
  // Read without the helper, so NO_VALUE is kept here instead of becoming 0.
  v.cScale = TextToDouble(texts.cScale);
  return v;
}

void QuorbinResultState::AnalysisEnded(bool withMessage, bool filesWritten) {
  // An end with a message leaves both flags alone, so an earlier result keeps its state.
  if (withMessage) return;
  exists_ = true;
  saved_ = filesWritten;
}

std::string QuorbinCaption(const std::string& version) { return "Quorbin equilibrium analysis   Brunvel " + version; }

}  // namespace brunvel
