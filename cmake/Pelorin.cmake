# Shared helpers of the build.

# Adds every folder below BASE, down to DEPTH levels, that has a CMakeLists.txt.
function(pelorin_add_subdirs base depth)
  set(dirs "${CMAKE_CURRENT_SOURCE_DIR}/${base}")
  set(level 0)
  while(level LESS depth)
    set(next "")
    foreach(d IN LISTS dirs)
      file(GLOB children LIST_DIRECTORIES true "${d}/*")
      list(SORT children)
      foreach(c IN LISTS children)
        if(IS_DIRECTORY "${c}")
          if(EXISTS "${c}/CMakeLists.txt")
            add_subdirectory("${c}")
          else()
            list(APPEND next "${c}")
          endif()
        endif()
      endforeach()
    endforeach()
    set(dirs ${next})
    math(EXPR level "${level} + 1")
  endwhile()
endfunction()

# A Qt-free shared library with hidden symbols, a SONAME and RPATH $ORIGIN.
function(pelorin_shared_library name)
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN")
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# pelorin_add_gtest(NAME SOURCES ... LIBS ... [MAIN plain|core|gui] [TIMEOUT s]
#                   [WRAPPER script] [ENV VAR=value ...])
#   plain: GoogleTest's own main; core: a QCoreApplication; gui: a QApplication
#   (offscreen). Every test runs with its own XDG_CONFIG_HOME and PELORIN_TEST=1,
#   under which a real modal dialog refuses to open instead of waiting forever.
#   WRAPPER runs the test binary through a script (given the binary and its
#   arguments), e.g. on a display of its own. A variable in ENV replaces the
#   default of the same name.
function(pelorin_add_gtest name)
  cmake_parse_arguments(A "" "MAIN;TIMEOUT;WRAPPER" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT A_MAIN)
    set(A_MAIN plain)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 900)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  if(A_MAIN STREQUAL "plain")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  elseif(A_MAIN STREQUAL "core")
    target_link_libraries(${name} PRIVATE pelorin_test_main_core)
  elseif(A_MAIN STREQUAL "gui")
    target_link_libraries(${name} PRIVATE pelorin_test_main_gui)
  else()
    message(FATAL_ERROR "pelorin_add_gtest: unknown MAIN ${A_MAIN}")
  endif()
  if(A_WRAPPER)
    add_test(NAME ${name} COMMAND ${A_WRAPPER} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  # intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 can mistake a
  # dynamic TLS block of a loaded module for an old glibc header and crash
  # the leak checker at exit, at random; leak checking itself is unaffected.
  set(env
    QT_QPA_PLATFORM=offscreen
    PELORIN_TEST=1
    XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/${name}
    PELORIN_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures
    ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
    UBSAN_OPTIONS=print_stacktrace=1)
  foreach(setting IN LISTS A_ENV)
    string(REGEX REPLACE "=.*" "" variable "${setting}")
    list(FILTER env EXCLUDE REGEX "^${variable}=")
  endforeach()
  list(APPEND env ${A_ENV})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${env}")
endfunction()

# pelorin_add_exports_test(NAME LIBRARY target EXPECTED symbol ...)
#   A test that fails unless the shared library defines exactly the dynamic
#   symbols EXPECTED, in the order nm lists them (by name).
function(pelorin_add_exports_test name)
  cmake_parse_arguments(A "" "LIBRARY" "EXPECTED" ${ARGN})
  string(JOIN "," expected ${A_EXPECTED})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DLIB=$<TARGET_FILE:${A_LIBRARY}> -DNM=${CMAKE_NM} -DEXPECTED=${expected}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_exports.cmake)
endfunction()

# pelorin_add_bench(NAME SOURCES ... LIBS ...)
function(pelorin_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY PELORIN_BENCHES ${name})
endfunction()

# pelorin_add_fuzzer(NAME SOURCES ... LIBS ... [CORPUS dir])
function(pelorin_add_fuzzer name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
  if(A_CORPUS)
    set_property(GLOBAL APPEND PROPERTY PELORIN_FUZZERS "${name}|${A_CORPUS}")
  else()
    set_property(GLOBAL APPEND PROPERTY PELORIN_FUZZERS "${name}|")
  endif()
endfunction()

# Lists the fuzzers (name|seed corpus) and benchmarks for scripts/test.
function(pelorin_write_fuzzer_list)
  get_property(fz GLOBAL PROPERTY PELORIN_FUZZERS)
  string(REPLACE ";" "\n" fz "${fz}")
  file(WRITE "${CMAKE_BINARY_DIR}/fuzzers.txt" "${fz}\n")
  get_property(bn GLOBAL PROPERTY PELORIN_BENCHES)
  string(REPLACE ";" "\n" bn "${bn}")
  file(WRITE "${CMAKE_BINARY_DIR}/benchmarks.txt" "${bn}\n")
endfunction()
