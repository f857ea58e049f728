# SFML 3.1 for the game, the tests and the benchmarks, the same release on
# every system: the system's own where it has one (Debian testing and
# unstable ship SFML 3.1 as shared libraries), otherwise SFML 3.1.0 built from
# its source as static libraries. That build is made once per system and
# toolchain (its key names both) under ZORLANE_SFML_CACHE and shared by the
# build folders of that system (dev, asan, jouer), a lock keeping two
# configures from building it at once. Afterwards the targets SFML::Graphics,
# SFML::Window, SFML::Audio and SFML::System stand, and ZORLANE_SFML_SYSTEME
# tells whether they are the system's.
#
# ZORLANE_SFML says where the source is: by default the archive kept beside
# the repository (shared/vendor, checked against its SHA-256); elsewhere,
# SFML 3.1.0's source as its makers publish it, an archive (a path or a URL)
# or an unpacked folder:
#   cmake --preset dev -DZORLANE_SFML=https://github.com/SFML/SFML/archive/refs/tags/3.1.0.tar.gz
# The libraries SFML fetches while it builds (SheenBidi always; FreeType,
# HarfBuzz, Ogg, FLAC and Vorbis for Windows) are taken from the archives of
# ZORLANE_VENDOR when it holds them, checked likewise, so that no build
# reaches the network; without them SFML fetches its own.

set(ZORLANE_SFML_VERSION 3.1.0)
set(ZORLANE_VENDOR "${PROJECT_SOURCE_DIR}/../shared/vendor" CACHE PATH
    "Folder of the third-party source archives the SFML build takes")
set(ZORLANE_SFML "${ZORLANE_VENDOR}/SFML-${ZORLANE_SFML_VERSION}-source.tar.gz" CACHE STRING
    "SFML ${ZORLANE_SFML_VERSION}'s source: an archive (a path or a URL) or an unpacked folder")
set(ZORLANE_SFML_CACHE "${PROJECT_SOURCE_DIR}/build/sfml" CACHE PATH
    "Where SFML built from its source is kept, one folder per system and toolchain")

# Our checksums of the archives, not the folder's own list: an archive is
# taken only if it is the one the game was built and tested with.
set(ZORLANE_EMPREINTES
    SFML-3.1.0-source.tar.gz af03018c4da647ece53fb9f723677032b561d433eed0417e61514d7042c4097d
    SheenBidi-3.0.0.tar.gz 3ae9a22b39def6e6fcf29c41ee0360ca45e4df58f2ffa0535de9ed30f35eb22f
    freetype-2.14.3.tar.gz c4d977ae2235c79c2f08f889f9666bc1d6edad14d89492de55f1d016cbb25a96
    harfbuzz-14.1.0.tar.gz c18c30c74170421854107e2e85133113c7716858dcd4c3a1d8a736aa8dac3db7
    ogg-1.3.6.tar.gz 0bb80189880ecb8bcb5c6d50b67f3e856577a71e9717c390d176778b1da25e61
    flac-1.5.0.tar.gz bb20c6745c74d0e91f1a729d46b40854e5bb830e2e762b843713f4d802ce406f
    vorbis-1.3.7.tar.gz a549a79b282c9d8499f0d3aa3de97f32bba642ced47bbeeeeb34a8902c207e6a)

# The empreinte of the archive named fichier, empty when it is not ours.
function(zorlane_empreinte fichier sortie)
  list(FIND ZORLANE_EMPREINTES "${fichier}" i)
  set(valeur "")
  if(i GREATER -1)
    math(EXPR i "${i} + 1")
    list(GET ZORLANE_EMPREINTES ${i} valeur)
  endif()
  set(${sortie} "${valeur}" PARENT_SCOPE)
endfunction()

set(ZORLANE_SFML_SYSTEME OFF)
if(NOT WIN32 AND NOT ZORLANE_SFML_DEPUIS_SOURCE)
  # Only Config files of 3.1 itself are taken: an SFML 2 left installed on
  # the machine (Debian 12 and 13 ship 2.5 and 2.6) does not answer.
  find_package(SFML ${ZORLANE_SFML_VERSION} QUIET CONFIG COMPONENTS Graphics Audio)
  if(SFML_FOUND)
    set(ZORLANE_SFML_SYSTEME ON)
    message(STATUS "SFML ${SFML_VERSION}: the system's (${SFML_DIR})")
    return()
  endif()
