// The tips of the control screen's own controls, built when a tip is asked for.
#include "ui/control/fit_params_dlg.h"

#include <QHelpEvent>
#include <QToolTip>

#include <cstdio>
#include <ctime>

#include "screens/control/control_screen_tips.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

const char* const kMatrixTip =
    "This parameter is specified as a matrix.\nTo change to a scalar, right-click and choose 'Fit' or 'Hold constant'.";
const char* const kScalarTip =
    "This parameter is specified as a scalar.\nTo change to a matrix, right-click and choose 'Matrix'.";

}  // namespace

// Answers only for a widget whose object name is a number and which is the very widget
// screenControls_ holds under that id. The pointer comparison matters because ids may repeat on
// other pages. Events that do not match go on to QDialog.
bool CFitParamsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* widget = qobject_cast<QWidget*>(watched);
    bool number = false;
    const int id = widget ? widget->objectName().toInt(&number) : 0;
    const auto it = screenControls_.find(id);
    if (number && it != screenControls_.end() && it->second == widget) {
      const std::string text = TipText(id);
      // An empty text takes down a tip still showing from another control; the event counts as
      // handled either way.
      if (text.empty())
        QToolTip::hideText();
      else
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromStdString(text), widget);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The first matching id range or single id decides, and an empty result means no tip.
std::string CFitParamsDlg::TipText(int id) const {
  const ControlFileRecord& c = model_.record();
  const ModelRecord& model = model_.currentModel();
  const bool fromFile = model_.currentSlot < kModelSlots;
  if (id >= kReactionLabelFirst && id < kReactionLabelFirst + 6) {
    if (!fromFile) return "";
    // Label ids count visible rows, so the scroll offset is added: the third label with
    // firstReaction 3 is index 5, shown as "rxn 6".
    const int reaction = c.firstReaction + id - kReactionLabelFirst;
    char text[400];
    std::snprintf(text, sizeof text, "rxn %d:  %s", reaction + 1, model.reactionNames[static_cast<size_t>(reaction)].c_str());
    return text;
  }
  // Three runs of six boxes share one row calculation: offset 14 gives row 2, and with
  // firstReaction 3 that is index 5, reaction 6.
  if (id >= kKeqEditFirst && id < kKeqEditFirst + 18) {
    const int row = (id - kKeqEditFirst) % 6;
    const size_t i = static_cast<size_t>(c.firstReaction + row);
    const int reaction = static_cast<int>(i) + 1;
    // The three values come from the boxes as typed now, while the limits come from the record.
    if (id < kKfEditFirst)
      return KeqTip(reaction, TextToDouble(Text(ControlPage::kScreen, kKeqEditFirst + row)),
                    TextToDouble(Text(ControlPage::kScreen, kKfEditFirst + row)),
                    TextToDouble(Text(ControlPage::kScreen, kKrEditFirst + row)), c.KeqLo[i], c.KeqHi[i]);
    if (id < kKrEditFirst) return RateTip(false, reaction, c.kfLo[i], c.kfHi[i]);
    return RateTip(true, reaction, c.krLo[i], c.krHi[i]);
  }
  if (id >= kParamLabelFirst && id < kParamLabelFirst + 8)
    return id - kParamLabelFirst == c.extCoeffPar ? ExtinctionLabelTip(c.numDataSets) : "";
  // Eight rows of seven species columns: offset 16 is row 2, column 2, which is species index 5
  // when firstSpecies is 3.
  if (id >= kMolParEditFirst && id < kMolParEditFirst + 56) {
    const int row = (id - kMolParEditFirst) / 7;
    const size_t r = static_cast<size_t>(row), s = static_cast<size_t>(c.firstSpecies + (id - kMolParEditFirst) % 7);
    // Per-set values stop at 32, however many data sets the record counts.
    if (row == c.extCoeffPar && c.numDataSets > 0) {
      std::vector<double> perSet(c.molParCell[s].begin(), c.molParCell[s].begin() + std::min(c.numDataSets, 32));
      return ExtinctionTip(c.speciesName[s], c.molPar[r][s], perSet);
    }
    // Both names can point at the same row; this test then catches it first, so it must look at
    // both addenda.
    if (row == c.paramRowBM1)
      return c.addendum[1].kind == 2 || (row == c.paramRowKs && c.addendum[0].kind == 1) ? kMatrixTip : kScalarTip;
    if (row == c.paramRowKs) return c.addendum[0].kind == 1 ? kMatrixTip : kScalarTip;
    return LimitsTip(c.molParLo[r][s], c.molParHi[r][s]);
  }
  // The box may show the path without its leading folder, so the tip puts the cut prefix back.
  if (id == kControlFileNameEdit)
    return c.pathPrefixLength ? c.controlFilePath.substr(0, static_cast<size_t>(c.pathPrefixLength)) + controlFileName_
                              : controlFileName_;
  if (id == kModelCombo) return ModelTip(fromFile ? &model.name : nullptr, model.storedDate);
  if (id == kBestFitButton) return BestFitTip(controlFileName_);
  if (const std::optional<std::string> fixed = FixedControlTip(id, model_.preferences().developerMode)) return *fixed;
  // Controls without a tip of their own get the time at the moment of asking.
  return DateTimeTip(static_cast<int64_t>(std::time(nullptr)));
}

}  // namespace brunvel
