# SFML 2.6.2 for the Windows build, built from its source once per build
# folder as static libraries (under _deps/), with the C and C++ runtimes
# linked in, so that the game is one .exe beside OpenAL Soft's DLL. Its
# targets (sfml-graphics, sfml-window, sfml-audio, sfml-system) stand where
# find_package(SFML) would put them, and OPENAL_INCLUDE_DIR / OPENAL_LIBRARY
# name the OpenAL headers SFML bundles and an import library of its DLL.
#
# ZORLANE_SFML says where the source is: by default the archive kept beside
# the repository (shared/vendor, trimmed to what a 64-bit MinGW build needs,
# checked against its SHA-256); elsewhere, SFML 2.6.2's source as its makers
# publish it, an archive (a path or a URL) or an unpacked folder:
#   -DZORLANE_SFML=https://www.sfml-dev.org/files/SFML-2.6.2-sources.zip
include(FetchContent)

set(ZORLANE_SFML_FOURNI ${PROJECT_SOURCE_DIR}/../shared/vendor/SFML-2.6.2-source-mingw64.tar.gz)
set(ZORLANE_SFML "${ZORLANE_SFML_FOURNI}" CACHE STRING
    "SFML 2.6.2's source: an archive (a path or a URL) or an unpacked source folder")

if(IS_DIRECTORY "${ZORLANE_SFML}")
  FetchContent_Declare(sfml SOURCE_DIR "${ZORLANE_SFML}")
else()
  set(empreinte "")
  if(ZORLANE_SFML STREQUAL ZORLANE_SFML_FOURNI)
    set(empreinte URL_HASH SHA256=1827150d56547a6aa39808d84d551432abf808af76270673aab672c644f90a06)
  else()
    message(STATUS "SFML from ${ZORLANE_SFML}, taken without a checksum of ours")
  endif()
  FetchContent_Declare(sfml URL "${ZORLANE_SFML}" ${empreinte} DOWNLOAD_EXTRACT_TIMESTAMP ON)
endif()
FetchContent_GetProperties(sfml)
if(NOT sfml_POPULATED)
  FetchContent_Populate(sfml)
endif()

# Another release would build, but its headers and behaviour would not be
# what the game is tested with.
file(STRINGS ${sfml_SOURCE_DIR}/CMakeLists.txt version REGEX "^set\\(VERSION_(MAJOR|MINOR|PATCH) ")
string(REGEX REPLACE "set\\(VERSION_[A-Z]+ ([0-9]+)\\)" "\\1" version "${version}")
string(REPLACE ";" "." version "${version}")
if(NOT version STREQUAL "2.6.2")
  message(FATAL_ERROR "ZORLANE_SFML holds SFML '${version}', not 2.6.2: ${ZORLANE_SFML}")
endif()

# OpenAL Soft's DLL is loaded at the game's first sound, not with the game:
# the C runtime inside the DLL takes its copy of the process's environment as
# the DLL loads, and the game sets the library's log level before any sound
# (Plateforme::preparer). SFML and the game link this delay-import library in
# place of the DLL's plain one.
set(ZORLANE_OPENAL_DLL ${sfml_SOURCE_DIR}/extlibs/bin/x64/openal32.dll)
set(ZORLANE_OPENAL_DIFFERE ${PROJECT_BINARY_DIR}/libopenal32-differe.a)
set(script ${CMAKE_CURRENT_LIST_DIR}/openal_differe.cmake)
if(${ZORLANE_OPENAL_DLL} IS_NEWER_THAN ${ZORLANE_OPENAL_DIFFERE} OR
   ${script} IS_NEWER_THAN ${ZORLANE_OPENAL_DIFFERE})
  execute_process(COMMAND ${CMAKE_COMMAND} -DDLL=${ZORLANE_OPENAL_DLL} -DSORTIE=${ZORLANE_OPENAL_DIFFERE}
                          -DOBJDUMP=${CMAKE_OBJDUMP} -DDLLTOOL=${CMAKE_DLLTOOL} -P ${script}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
set(OPENAL_LIBRARY ${ZORLANE_OPENAL_DIFFERE} CACHE FILEPATH "OpenAL's import library" FORCE)

# SFML's own settings, read by its configure; the network module is not used.
set(BUILD_SHARED_LIBS OFF)
set(SFML_USE_STATIC_STD_LIBS ON)
set(SFML_BUILD_NETWORK OFF)
set(SFML_BUILD_EXAMPLES OFF)
set(SFML_BUILD_DOC OFF)
set(SFML_BUILD_TEST_SUITE OFF)
set(SFML_USE_SYSTEM_DEPS OFF)
# Out of the default build (its targets are built as the game needs them) and
# quiet: its warnings are SFML's, not the game's.
add_subdirectory(${sfml_SOURCE_DIR} ${sfml_BINARY_DIR} EXCLUDE_FROM_ALL)
foreach(module graphics window audio system)
  target_compile_options(sfml-${module} PRIVATE -w)
endforeach()

# SFML's audio module found the headers in its bundle (extlibs/headers/AL);
# the game asks OpenAL about the device directly.
if(NOT OPENAL_INCLUDE_DIR)
  message(FATAL_ERROR "SFML's configure found no OpenAL headers in its bundle (extlibs)")
endif()
# SFML's licence, with the list of the libraries it bundles.
set(ZORLANE_SFML_LICENCE ${sfml_SOURCE_DIR}/license.md)
