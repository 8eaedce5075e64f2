# Writes the SHA-256 of each module as built into a C++ source that the
# program is linked with (modules/CMakeLists.txt runs it after the modules are
# linked): the program refuses a module beside it whose content differs.
#
#   cmake -DOUTPUT=<file.cpp> -P BrunvelModuleChecksums.cmake <module>...
#
# The source is rewritten only when a checksum changed, so a module linked
# again to the same bytes compiles and links nothing else.
# The modules are the arguments after the script's own path.
set(MODULES "")
set(after_script FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
  if(after_script)
    list(APPEND MODULES "${CMAKE_ARGV${index}}")
  elseif(CMAKE_ARGV${index} STREQUAL CMAKE_CURRENT_LIST_FILE)
    set(after_script TRUE)
  endif()
endforeach()
list(LENGTH MODULES module_count)
set(entries "")
foreach(module IN LISTS MODULES)
  file(SHA256 "${module}" checksum)
  get_filename_component(name "${module}" NAME)
  string(APPEND entries "      {\"${name}\", \"${checksum}\"},\n")
endforeach()
set(source "// Made by the build (cmake/BrunvelModuleChecksums.cmake): the SHA-256 of
// each module as it was built with this program.
#include \"platform/module_checksums.h\"

#include <array>
#include <utility>

namespace brunvel {

std::string_view ModuleBuiltChecksum(std::string_view fileName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, ${module_count}> kBuilt{{
${entries}  }};
  for (const auto& [name, checksum] : kBuilt)
    if (name == fileName) return checksum;
  return {};
}

}  // namespace brunvel
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${source}")
