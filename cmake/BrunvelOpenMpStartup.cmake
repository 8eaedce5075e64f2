# The OpenMP runtime's desktop settings, put into the environment by the
# initialiser of a small shared library (platform/openmp_startup.cpp) before
# the runtime reads them in its own, so the program starts once.
#
# The loader initialises a program's libraries by walking its breadth-first
# list of them from the end, each library after those it needs. The runtime
# is not only the program's: QtCore needs it too (through its hashing
# library, one level below the program), and every Qt library needs QtCore.
# A library the program links directly, or one level down, can therefore be
# initialised after the runtime. Two link-only libraries put the settings'
# library three levels down, below every Qt library, where it comes before
# anything that leads to the runtime.

add_library(brunvel_openmp_env SHARED "${PROJECT_SOURCE_DIR}/platform/openmp_startup.cpp")
target_include_directories(brunvel_openmp_env PRIVATE "${PROJECT_SOURCE_DIR}")

set(BRUNVEL_EMPTY_SOURCE "${PROJECT_BINARY_DIR}/openmp_env_link.c")
file(CONFIGURE OUTPUT "${BRUNVEL_EMPTY_SOURCE}" CONTENT "")
set(below brunvel_openmp_env)
foreach(level 2 1)
  add_library(brunvel_openmp_env_link${level} SHARED "${BRUNVEL_EMPTY_SOURCE}")
  target_link_libraries(brunvel_openmp_env_link${level} PRIVATE -Wl,--no-as-needed ${below})
  set(below brunvel_openmp_env_link${level})
endforeach()

# brunvel_openmp_startup(<executable>): the executable starts with the settings.
function(brunvel_openmp_startup target)
  target_link_libraries(${target} PRIVATE -Wl,--push-state,--no-as-needed brunvel_openmp_env_link1 -Wl,--pop-state)
endfunction()
