// The program's parts that need large libraries only now and then (the
// network, printing) are shared modules beside the executable, loaded at
// their first use, so that start-up does not load those libraries.
#pragma once

#include <string>

namespace brunvel {

// The address of the function `entry` of the module `name` (the file
// lib<name>.so beside the executable, found through the executable's run
// path), loading the module at the first call; a module stays loaded. Null,
// with error naming the module and the reason, when the module or the
// function cannot be found, or when the module beside the executable is not
// whole or not the file the program was built with (then it is not loaded,
// and error names its file and what to do).
void* ModuleEntry(const std::string& name, const char* entry, std::string& error);

}  // namespace brunvel
