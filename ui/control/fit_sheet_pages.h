// Start-up registration of the fit sheets' pages (error estimation, the five
// output pages) on the preferences' Control extended page, where they edit
// the preferences' defaults.
#pragma once

namespace brunvel {

// Called on the interface thread before any preferences sheet is built; a
// second call adds nothing.
void InstallFitSheetPages();

}  // namespace brunvel
