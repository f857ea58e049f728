# The Windows build, after the game's targets (cmake/windows.cmake comes
# before them): the game made a Windows program with its icon, version
# information and manifest; its data beside it in the build folder; its tests
# under Wine (tests/windows) and its downloads (dist/windows).
enable_language(RC)

# A Windows program rather than a console one: started from the Start menu or
# a double-click, no console window opens beside the game. Its lines on stderr
# still reach a console or a file it is started from with one.
set_target_properties(zorlane PROPERTIES WIN32_EXECUTABLE ON)

# The icon, drawn at each size from the drawings in dist/icons.
set(ZORLANE_ICO ${PROJECT_BINARY_DIR}/zorlane.ico)
file(GLOB dessins CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/dist/icons/*.png)
add_custom_command(OUTPUT ${ZORLANE_ICO}
                   COMMAND bash ${PROJECT_SOURCE_DIR}/tools/icone_windows.sh
                           ${PROJECT_SOURCE_DIR}/dist/icons ${ZORLANE_ICO}
                   DEPENDS ${dessins} ${PROJECT_SOURCE_DIR}/tools/icone_windows.sh
                   COMMENT "Making the game's Windows icon from dist/icons")

set(ZORLANE_EDITEUR "ZORLANE developers")
set(ZORLANE_MANIFESTE ${PROJECT_BINARY_DIR}/zorlane.manifest)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/zorlane.manifest.in ${ZORLANE_MANIFESTE} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/zorlane.rc.in ${PROJECT_BINARY_DIR}/zorlane.rc
               @ONLY)
target_sources(zorlane PRIVATE ${PROJECT_BINARY_DIR}/zorlane.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/zorlane.rc PROPERTIES
                            OBJECT_DEPENDS "${ZORLANE_ICO};${ZORLANE_MANIFESTE}")

# The game finds its data beside itself, as it does where it is installed:
# in the build folder, the repository's.
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data ${PROJECT_BINARY_DIR}/data SYMBOLIC)

option(ZORLANE_TESTS "Build the tests" ON)
if(ZORLANE_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()

add_subdirectory(dist/windows)
