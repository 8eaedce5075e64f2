// The mouse on the control screen's parameter boxes: right click for fit or
// hold, Shift with right click for linear or logarithmic (from the keyboard
// the context-menu key or Shift+F10, and Shift with the context-menu key, on
// the box with the focus), Shift with left
// click for the limits, the Ks and BM1 rows' matrix menu, a double click that
// empties a kinetic model's reaction, Delete on the dropped-down recent list,
// and a box's colour again as the keyboard enters or leaves it.
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_params_box_watch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <functional>

#include "core/data/services/prompt_services.h"
#include "files/recent_file_list.h"
#include "screens/control/analysis_field_marking.h"
#include "screens/control/control_file_choice.h"
#include "screens/control/recent_entry_position.h"
#include "ui/control/limits_dlg.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

constexpr int kMenuFit = 32814, kMenuMatrix = 32815, kMenuHold = 32816;

// Hands the events of the watched boxes to the screen.
class MouseWatch : public ScreenWatch {
 public:
  MouseWatch(QObject* screen, std::function<bool(QWidget*, QEvent*)> handle)
      : ScreenWatch(screen), handle_(std::move(handle)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && handle_(widget, event);
  }

 private:
  std::function<bool(QWidget*, QEvent*)> handle_;
};

bool AskYesNo(const std::string& text) { return CoreYesNo(text); }

}  // namespace

void CFitParamsDlg::MouseRulesConnect() {
  auto* watch = new MouseWatch(this, [this](QWidget* box, QEvent* event) { return ParamBoxMouse(box, event); });
  for (int id = kKeqEditFirst; id < kKeqEditFirst + 18; ++id) ScreenEdit(id)->installEventFilter(watch);
  for (int id = kMolParEditFirst; id < kMolParEditFirst + 56; ++id) ScreenEdit(id)->installEventFilter(watch);
  auto* combo = qobject_cast<QComboBox*>(Control(ControlPage::kScreen, kRecentCombo));
  combo->view()->installEventFilter(new MouseWatch(this, [this](QWidget*, QEvent* event) {
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
           RecentEntryDelete();
  }));
}

bool CFitParamsDlg::ParamBoxMouse(QWidget* box, QEvent* event) {
  const int id = box->objectName().toInt();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool shift = (mouse->modifiers() & Qt::ShiftModifier) != 0;
      if (mouse->button() == Qt::RightButton) return OnParamBoxRightClick(id, shift, mouse->globalPosition().toPoint());
      if (mouse->button() == Qt::LeftButton && shift) return OnParamBoxLimits(box);
      return false;
    }
    case QEvent::MouseButtonDblClick:
      return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && KineticRowEmpty(id);
    // The boxes' own edit menus would hide what a right click means here;
    // the context-menu key is the keyboard's right click.
    case QEvent::ContextMenu: {
      if (!ParamBoxAt(id).has_value()) return false;
      const auto* menu = static_cast<QContextMenuEvent*>(event);
      if (menu->reason() == QContextMenuEvent::Keyboard)
        OnParamBoxRightClick(id, (menu->modifiers() & Qt::ShiftModifier) != 0, KeyMenuPoint(*box));
      return true;
    }
    // Shift+F10, the desktop's other key for a context menu, without a Shift of its own.
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier || !ParamBoxAt(id).has_value())
        return false;
      OnParamBoxRightClick(id, false, KeyMenuPoint(*box));
      return true;
    }
    // Entered or left, a box without a number shows its flag or the held state it will be stored in.
    case QEvent::FocusIn:
    case QEvent::FocusOut: ParameterBoxPaint(id); return false;
    default: return false;
  }
}

