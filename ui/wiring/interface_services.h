// Connects the numerical core's service tables to the program around it at
// start-up: each table's installer lives beside its implementation and is
// called from here.
#pragma once

namespace brunvel {

void InstallInterfaceServices();

}  // namespace brunvel
