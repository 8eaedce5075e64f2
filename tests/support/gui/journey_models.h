// The model editor's road of a journey: a model typed page by page, as a new
// user makes it, and stored.
#pragma once

class CModelEditorNewDlg;

namespace brunvel::testing {

// 2A = B on the open editor: the name, species A and B, one reaction with -2
// under A and 1 under B, "Kinetic model" ticked or clear, then STORE; fails
// the test when the model list does not then offer the name.
void MonoDimerMake(CModelEditorNewDlg& editor, const char* name, bool kinetic);

}  // namespace brunvel::testing
