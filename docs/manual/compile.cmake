# Compiles the manual into one .chm, run by the build:
#   cmake -DCHMCMD=... -DSRC=docs/manual -DWORK=dir -DOUT=.../Manual.chm -P compile.cmake
# chmcmd writes its output beside the project file, so it works on a copy in the build folder.
# It exits 0 after a warning about a missing page (and writes a broken file), so its words are
# read too.
file(REMOVE_RECURSE "${WORK}")
file(COPY "${SRC}/" DESTINATION "${WORK}" PATTERN "*.py" EXCLUDE PATTERN "*.cmake" EXCLUDE)
execute_process(COMMAND "${CHMCMD}" --verbosity 1 Manual.hhp WORKING_DIRECTORY "${WORK}"
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR out MATCHES "Error|Warning|exception" OR NOT EXISTS "${WORK}/Manual.chm")
  message(FATAL_ERROR "chmcmd could not compile the manual (exit ${rc}):\n${out}")
endif()
file(REMOVE "${OUT}")
file(RENAME "${WORK}/Manual.chm" "${OUT}")
