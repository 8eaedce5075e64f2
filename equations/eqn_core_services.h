// Fills the core's table of equation services with the services of this folder.
#pragma once

namespace brunvel {

void InstallEquationServices();

}  // namespace brunvel
