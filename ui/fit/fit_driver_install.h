// Installs the core's fit driver as the driver the fit thread runs.
#pragma once

namespace brunvel {

void InstallFitDriver();

}  // namespace brunvel