std::optional<ParamBox> CFitParamsDlg::ParamBoxAt(int id) const {
  const ControlFileRecord& c = model_.record();
  const ModelRecord& model = model_.currentModel();
  ParamBox box;
  if (id >= kKeqEditFirst && id < kKeqEditFirst + 18) {
    box.kinetic = true;
    box.column = (id - kKeqEditFirst) / 6;
    box.reaction = c.firstReaction + (id - kKeqEditFirst) % 6;
    if (box.reaction >= std::min(model.reactionCount, kControlReactions)) return std::nullopt;
    return box;
  }
  if (id >= kMolParEditFirst && id < kMolParEditFirst + 56) {
    box.row = (id - kMolParEditFirst) / 7;
    box.species = c.firstSpecies + (id - kMolParEditFirst) % 7;
    if (box.row >= model_.CurrentRecordGet().paramCount) return std::nullopt;
    if (box.species >= std::min(model.speciesCount, kControlSpecies)) return std::nullopt;
    return box;
  }
  return std::nullopt;
}

void CFitParamsDlg::ParamBoxRedraw(int id) {
  QLineEdit* edit = ScreenEdit(id);
  edit->setFocus(Qt::MouseFocusReason);
  ParameterBoxPaint(id);
  edit->repaint();
}

QPoint CFitParamsDlg::KeyMenuPoint(const QWidget& box) { return box.mapToGlobal(QPoint(0, box.height())); }

bool CFitParamsDlg::OnParamBoxRightClick(int id, bool shift, QPoint at) {
  SessionLogWriteText(true, "Fit/hold or lin/log changed");
  const std::optional<ParamBox> box = ParamBoxAt(id);
  if (!box) return false;
  ControlFileRecord& c = Record();
  const int species = std::clamp(model_.currentModel().speciesCount, 0, kControlSpecies);
  if (model_.preferences().developerMode && shift && !box->kinetic && box->row == c.paramRowS && box->species == 0 &&
      AskYesNo("Populate s for all species as s(1)*i^(2/3)")) {
    ScreenToControlData();
    SpeciesSPopulate(c, box->row, species);
    ShowControlData();
  }
  const int entry = box->kinetic ? -1 : MatrixEntryOfRow(c, box->row);
  if (c.simulation && entry < 0) return false;
  if (!shift && entry >= 0) {
    MatrixRowMenu(id, *box, entry, at);
    return true;
  }
  const int kind = ParamBoxRightClick(c, *box, shift);
  ParamBoxRedraw(id);
  model_.ParamLimitsRefresh(kind);
  return true;
}

void CFitParamsDlg::MatrixRowMenu(int id, const ParamBox& box, int entry, QPoint at) {
  if (!paramContextMenu_) {
    paramContextMenu_ = new QMenu(this);
    for (const auto& [text, command] : {std::pair{"Fit", kMenuFit}, std::pair{"Matrix...", kMenuMatrix},
                                        std::pair{"Hold constant", kMenuHold}}) {
      QAction* action = paramContextMenu_->addAction(QString::fromUtf8(text));
      action->setCheckable(true);
      action->setData(command);
    }
  }
  ControlFileRecord& c = Record();
  const MatrixMenuItem checked = MatrixMenuChecked(c, entry, box.row, box.species);
  for (QAction* action : paramContextMenu_->actions()) {
    const int command = action->data().toInt();
    action->setChecked((command == kMenuFit && checked == MatrixMenuItem::kFit) ||
                       (command == kMenuMatrix && checked == MatrixMenuItem::kMatrix) ||
                       (command == kMenuHold && checked == MatrixMenuItem::kHold));
  }
  const QAction* chosen = paramContextMenu_->exec(at);
  if (!chosen) return;
  const int command = chosen->data().toInt();
  if (command == kMenuMatrix) {
    if (PerSpeciesGridEdit(entry, MatrixRowText(entry)) != 1) return;
    ScreenToControlData();
    MatrixRowShow(box.row, entry, std::clamp(model_.currentModel().speciesCount, 0, kControlSpecies));
    ShowControlData();
    update();
    LimitSummaryRefresh();
    return;
  }
  CrossMatrixRelease(entry, c.addendum[static_cast<size_t>(entry)].kind, box.row);
  if (MatrixRowFitSet(c, box.row, box.species, command == kMenuHold)) LimitSummaryRefresh();
  ParamBoxRedraw(id);
}

