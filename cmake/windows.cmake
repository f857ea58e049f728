# The Windows build, cross-built on Linux with MinGW-w64 (the windows preset,
# cmake/mingw-w64-x86_64.cmake), before the game's targets: SFML built from
# its source (sfml_windows.cmake) in place of the system's, and every program
# made a single .exe. After the targets, windows_cibles.cmake dresses the game
# for Windows and adds its tests under Wine and its downloads.
include(${CMAKE_CURRENT_LIST_DIR}/sfml_windows.cmake)

# The C and C++ runtimes and the thread library linked into each program, so
# that nothing but OpenAL Soft's DLL stands beside it.
add_link_options(-static)
# Every program in the build folder's root, beside that DLL, where Windows
# looks for the DLLs a program needs.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
file(COPY ${ZORLANE_OPENAL_DLL} DESTINATION ${PROJECT_BINARY_DIR})
