# Creates "lm1.ini", 960 bytes of zeros, in the installation folder when it has none.
set(ini "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lm1.ini")
if(NOT EXISTS "${ini}" AND NOT IS_SYMLINK "${ini}")
  execute_process(COMMAND head -c 960 /dev/zero OUTPUT_FILE "${ini}.new" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Cannot write ${ini}.new")
  endif()
  # Never over a file that appeared meanwhile.
  file(RENAME "${ini}.new" "${ini}" NO_REPLACE RESULT moved)
  file(REMOVE "${ini}.new")
  if(moved STREQUAL "0")
    message(STATUS "Installing: ${ini}")
  endif()
endif()
