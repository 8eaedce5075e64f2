// The model editor's road of a journey: a model typed page by page, as a new
// user makes it, and stored.
#pragma once

class CModelEditorNewDlg;

namespace brunvel {
class CFitParamsDlg;
}

namespace brunvel::testing {

// 2A = B on the open editor: the name, species A and B, one reaction with -2
// under A and 1 under B, "Kinetic model" ticked or clear, then STORE; fails
// the test when the model list does not then offer the name.
void MonoDimerMake(CModelEditorNewDlg& editor, const char* name, bool kinetic);

// From the control screen: the model editor opened with its button, the
// mono-dimer made there (MonoDimerMake) and the editor left with EXIT; fails
// the test when the editor does not open.
void MonoDimerMakeFromControlScreen(CFitParamsDlg& screen, const char* name, bool kinetic);

}  // namespace brunvel::testing
