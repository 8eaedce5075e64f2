// Modules are loaded by the dynamic loader itself, called from the program's
// own code. The module beside the executable (where its run path, $ORIGIN,
// finds it) is checked to be whole and to be the file the program was built
// with, and loaded by its path, so the file checked is the file loaded; a
// process without one there (a test links the module) finds it by name,
// without a search.
#include "platform/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/module_checksums.h"
#include "platform/paths.h"
#include "platform/shared_object_check.h"

namespace brunvel {

void* ModuleEntry(const std::string& name, const char* entry, std::string& error) {
  const std::string file = "lib" + name + ".so";
  const std::filesystem::path installed = ProgramDirectory() / file;
  std::error_code ignored;
  const bool beside = std::filesystem::exists(installed, ignored);
  if (beside) {
    // A file cut short would be mapped beyond its end, and its first use
    // would end the program with a bus error; a file with changed code would
    // crash where that code runs. Either would lose the work in progress.
    const std::string damage = SharedObjectDamage(installed, ModuleBuiltChecksum(file));
    if (!damage.empty()) {
      error = "the module " + installed.string() + " is damaged (it is " + damage +
              "); install Brunvel again, or copy that file again from the installation";
      return nullptr;
    }
  }
  // Never unloaded: the Qt libraries a module pulls in do not support it.
  void* module = dlopen(beside ? installed.c_str() : file.c_str(), RTLD_NOW | RTLD_LOCAL);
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
