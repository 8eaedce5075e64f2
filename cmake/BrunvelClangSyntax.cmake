# Writes a Ninja file that checks every source of a GCC build tree compiles
# with Clang (syntax and templates, no code made), with the flags the build
# gave it; scripts/clang-syntax runs it. The analysis builds (sanitizers,
# fuzzing) compile with Clang, so a source that only GCC accepts shows here,
# in the ordinary test run, instead of breaking them unseen.
#
#   cmake -DSOURCE=<source tree> -DBUILD=<GCC build tree> -DCLANG=<clang++> -DOUTPUT=<folder>
#     -P BrunvelClangSyntax.cmake
#
# Each source of build/compile_commands.json (the unity batches, as the
# builds compile them) becomes one check, and each reader's fuzz entry one
# more, as its libFuzzer executable compiles it. The sources that share their
# flags share a precompiled header of the standard, Qt and GoogleTest headers
# they may use, which halves the time; warnings are the GCC build's business.
cmake_minimum_required(VERSION 3.25)

file(READ "${BUILD}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")

# GCC's own headers (quadmath.h, omp.h) for Clang, after its own.
string(JSON first GET "${commands}" 0 command)
string(REGEX MATCH "^[^ ]+" gcc "${first}")
execute_process(COMMAND "${gcc}" -print-file-name=include OUTPUT_VARIABLE gcc_include
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(clang_dir "${CLANG}" DIRECTORY)
get_filename_component(clang_name "${CLANG}" NAME)
string(REPLACE "clang++" "clang" clang_c "${clang_name}")
set(clang_c "${clang_dir}/${clang_c}")

# The headers a group's precompiled header holds, by what its flags link.
set(standard_headers algorithm array atomic chrono cmath cstdint cstdio cstdlib cstring deque filesystem
  fstream functional iostream limits list map memory mutex numeric optional set sstream string string_view
  thread unordered_map variant vector)
set(qt_headers CORE QtCore GUI QtGui WIDGETS QtWidgets TESTLIB QtTest NETWORK QtNetwork PRINTSUPPORT
  QtPrintSupport)

set(ninja "# Made by cmake/BrunvelClangSyntax.cmake from ${BUILD}/compile_commands.json\n")
string(APPEND ninja "rule header\n  command = cd $dir && ${CLANG} $flags -w -x c++-header $in -o $out\n"
  "  description = Clang precompiled header $out\n")
string(APPEND ninja "rule check\n  command = cd $dir && $compiler -fsyntax-only $flags -w $pch -MD -MF $out.d $in"
  " && touch $out\n  depfile = $out.d\n  deps = gcc\n  description = Clang syntax $in\n")

# First the checks, each with its folder, flags and group (the sources that
# share their folder and flags); the fuzz entries compile as the services
# tests' sources do, with their libFuzzer entry point besides.
set(entries "")
foreach(index RANGE ${last})
  string(JSON directory GET "${commands}" ${index} directory)
  string(JSON command GET "${commands}" ${index} command)
  string(JSON source GET "${commands}" ${index} file)
  # The compiler, the object and the source leave the flags.
  string(FIND "${command}" " " space)
  string(SUBSTRING "${command}" ${space} -1 flags)
  string(REGEX REPLACE " -o [^ ]+" "" flags "${flags}")
  string(REPLACE " -c ${source}" "" flags "${flags}")
  string(REPLACE "$" "$$" flags "-idirafter ${gcc_include}${flags}")
  list(APPEND entries ${index})
  set(source_${index} "${source}")
  set(directory_${index} "${directory}")
  set(flags_${index} "${flags}")
  if(source MATCHES "brunvel_services_tests\\.dir/Unity/")
    set(services_tests ${index})
  endif()
endforeach()
if(DEFINED services_tests)
  file(GLOB fuzz_entries "${SOURCE}/tests/fuzz/*_fuzz.cpp")
  set(index ${count})
  foreach(entry IN LISTS fuzz_entries)
    math(EXPR index "${index} + 1")
    list(APPEND entries ${index})
    set(source_${index} "${entry}")
    set(directory_${index} "${directory_${services_tests}}")
    set(flags_${index} "${flags_${services_tests}}")
    set(extra_${index} "-DBRUNVEL_FUZZ_TARGET")
  endforeach()
endif()
foreach(index IN LISTS entries)
  string(MD5 group "${directory_${index}} ${flags_${index}}")
  string(SUBSTRING "${group}" 0 12 group)
  set(group_${index} ${group})
  if(NOT DEFINED size_${group})
    set(size_${group} 0)
  endif()
  math(EXPR size_${group} "${size_${group}} + 1")
endforeach()

# Then the Ninja statements: a precompiled header for each group of C++
# sources large enough to repay it (making one takes as long as a few checks).
set(headers "")
set(checks "")
foreach(index IN LISTS entries)
  set(source "${source_${index}}")
  set(directory "${directory_${index}}")
  set(flags "${flags_${index}}")
  set(group ${group_${index}})
  set(pch "")
  set(implicit "")
  get_filename_component(extension "${source}" LAST_EXT)
  if(extension STREQUAL ".c")
    set(compiler "${clang_c}")
  else()
    set(compiler "${CLANG}")
  endif()
  if(NOT extension STREQUAL ".c" AND size_${group} GREATER_EQUAL 4)
    if(NOT group IN_LIST headers)
      list(APPEND headers ${group})
      set(header "")
      foreach(name IN LISTS standard_headers)
        string(APPEND header "#include <${name}>\n")
      endforeach()
      set(pairs ${qt_headers})
      while(pairs)
        list(POP_FRONT pairs library include)
        if(flags MATCHES "-DQT_${library}_LIB")
          string(APPEND header "#include <${include}>\n")
        endif()
      endwhile()
      if(flags MATCHES "-DGTEST_HAS_PTHREAD")
        string(APPEND header "#include <gtest/gtest.h>\n")
      endif()
      file(CONFIGURE OUTPUT "${OUTPUT}/${group}.h" CONTENT "${header}" @ONLY)
      string(APPEND ninja "build ${OUTPUT}/${group}.pch: header ${OUTPUT}/${group}.h\n  dir = ${directory}\n"
        "  flags = ${flags}\n")
    endif()
    set(pch "-include-pch ${OUTPUT}/${group}.pch")
    set(implicit " | ${OUTPUT}/${group}.pch")
  endif()
  string(MD5 name "${source}")
  string(APPEND ninja "build ${OUTPUT}/${name}.checked: check ${source}${implicit}\n  dir = ${directory}\n"
    "  compiler = ${compiler}\n  flags = ${flags} ${extra_${index}}\n  pch = ${pch}\n")
  list(APPEND checks "${OUTPUT}/${name}.checked")
endforeach()

list(JOIN checks " " all)
string(APPEND ninja "build all: phony ${all}\ndefault all\n")
file(CONFIGURE OUTPUT "${OUTPUT}/build.ninja" CONTENT "${ninja}" @ONLY)
