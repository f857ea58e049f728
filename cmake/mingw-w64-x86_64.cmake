# Cross-building the game for 64-bit Windows on Debian, with MinGW-w64
# (the package g++-mingw-w64-x86-64-posix): cmake --preset windows, or
#   cmake -S . -B build/windows --toolchain cmake/mingw-w64-x86_64.cmake
#
# The posix flavour of the compiler: the game's threads (std::thread,
# std::mutex) need its thread model; the win32 flavour has no std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZORLANE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZORLANE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZORLANE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZORLANE_MINGW}-windres)

# Headers and libraries come from the MinGW root, programs from the host.
# SFML looks for its bundled libraries (extlibs) inside its own source tree,
# outside that root: libraries and headers are also looked for on the host's
# paths, packages only in the root.
set(CMAKE_FIND_ROOT_PATH /usr/${ZORLANE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
