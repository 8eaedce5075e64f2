// Modules are loaded by the dynamic loader itself, called from the program's
// own code, so that the executable's run path ($ORIGIN) is where they are
// looked for, and a module a process already holds (a test links one) is
// found without a search.
#include "platform/module_loader.h"

#include <dlfcn.h>

namespace brunvel {

void* ModuleEntry(const std::string& name, const char* entry, std::string& error) {
  const std::string file = "lib" + name + ".so";
  // Never unloaded: the Qt libraries a module pulls in do not support it.
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = dlerror();
    error = "the module " + file + " could not be loaded (" + (reason != nullptr ? reason : "no reason given") + ")";
    return nullptr;
  }
  void* address = dlsym(module, entry);
  if (address == nullptr) error = "the module " + file + " has no entry " + entry;
  return address;
}

}  // namespace brunvel