endif()

# --- SFML from its source -------------------------------------------------------------

# The system and toolchain the libraries are built for: a static library
# built by one compiler and C++ library is not linked by another.
if(WIN32)
  set(systeme "windows")
else()
  set(systeme "linux")
  if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release lignes REGEX "^(ID|VERSION_ID|VERSION_CODENAME)=")
    foreach(ligne IN LISTS lignes)
      string(REGEX REPLACE "^[A-Z_]+=\"?([^\"]*)\"?$" "\\1" valeur "${ligne}")
      if(ligne MATCHES "^ID=")
        set(os_id "${valeur}")
      elseif(ligne MATCHES "^VERSION_ID=")
        set(os_version "${valeur}")
      else()
        set(os_nom "${valeur}")
      endif()
    endforeach()
    # Debian testing has a codename and no version number.
    if(NOT os_version)
      set(os_version "${os_nom}")
    endif()
    set(systeme "${os_id}-${os_version}")
  endif()
endif()
set(cle "${systeme}-${CMAKE_CXX_COMPILER_ID}-${CMAKE_CXX_COMPILER_VERSION}-${CMAKE_SYSTEM_PROCESSOR}")
string(TOLOWER "${cle}" cle)
string(REGEX REPLACE "[^a-z0-9._-]" "_" cle "${cle}")
set(dossier "${ZORLANE_SFML_CACHE}/${ZORLANE_SFML_VERSION}-${cle}")
set(installe "${dossier}/installe")

# What the build was made from and with; a change builds it again.
set(reglages "SFML=${ZORLANE_SFML}\nVENDOR=${ZORLANE_VENDOR}\nTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}\n"
             "recette=${CMAKE_CURRENT_LIST_FILE}\n")
file(SHA256 "${CMAKE_CURRENT_LIST_FILE}" recette)
string(APPEND reglages "recette_sha256=${recette}\n")
string(SHA256 empreinte_reglages "${reglages}")

file(MAKE_DIRECTORY "${dossier}")
# Two build folders configured at once (the test command's dev and asan) wait
# for each other here; the second finds the first one's build.
file(LOCK "${dossier}/verrou" GUARD FILE TIMEOUT 3600 RESULT_VARIABLE verrou)
if(NOT verrou STREQUAL "0")
  message(FATAL_ERROR "SFML's build folder ${dossier} stays locked: ${verrou}")
endif()

set(fait "${installe}/zorlane-fait")
set(a_faire ON)
if(EXISTS "${fait}")
  file(READ "${fait}" precedent)
  if(precedent STREQUAL empreinte_reglages)
    set(a_faire OFF)
  endif()
endif()

