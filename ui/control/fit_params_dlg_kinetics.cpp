// Typing a kinetic constant: the constants that copy it follow, the user
// equations are evaluated again, and a model constraint with at most one open
// constant is completed in its box; the constraint check before storing.
#include "ui/control/fit_params_dlg.h"

#include <QLineEdit>

#include <cstdio>

#include "config/preference_set.h"
#include "core/data/services/prompt_services.h"
#include "equations/eqn_services.h"
#include "screens/control/model_constraint.h"
#include "util/tracked_files.h"
#include "util/value_text_formats.h"

namespace brunvel {

// Moves what is typed into the record first, then copies the constants of the model's reactions
// from it, so the caller gets current values. The count is clamped to what the record can hold; a
// model without reactions gives three empty lists and sets no symbols.
KineticValues CFitParamsDlg::KineticValuesFromScreen() {
  KineticEditsToData();
  const ControlFileRecord& c = Record();
  const size_t n = static_cast<size_t>(std::clamp(model_.currentModel().reactionCount, 0, kControlReactions));
  KineticValues values;
  values.Keq.assign(c.Keq.begin(), c.Keq.begin() + static_cast<std::ptrdiff_t>(n));
  values.kf.assign(c.kf.begin(), c.kf.begin() + static_cast<std::ptrdiff_t>(n));
  values.kr.assign(c.kr.begin(), c.kr.begin() + static_cast<std::ptrdiff_t>(n));
  // The evaluator sees the rate constants under their one-based names.
  char name[24];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(name, sizeof name, "kf(%d)", static_cast<int>(i + 1));
    EqnSymbolSetReal(name, values.kf[i]);
    std::snprintf(name, sizeof name, "kr(%d)", static_cast<int>(i + 1));
    EqnSymbolSetReal(name, values.kr[i]);
  }
  return values;
}

// Runs only for the box with the focus. Texts this handler writes into other boxes therefore
// cannot start it again for them, and one typed change does not cascade.
void CFitParamsDlg::OnKineticEditChange(int id) {
  if (FocusId() != id) return;
  ControlFileRecord& c = Record();
  // The boxes are numbered by column, six rows each, Keq then kf then kr. With firstReaction 3,
  // the id kKeqEditFirst + 8 gives column 1 (kf) and row 2, so reaction 5, counted from zero.
  const int column = (id - kKeqEditFirst) / 6;
  const int reaction = (id - kKeqEditFirst) % 6 + c.firstReaction;
  const size_t r = static_cast<size_t>(reaction);
  model_.KineticParamTextSet(-1, column == 0 ? 12 : column == 1 ? 10 : 11, reaction, -1);
  model_.KineticRelationsEvaluate(c.eqnU, id, reaction);
  bool& fromFit = column == 0 ? c.KeqFromFit[r] : column == 1 ? c.kfFromFit[r] : c.krFromFit[r];
  // A value typed over a fitted one no longer comes from the fit; while the screen itself is being
  // filled the mark stays.
  if (fromFit && !screenFilling_) {
    fromFit = false;
    ParameterBoxPaint(id);
  }
  const ModelRecord& model = model_.currentModel();
  const int constraints = std::clamp(model.constraintCount, 0, kMaxModelConstraints);
  for (int k = 0; k < constraints; ++k) {
    const std::string& text = model.constraintTexts[static_cast<size_t>(k)];
    const auto factors = ConstraintParse(text, model.reactionCount);
    if (!factors) {
      SessionLogWriteText(false, "Constraint not completed, not a product and quotient of kf(n) and kr(n): " + text);
      continue;
    }
    // The screen is read again for each constraint, so a constant completed for one is there for
    // the next.
    const std::optional<ConstraintCompletion> completion =
        ConstraintComplete(*factors, KineticValuesFromScreen(), column, reaction);
    if (!completion) continue;
    // Only the six reactions in view have boxes. With firstReaction 3, a target reaction 10 gives
    // row 7 and is passed over.
    const int row = completion->target.reaction - c.firstReaction;
    if (row < 0 || row >= 6) continue;
    // A preference of zero or less means nine digits.
    const int digits = thePreferences.controlScreenNSigDig > 0 ? thePreferences.controlScreenNSigDig : 9;
    TextSet(ControlPage::kScreen, (completion->target.reverse ? kKrEditFirst : kKfEditFirst) + row,
            DoubleTextCompact(completion->value, digits));
  }
  // The grid of every reaction's constants shows what the rows now hold.
  KinConstGridFollowBoxes();
}

// Returns true when the values on the screen raise no message; otherwise shows it and returns
// false. Taking the values also stores the typed constants in the record.
bool CFitParamsDlg::ModelConstraintCheck() {
  const ModelRecord& model = model_.currentModel();
  const int count = std::clamp(model.constraintCount, 0, kMaxModelConstraints);
  const std::vector<std::string> constraints(model.constraintTexts.begin(), model.constraintTexts.begin() + count);
  const std::string message = ModelConstraintMessage(constraints, KineticValuesFromScreen(), model.reactionCount);
  if (message.empty()) return true;
  CoreMessageShow(PromptIcon::None, message);
  return false;
}

}  // namespace brunvel
