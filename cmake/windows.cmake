# The Windows build, cross-built on Linux with MinGW-w64 (the windows preset,
# cmake/mingw-w64-x86_64.cmake), before the game's targets: SFML 3.1 built
# from its source for Windows (sfml.cmake: static, with FreeType, HarfBuzz,
# SheenBidi, Ogg, Vorbis and FLAC inside, and miniaudio playing through
# Windows' own audio), and every program made a single .exe that needs no DLL
# but Windows' own. After the targets, windows_cibles.cmake dresses the game
# for Windows and adds its tests under Wine and its downloads.
#
# The toolchain looks for packages only inside the MinGW root; SFML's build
# lies in the build tree (build/sfml), outside it, and its package files are
# looked for where they are while it is found.
set(mode_paquets ${CMAKE_FIND_ROOT_PATH_MODE_PACKAGE})
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
include(${CMAKE_CURRENT_LIST_DIR}/sfml.cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ${mode_paquets})

# The C and C++ runtimes and the thread library linked into each program:
# nothing stands beside the game but its data.
add_link_options(-static)
# Every program in the build folder's root, beside the data link the game
# reads its assets through (windows_cibles.cmake).
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
