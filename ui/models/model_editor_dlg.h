// The model editor "Model editor": the list of the model file's models, the
// commands (STORE, EXIT, new, copy, delete, purge, help) and six pages that
// edit the working model. Opened modally from the main window, or modeless
// for the fitting control screen, which it tells when the model file changed.
#pragma once

#include <QDialog>
#include <QPointer>

#include <filesystem>
#include <string>

#include "screens/models/model_editor_model.h"

class CClrButton;
class CModelEditorKinetics;
class CModelEditorNames;
class CModelEditorParams1;
class CModelEditorSpecies;
class CModelEditorStoich;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

class CModelEditorNewDlg : public QDialog {
  Q_OBJECT

 public:
  // The editor's own controls by their template identifiers.
  enum ControlId : int {
    kModelList = 1318,
    kPagesTab = 1317,
    kStoreButton = 1319,
    kExitButton = 1310,
    kNewModelButton = 5621,
    kCopyButton = 5900,
    kDeleteButton = 4415,
    kPurgeButton = 4811,
    kHelpButton = 3694,
    kModelFilePathEdit = 5901,
    kHintLabel = 5902,  // the guidance under the list, or what the last STORE did
  };

  // starter: the screen that opened a modeless editor, or none.
  CModelEditorNewDlg(std::string modelDirectory, std::filesystem::path helpFolder, QWidget* starter = nullptr,
                     QWidget* parent = nullptr);
  ~CModelEditorNewDlg() override;

  // Opens the model file and shows a new blank model; false (after the
  // message) when the editor cannot be used, which then closes.
  bool OnInitDialog();

  // The one modeless editor of a starter: the open one brought forward, or a
  // new one at the bottom right of the screen (none when it cannot start).
  static CModelEditorNewDlg* OpenFor(QWidget* starter, std::string modelDirectory, std::filesystem::path helpFolder);

  brunvel::ModelEditorModel& Model() { return model_; }
  QTabWidget* Tabs() const { return tabs_; }
  CModelEditorSpecies* SpeciesPage() const { return species_; }
  CModelEditorStoich* ReactionsPage() const { return stoich_; }
  CModelEditorKinetics* KineticsPage() const { return kinetics_; }
  CModelEditorParams1* ParamsPage() const { return params_; }

  void OnNewModel();
  void OnModelSelected(int comboIndex);
  void OnCopyToNewModel();
  void OnDelete();
  void OnPurge();
  void OnStore();
  void OnExit();

 public Q_SLOTS:
  void reject() override;

 Q_SIGNALS:
  // The model file changed: 0 after a delete, 1 after a store; the editor's current model index.
  void modelFileChanged(int what, int index);
  // The modeless editor was closed by the user (EXIT or the window's close);
  // its current model index.
  void closed(int index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ModelListShow();
  void HintGuide();
  void PagesFromModel();
  void PagesToModel();
  void ScrollsReset();
  void NewButtonColour(bool marked);

  brunvel::ModelEditorModel model_;
  std::filesystem::path helpFolder_;
  QWidget* starter_ = nullptr;
  bool initialized_ = false;

  QComboBox* list_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLineEdit* path_ = nullptr;
  QLabel* hint_ = nullptr;
  CClrButton* newModel_ = nullptr;
  CModelEditorNames* names_ = nullptr;
  CModelEditorSpecies* species_ = nullptr;
  CModelEditorParams1* params_ = nullptr;
  CModelEditorStoich* stoich_ = nullptr;
  CModelEditorKinetics* kinetics_ = nullptr;
};
