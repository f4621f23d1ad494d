# Configures the faulty project and expects the layer check to stop it,
# naming each fault and none of the links the table allows.
file(REMOVE_RECURSE ${BINARY_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR}
          -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DPELORIN_CMAKE_DIR=${PELORIN_CMAKE_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")
# CMake wraps long messages; read them as one line.
string(REGEX REPLACE "[ \n]+" " " text "${out}")
if(result EQUAL 0)
  message(FATAL_ERROR "the faulty project configured without an error:\n${out}")
endif()
foreach(fault
    "editor \\(editor\\) links mainwindow \\(mainwindow\\); editor may use only phonebook, platform"
    "qrwindow \\(qrwindow\\) links editor \\(editor\\)"
    "cycle: (mainwindow -> editor -> mainwindow|editor -> mainwindow -> editor)"
    "cycle: (toolkit -> runtime -> toolkit|runtime -> toolkit -> runtime)"
    "stray is in stray, which has no row in the layer table"
    "layers: 5 fault")
  if(NOT text MATCHES "${fault}")
    message(FATAL_ERROR "not reported: ${fault}\n${out}")
  endif()
endforeach()
foreach(allowed "app \\(app\\) links" "mainwindow \\(mainwindow\\) links" "toolkit \\(platform\\) links")
  if(text MATCHES "${allowed}")
    message(FATAL_ERROR "an allowed link was reported (${allowed}):\n${out}")
  endif()
endforeach()
