// Connects the numerical core's service table to the interface: questions go
// to the prompt service, trace lines to the trace sink.
#pragma once

namespace brunvel {

void InstallInterfaceServices();

}  // namespace brunvel
