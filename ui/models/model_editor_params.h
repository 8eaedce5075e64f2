// The "Molecular parameters" page of the model editor: for velocity and for
// equilibrium analysis a list of the parameter types offered, a checked row
// being a parameter of the model's table, with its description, scale,
// symbol and brief name edited in place.
#pragma once

#include <QTableWidget>
#include <QWidget>

#include <vector>

#include "screens/models/param_list.h"

namespace brunvel {
struct ModelRecord;
}

// A list whose check boxes and cell edits are told as row x 100 + column.
class CParamListCtrl : public QTableWidget {
  Q_OBJECT

 public:
  CParamListCtrl(int id, QWidget* parent = nullptr);
  // The rows shown; a checked row is enabled, an unchecked one only in its check box.
  void RowsShow(const std::vector<brunvel::ParamListRow>& rows);

 Q_SIGNALS:
  void checkboxClicked(int listId, int code);
  void editEnded(int listId, int code);
  void editEndedByEnter();

 protected:
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  int id_;
  bool filling_ = false;
};

class CModelEditorParams1 : public QWidget {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers.
  enum ControlId : int {
    kVelocityList = 4801,
    kEquilibriumList = 4800,
    kVelocityTitle = 1620,
    kEquilibriumTitle = 1560,
    kGuidanceText = 4802,
  };

  CModelEditorParams1(brunvel::ModelRecord& record, QWidget* parent = nullptr);

  // Both lists from the type catalogue, the defaults checked.
  void ListFill();
  // Both lists from the record's tables.
  void ListFromTable();
  CParamListCtrl* List(char analysis) { return analysis == 'V' ? velocity_ : equilibrium_; }

  void OnCheckboxClicked(int listId, int code);
  void OnEditEnd(int listId, int code);

 protected:
  // Enter on the page moves the focus to the guidance text, ending a cell
  // edit on its way, so it never reaches the editor's default button.
  void keyPressEvent(QKeyEvent* event) override;

 Q_SIGNALS:
  // The table of analysis 'V' or 'E' changed at a parameter's position.
  void tableChanged(char analysis, int position);

 private:
  brunvel::ModelRecord& record_;
  CParamListCtrl* velocity_ = nullptr;
  CParamListCtrl* equilibrium_ = nullptr;
  QWidget* guidance_ = nullptr;
  std::vector<brunvel::ParamListRow> velocityRows_;
  std::vector<brunvel::ParamListRow> equilibriumRows_;
};
