// The SHA-256 of each module as it was built with this program. The build
// computes them when it links the modules and compiles them into the
// program (cmake/BrunvelModuleChecksums.cmake), so the executable's own copy
// is the reference a module beside it is compared with.
#pragma once

#include <string_view>

namespace brunvel {

// The checksum of the module file fileName ("libbrunvel_print_module.so") as
// 64 lower-case hexadecimal digits; empty for a file the build made no
// module of.
std::string_view ModuleBuiltChecksum(std::string_view fileName);

}  // namespace brunvel
