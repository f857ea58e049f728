# Included by SFML's own configure, right after its project() call (see
# sfml.cmake): the libraries SFML fetches while it builds are declared first
# from the archives of ZORLANE_VENDOR, each checked against our SHA-256, so
# that FetchContent, which keeps a name's first declaration, takes them
# without the network. Each declaration carries the patch and the
# find_package override of the one it stands for (SFML's
# src/SFML/Graphics/CMakeLists.txt and src/SFML/Audio/CMakeLists.txt). An
# archive that is not there leaves SFML's own declaration.
include(FetchContent)

# name;archive;patch script;its folder variable[;OVERRIDE_FIND_PACKAGE]
set(zorlane_dependances
    "SheenBidi|SheenBidi-3.0.0.tar.gz|sheenbidi/PatchSheenBidi.cmake|SHEENBIDI_DIR|"
    "Freetype|freetype-2.14.3.tar.gz|freetype/PatchFreetype.cmake|FREETYPE_DIR|OVERRIDE_FIND_PACKAGE"
    "HarfBuzz|harfbuzz-14.1.0.tar.gz|harfbuzz/PatchHarfBuzz.cmake|HARFBUZZ_DIR|OVERRIDE_FIND_PACKAGE"
    "ogg|ogg-1.3.6.tar.gz|ogg/PatchOgg.cmake|OGG_DIR|"
    "flac|flac-1.5.0.tar.gz|flac/PatchFLAC.cmake|FLAC_DIR|"
    "vorbis|vorbis-1.3.7.tar.gz|vorbis/PatchVorbis.cmake|VORBIS_DIR|")

# The checksums come as "archive:sha256:archive:sha256...".
string(REPLACE ":" ";" ZORLANE_EMPREINTES "${ZORLANE_EMPREINTES}")
foreach(entree IN LISTS zorlane_dependances)
  string(REPLACE "|" ";" entree "${entree}")
  list(GET entree 0 nom)
  list(GET entree 1 archive)
  list(GET entree 2 patch)
  list(GET entree 3 variable)
  list(GET entree 4 surcharge)
  list(FIND ZORLANE_EMPREINTES "${archive}" i)
  # With the system's libraries, only SheenBidi is fetched: a declaration
  # that overrides find_package would hide the system's FreeType.
  if((SFML_USE_SYSTEM_DEPS AND NOT nom STREQUAL "SheenBidi") OR i EQUAL -1 OR NOT EXISTS "${ZORLANE_VENDOR}/${archive}")
    continue()
  endif()
  math(EXPR i "${i} + 1")
  list(GET ZORLANE_EMPREINTES ${i} empreinte)
  string(TOLOWER "${nom}" dossier)
  FetchContent_Declare(${nom}
    URL "${ZORLANE_VENDOR}/${archive}"
    URL_HASH SHA256=${empreinte}
    DOWNLOAD_EXTRACT_TIMESTAMP ON
    ${surcharge}
    PATCH_COMMAND ${CMAKE_COMMAND} -D${variable}=${FETCHCONTENT_BASE_DIR}/${dossier}-src
                  -P ${PROJECT_SOURCE_DIR}/tools/${patch})
endforeach()
