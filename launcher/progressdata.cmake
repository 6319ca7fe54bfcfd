# The progress window's data (QtCore only): included by the launcher's folder and by the
# fuzzing build, which has no launcher but reads the same results files through it.
add_library(progress_data STATIC ${CMAKE_CURRENT_LIST_DIR}/progress.cpp)
target_include_directories(progress_data PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(progress_data PUBLIC lumetvar_core PRIVATE vindolo_flags)
