// The main menu's preprocessor entry: the screen run modally with the
// program's settings and profile.
#pragma once

namespace brunvel {

void InstallPreprocessorWorkflow();

}  // namespace brunvel
