# Finds every library Brunvel links; a missing one stops the configure step with
# the Debian package that provides it (scripts/setup installs them all).

macro(brunvel_require found package)
  if(NOT ${found})
    message(FATAL_ERROR "Missing dependency: install the Debian package '${package}' "
                        "(scripts/setup installs every package the build needs).")
  endif()
endmacro()

find_package(PkgConfig QUIET)
brunvel_require(PkgConfig_FOUND pkg-config)

find_package(Qt6 QUIET COMPONENTS Core Gui Widgets Network PrintSupport Test)
brunvel_require(Qt6_FOUND qt6-base-dev)

find_package(zstd CONFIG QUIET)
brunvel_require(zstd_FOUND libzstd-dev)

find_package(ZLIB QUIET)
brunvel_require(ZLIB_FOUND zlib1g-dev)

pkg_check_modules(MINIZIP QUIET IMPORTED_TARGET GLOBAL minizip)
brunvel_require(MINIZIP_FOUND libminizip-dev)

find_package(LAPACK QUIET)
brunvel_require(LAPACK_FOUND liblapack-dev)

pkg_check_modules(CMINPACK QUIET IMPORTED_TARGET GLOBAL cminpack)
brunvel_require(CMINPACK_FOUND libcminpack-dev)

find_package(OpenMP QUIET COMPONENTS CXX)
brunvel_require(OpenMP_CXX_FOUND "libgomp1 (g++)")

find_package(OpenSSL QUIET COMPONENTS Crypto)
brunvel_require(OpenSSL_FOUND libssl-dev)

find_package(fmt QUIET)
brunvel_require(fmt_FOUND libfmt-dev)

find_package(GTest QUIET)
brunvel_require(GTest_FOUND libgtest-dev)
