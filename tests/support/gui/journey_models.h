// The model editor's road of a journey: a model typed page by page, as a new
// user makes it, and stored.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "models/model_record.h"

class CModelEditorNewDlg;
class QWidget;

namespace brunvel {
class CFitParamsDlg;
}

namespace brunvel::testing {

// 2A = B on the open editor: the name, species A and B (then, when given,
// onSpecies on the species page, A its current species), one reaction with
// -2 under A and 1 under B, "Kinetic model" ticked or clear, then STORE;
// fails the test when the model list does not then offer the name.
void MonoDimerMake(CModelEditorNewDlg& editor, const char* name, bool kinetic,
                   const std::function<void(QWidget& speciesPage)>& onSpecies = {});

// From the control screen: the model editor opened with its button, the
// mono-dimer made there (MonoDimerMake) and the editor left with EXIT; fails
// the test when the editor does not open.
void MonoDimerMakeFromControlScreen(CFitParamsDlg& screen, const char* name, bool kinetic);

// The model of that name in the model file, read as the program reads it;
// null when the file or the model is not there.
std::unique_ptr<ModelRecord> StoredModel(const std::filesystem::path& file, const std::string& name);

}  // namespace brunvel::testing
