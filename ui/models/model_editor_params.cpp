// The molecular-parameters page of the model editor.
#include "ui/models/model_editor_params.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

#include "config/program_colours.h"
#include "models/model_record.h"
#include "ui/controls/colour_ref.h"
#include "ui/models/model_editor_page.h"

using namespace brunvel;

namespace {

// Shows two checkable parameter lists, one for velocity and one for equilibrium, and carries
// clicks and cell edits into the record's tables. A list reports a change with its id and a packed
// cell code; the page picks the matching rows and table, has ParamListCheck or ParamListEdit apply
// the change, and redraws the list from the rows. The row vectors thus stand between the widgets
// and the record, and the widgets only mirror them. tableChanged goes out last, after the redraw.
const char* const kGuidance =
    " Check parameters to be used. Click to edit the description, scale factor, symbol or brief name if desired. "
    "'Enter' ends edit; 'Esc' cancels it.\n Extinction coefficient is required. For sedimentation velocity, choose 3 "
    "from (M,s,D,d,F).";

}  // namespace

CParamListCtrl::CParamListCtrl(int id, QWidget* parent) : QTableWidget(0, kParamListColumns, parent), id_(id) {
  setObjectName(QString::number(id));
  setHorizontalHeaderLabels({QString(), QStringLiteral("Param"), QStringLiteral("Description"), QStringLiteral("Scale"),
                             QStringLiteral("Symbol"), QStringLiteral("Brief name")});
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(true);
  verticalHeader()->hide();
  const char* samples[] = {"  CHK  ",   "  ???  ",      "  Hydr. conc. dep., Ks2 (mL/mg)  ",
                           "  Scale  ", "  DensIncr  ", "  Brief name  "};
  for (int c = 0; c < kParamListColumns; ++c)
    setColumnWidth(c, fontMetrics().horizontalAdvance(QString::fromLatin1(samples[c])));
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // setItem in RowsShow also raises itemChanged; without this test a redraw would be reported as
    // user edits and lead back into the page's slots.
    if (filling_) return;
    // The cell is packed before the signal goes out, because the connected slot rebuilds the rows
    // and setItem deletes the old item. Row 3, column 4 gives 304, which the page splits again as
    // 304 / 100 = 3 and 304 % 100 = 4.
    const int code = item->row() * 100 + item->column();
    if (item->column() == 0)
      Q_EMIT checkboxClicked(id_, code);
    else
      Q_EMIT editEnded(id_, code);
  });
}

void CParamListCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The base class goes first, since closing the editor can hand the focus back to the list, which
  // would undo the focus move made by the receiver of editEndedByEnter.
  QTableWidget::closeEditor(editor, hint);
  // The item delegate ends an edit with this hint exactly when Enter was pressed.
  if (hint == QAbstractItemDelegate::SubmitModelCache) Q_EMIT editEndedByEnter();
}

// Rebuilds each cell from the rows. Item pointers taken before the call are invalid afterwards, as
// setItem replaces and deletes the previous items.
void CParamListCtrl::RowsShow(const std::vector<ParamListRow>& rows) {
  filling_ = true;
  setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < rowCount(); ++r) {
    const ParamListRow& row = rows[static_cast<size_t>(r)];
    auto* check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    check->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
    setItem(r, 0, check);
    auto* number = new QTableWidgetItem(QString::fromStdString(row.number));
    // The number cell is never editable, so only columns from 2 on can open an editor.
    number->setFlags(row.checked ? Qt::ItemIsEnabled : Qt::NoItemFlags);
    setItem(r, 1, number);
    for (int c = 2; c < kParamListColumns; ++c) {
      auto* cell = new QTableWidgetItem(QString::fromStdString(row.Cell(c)));
      cell->setFlags(row.checked ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags);
      setItem(r, c, cell);
    }
  }
  filling_ = false;
}