void CFitParamsDlg::CrossMatrixRelease(int entry, int mode, int row) {
  ControlFileRecord& c = Record();
  const int species = std::clamp(model_.currentModel().speciesCount, 0, kControlSpecies);
  if (!CrossMatrixReleaseData(c, entry, mode, row, species)) return;
  for (int k = 0; k < 7 && c.firstSpecies + k < species; ++k)
    ScreenEdit(kMolParEditFirst + 7 * row + k)->setFont(font());
  ShowControlData();
  update();
}

bool CFitParamsDlg::OnParamBoxLimits(QWidget* box) {
  // The click gives the box the focus first, as it would without Shift.
  box->setFocus(Qt::MouseFocusReason);
  QWidget* target = focusWidget();
  if (!target) return false;
  const std::optional<ParamBox> at = ParamBoxAt(target->objectName().toInt());
  if (!at) return false;
  ControlFileRecord& c = Record();
  const std::string reaction = at->kinetic ? model_.ControlTextItemGet(at->reaction) : std::string();
  const std::string param =
      at->kinetic ? std::string() : model_.CurrentRecordGet().names[static_cast<size_t>(at->row)];
  const ParamLimitsTarget limits = ParamLimitsTargetFor(c, *at, reaction, param);
  if (limits.derived) return true;
  ParamLimitsEdit(target, limits.title, at->kinetic ? at->column : -1 - at->row, at->species, *limits.lo, *limits.hi,
                  *limits.level);
  return true;
}

bool CFitParamsDlg::ParamLimitsEdit(QWidget* anchor, const std::string& title, int kind, int species, double& lo,
                                    double& hi, double& confLevel) {
  SessionLogWriteText(true, "Limits");
  ControlFileRecord& c = Record();
  if (ParamLimitsDialogRun(this, *anchor, title, lo, hi, confLevel, c.confidenceLevel) == LimitsDialogResult::kCancelled)
    return false;
  const int row = -1 - kind;
  if (kind < 0 && row == c.extCoeffPar && c.extCoeffShownCell >= kControlDataSets)
    AllCellsLimitsCopy(c, row, species);
  SessionLogWriteText(true, "Done limits");
  return true;
}

// The focus stands on another box of the row while the three are emptied, so
// only the box it stands on runs its change handler for its own emptying.
bool CFitParamsDlg::KineticRowEmpty(int id) {
  if (id < kKeqEditFirst || id >= kKeqEditFirst + 18 || !model_.currentModel().isKinetic) return false;
  const int row = (id - kKeqEditFirst) % 6;
  QWidget* focused = focusWidget();
  const int neighbour = id < kKfEditFirst || id == kKfEditFirst ? id + 6 : id - 6;
  ScreenEdit(neighbour)->setFocus(Qt::OtherFocusReason);
  for (int first : {kKeqEditFirst, kKfEditFirst, kKrEditFirst}) ScreenEdit(first + row)->setText(QString());
  if (focused) focused->setFocus(Qt::OtherFocusReason);
  return true;
}

// The drop-down may show only some kinds of entry, so its item is mapped to
// the entry of the list it stands for before that entry is removed.
bool CFitParamsDlg::RecentEntryDelete() {
  auto* combo = qobject_cast<QComboBox*>(Control(ControlPage::kScreen, kRecentCombo));
  if (!combo->isVisible() || !combo->view()->isVisible()) return false;
  const int index = combo->view()->currentIndex().row();
  if (index < 0 || index >= combo->count()) return false;
  std::vector<RecentFileEntry> entries;
  RecentFilesRead(kRecentControlFilesList, entries);
  const int position =
      RecentEntryPosition(entries, RecentListKinds(model_.preferences().showOnlyValidInLastList, kineticCalculator_), index);
  combo->removeItem(index);
  if (position >= 0) RecentFilesUpdate(kRecentControlFilesList, "", "", 0, 1, &position);
  return true;
}

}  // namespace brunvel
