# Fails unless the shared library LIB defines exactly the dynamic symbols
# EXPECTED (names separated by commas, in the order nm lists them).
#   cmake -DLIB=<file> -DNM=<nm> -DEXPECTED=<a,b,...> -P check_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIB}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
set(names "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" name "${line}")
  list(APPEND names "${name}")
endforeach()
string(REPLACE "," ";" expected "${EXPECTED}")
if(NOT names STREQUAL "${expected}")
  message(FATAL_ERROR "exported: ${names}; expected: ${expected}")
endif()
message(STATUS "exports: ${names}")