CModelEditorParams1::CModelEditorParams1(ModelRecord& record, QWidget* parent) : QWidget(parent), record_(record) {
  auto* grid = new QGridLayout(this);
  QFont title(QStringLiteral("Tahoma"));
  title.setPointSize(24);
  title.setBold(true);
  auto* velocityTitle = PageControl<QLabel>(this, kVelocityTitle, QStringLiteral("Sedimentation velocity"));
  auto* equilibriumTitle = PageControl<QLabel>(this, kEquilibriumTitle, QStringLiteral("Sedimentation equilibrium"));
  // The large titles wrap between their words on a narrow screen.
  for (QLabel* heading : {velocityTitle, equilibriumTitle}) {
    heading->setFont(title);
    heading->setWordWrap(true);
  }
  velocity_ = new CParamListCtrl(kVelocityList, this);
  equilibrium_ = new CParamListCtrl(kEquilibriumList, this);
  auto* guidance = PageControl<QLabel>(this, kGuidanceText, QString::fromLatin1(kGuidance));
  guidance->setWordWrap(true);
  guidance->setAutoFillBackground(true);
  QPalette note = guidance->palette();
  note.setColor(QPalette::Window, QColorOf(static_cast<COLORREF>(kNoticeBackColour)));
  guidance->setPalette(note);
  // A label takes no focus by default; this one is where the keyboard rests after Enter, and it
  // can be reached by Tab or a click as well.
  guidance->setFocusPolicy(Qt::StrongFocus);
  guidance_ = guidance;
  grid->addWidget(velocityTitle, 0, 0);
  grid->addWidget(equilibriumTitle, 0, 1);
  grid->addWidget(velocity_, 1, 0);
  grid->addWidget(equilibrium_, 1, 1);
  grid->addWidget(guidance, 2, 0, 1, 2);
  for (CParamListCtrl* list : {velocity_, equilibrium_}) {
    connect(list, &CParamListCtrl::checkboxClicked, this, &CModelEditorParams1::OnCheckboxClicked);
    connect(list, &CParamListCtrl::editEnded, this, &CModelEditorParams1::OnEditEnd);
    connect(list, &CParamListCtrl::editEndedByEnter, this, [this] { guidance_->setFocus(Qt::OtherFocusReason); });
  }
  ListFill();
}

// Fills the rows and the widgets only. The record's tables are not written, so the lists show the
// defaults until ListFromTable brings in the record.
void CModelEditorParams1::ListFill() {
  velocityRows_ = ParamListFill('V');
  equilibriumRows_ = ParamListFill('E');
  velocity_->RowsShow(velocityRows_);
  equilibrium_->RowsShow(equilibriumRows_);
}

void CModelEditorParams1::ListFromTable() {
  ParamListFromTable(velocityRows_, record_.velocityParams);
  ParamListFromTable(equilibriumRows_, record_.equilibriumParams);
  velocity_->RowsShow(velocityRows_);
  equilibrium_->RowsShow(equilibriumRows_);
}

// Serves both lists: the velocity id selects the velocity rows, table and list, and another id
// selects those of equilibrium.
void CModelEditorParams1::OnCheckboxClicked(int listId, int code) {
  const bool isVelocity = listId == kVelocityList;
  std::vector<ParamListRow>& rows = isVelocity ? velocityRows_ : equilibriumRows_;
  ModelParamTable& table = isVelocity ? record_.velocityParams : record_.equilibriumParams;
  CParamListCtrl* list = isVelocity ? velocity_ : equilibrium_;
  const int row = code / 100;
  // itemChanged comes after the item has changed, so the check state read here is already the new
  // one.
  const bool checked = list->item(row, 0)->checkState() == Qt::Checked;
  int position = 0;
  const bool changed = ParamListCheck(rows, table, row, checked, position);
  // The list is redrawn whatever the result, so it shows the rows as ParamListCheck left them and
  // enables or greys the row's other cells.
  list->RowsShow(rows);
  if (changed) Q_EMIT tableChanged(isVelocity ? 'V' : 'E', position);
}

// Same selection as for a check box, but the code's column matters here too. The text is read from
// the cell before RowsShow replaces it.
void CModelEditorParams1::OnEditEnd(int listId, int code) {
  const bool isVelocity = listId == kVelocityList;
  std::vector<ParamListRow>& rows = isVelocity ? velocityRows_ : equilibriumRows_;
  ModelParamTable& table = isVelocity ? record_.velocityParams : record_.equilibriumParams;
  CParamListCtrl* list = isVelocity ? velocity_ : equilibrium_;
  const int row = code / 100;
  const int column = code % 100;
  const std::string text = list->item(row, column)->text().toStdString();
  const bool named = ParamListEdit(rows, table, row, column, text);
  list->RowsShow(rows);
  // The signal carries the parameter's position, not the list row, and is sent only if
  // ParamListEdit returned true.
  if (named) Q_EMIT tableChanged(isVelocity ? 'V' : 'E', rows[static_cast<size_t>(row)].Position());
}

void CModelEditorParams1::keyPressEvent(QKeyEvent* event) {
  // Qt has two codes for Enter, Key_Return for the main key and Key_Enter for the keypad.
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QWidget::keyPressEvent(event);
    return;
  }
  guidance_->setFocus(Qt::OtherFocusReason);
  event->accept();
}
