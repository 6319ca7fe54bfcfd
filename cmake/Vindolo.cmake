# Small helpers shared by every folder: warning flags, sanitizers, the "static library +
# few-line main" shape of each program, and what goes into the installation folder.

add_library(vindolo_flags INTERFACE)
target_compile_options(vindolo_flags INTERFACE -Wall -Wextra)
if(VINDOLO_WERROR)
  target_compile_options(vindolo_flags INTERFACE -Werror)
endif()
target_compile_definitions(vindolo_flags INTERFACE
  VINDOLO_VERSION="${PROJECT_VERSION}")

if(VINDOLO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# vindolo_program(<name> LIB <static lib target>): the executable <name> from <name>/main.cpp.
function(vindolo_program name)
  cmake_parse_arguments(P "" "LIB" "" ${ARGN})
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${P_LIB} vindolo_flags)
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  set_property(GLOBAL APPEND PROPERTY VINDOLO_PROGRAMS ${name})
  vindolo_install(TARGETS ${name})
endfunction()

# vindolo_install([TARGETS <target>...] [FILES <file>...] [INTO <subfolder>]): puts programs,
# libraries and data files into the installation folder, the one folder in which the suite
# runs. `make install DEST=<dir>` copies it to <dir>; the Debian package to /usr/lib/vindolo,
# which the start script links into each person's data folder. Everything installed this way
# belongs to the component "suite"; nothing else goes into that folder.
function(vindolo_install)
  cmake_parse_arguments(I "" "INTO" "TARGETS;FILES" ${ARGN})
  set(into .)
  if(I_INTO)
    set(into ${I_INTO})
  endif()
  if(I_TARGETS)
    install(TARGETS ${I_TARGETS}
            RUNTIME DESTINATION ${into} COMPONENT suite
            LIBRARY DESTINATION ${into} COMPONENT suite)
  endif()
  if(I_FILES)
    install(FILES ${I_FILES} DESTINATION ${into} COMPONENT suite)
  endif()
endfunction()

# vindolo_test(<name> SOURCES ... LIBS ... [PROPERTIES <ctest property> <value> ...]): a
# GoogleTest binary whose cases ctest runs one by one.
function(vindolo_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vindolo_test_support vindolo_flags)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${T_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()