if(a_faire)
  message(STATUS "Building SFML ${ZORLANE_SFML_VERSION} from its source in ${dossier} "
                 "(once for this system and toolchain, a few minutes)")
  file(REMOVE_RECURSE "${dossier}/source" "${dossier}/construction" "${installe}")

  # The source, unpacked.
  if(IS_DIRECTORY "${ZORLANE_SFML}")
    set(source "${ZORLANE_SFML}")
  else()
    get_filename_component(nom "${ZORLANE_SFML}" NAME)
    zorlane_empreinte("${nom}" attendue)
    if(ZORLANE_SFML MATCHES "^[a-z]+://")
      set(archive "${dossier}/${nom}")
      set(verification "")
      if(attendue)
        set(verification EXPECTED_HASH SHA256=${attendue})
      endif()
      file(DOWNLOAD "${ZORLANE_SFML}" "${archive}" ${verification} STATUS etat)
      list(GET etat 0 code)
      if(NOT code EQUAL 0)
        message(FATAL_ERROR "Cannot download SFML's source from ${ZORLANE_SFML}: ${etat}")
      endif()
    else()
      set(archive "${ZORLANE_SFML}")
      if(NOT EXISTS "${archive}")
        message(FATAL_ERROR "No SFML ${ZORLANE_SFML_VERSION} on this system, and no source at "
                            "${archive}: install SFML ${ZORLANE_SFML_VERSION}, or point "
                            "ZORLANE_SFML at its source (an archive, a URL or a folder)")
      endif()
      if(attendue)
        file(SHA256 "${archive}" trouvee)
        if(NOT trouvee STREQUAL attendue)
          message(FATAL_ERROR "${archive} is not SFML ${ZORLANE_SFML_VERSION}'s source as "
                              "the game knows it (SHA-256 ${trouvee})")
        endif()
      endif()
    endif()
    if(NOT attendue)
      message(STATUS "SFML from ${ZORLANE_SFML}, taken without a checksum of ours")
    endif()
    file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${dossier}/source")
    file(GLOB racines LIST_DIRECTORIES true "${dossier}/source/*")
    list(LENGTH racines n)
    if(n EQUAL 1 AND IS_DIRECTORY "${racines}")
      set(source "${racines}")
    else()
      set(source "${dossier}/source")
    endif()
  endif()

  # Another release would build, but its API and behaviour would not be what
  # the game is tested with.
  file(STRINGS "${source}/CMakeLists.txt" lignes REGEX "^project\\(SFML VERSION ")
  string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" version "${lignes}")
  if(NOT version STREQUAL ZORLANE_SFML_VERSION)
    message(FATAL_ERROR "ZORLANE_SFML holds SFML '${version}', not ${ZORLANE_SFML_VERSION}: "
                        "${ZORLANE_SFML}")
  endif()

  # A list does not cross the command line whole.
  string(REPLACE ";" ":" empreintes "${ZORLANE_EMPREINTES}")
  set(options
      -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_INSTALL_PREFIX=${installe}
      -DBUILD_SHARED_LIBS=OFF
      -DSFML_BUILD_NETWORK=OFF
      -DSFML_BUILD_EXAMPLES=OFF
      -DSFML_BUILD_DOC=OFF
      -DSFML_BUILD_TEST_SUITE=OFF
      -DSFML_INSTALL_PKGCONFIG_FILES=OFF
      # The archives of ZORLANE_VENDOR stand for what SFML would clone.
      -DCMAKE_PROJECT_SFML_INCLUDE=${CMAKE_CURRENT_LIST_DIR}/sfml_dependances.cmake
      -DZORLANE_VENDOR=${ZORLANE_VENDOR}
      -DZORLANE_EMPREINTES=${empreintes})
  if(WIN32)
    # Every library inside the one .exe, the C and C++ runtimes too.
    list(APPEND options -DSFML_USE_SYSTEM_DEPS=OFF -DSFML_USE_STATIC_STD_LIBS=ON
         -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
  else()
    # Debian's FreeType, HarfBuzz, Ogg, Vorbis and FLAC.
    list(APPEND options -DSFML_USE_SYSTEM_DEPS=ON)
  endif()
  cmake_host_system_information(RESULT coeurs QUERY NUMBER_OF_LOGICAL_CORES)
  foreach(etape configure construction installation)
    if(etape STREQUAL configure)
      set(commande ${CMAKE_COMMAND} -S ${source} -B ${dossier}/construction
                   -G ${CMAKE_GENERATOR} ${options})
    elseif(etape STREQUAL construction)
      set(commande ${CMAKE_COMMAND} --build ${dossier}/construction --parallel ${coeurs})
    else()
      set(commande ${CMAKE_COMMAND} --install ${dossier}/construction)
    endif()
    execute_process(COMMAND ${commande} RESULT_VARIABLE code
                    OUTPUT_FILE "${dossier}/${etape}.log" ERROR_FILE "${dossier}/${etape}.log")
    if(NOT code EQUAL 0)
      file(READ "${dossier}/${etape}.log" journal)
      string(LENGTH "${journal}" longueur)
      if(longueur GREATER 6000)
        math(EXPR debut "${longueur} - 6000")
        string(SUBSTRING "${journal}" ${debut} -1 journal)
      endif()
      message(FATAL_ERROR "SFML's ${etape} failed (${dossier}/${etape}.log):\n${journal}")
    endif()
  endforeach()
  file(COPY "${source}/license.md" DESTINATION "${installe}")
  file(WRITE "${fait}" "${empreinte_reglages}")
endif()
file(LOCK "${dossier}/verrou" RELEASE)

set(SFML_STATIC_LIBRARIES ON)
find_package(SFML ${ZORLANE_SFML_VERSION} EXACT REQUIRED CONFIG COMPONENTS Graphics Audio
             PATHS "${installe}" NO_DEFAULT_PATH)
message(STATUS "SFML ${SFML_VERSION}: built from its source, static (${installe})")
# SFML's licence, with the list of the libraries it bundles.
set(ZORLANE_SFML_LICENCE "${installe}/license.md")
