# Sourced by the play and test scripts: installs the Debian packages that are
# missing, through sudo when not run as root, reading nothing from the
# terminal. The lists hold on Debian 12, Debian 13 and Debian testing alike;
# two of their names are choices made here, from what apt offers:
# - cmake: CMake 3.28 or later, as the build asks, not just any. Where the
#   release's own is older (Debian 12's 3.25), it comes from the release's
#   backports (bookworm-backports), added to apt's sources from the archive
#   the machine already uses when they are not there yet.
# - libsfml-dev: SFML 3.1. Debian's where apt offers SFML 3 (Debian testing
#   and unstable, where the build links Debian's shared SFML); elsewhere what
#   building SFML 3.1.0 from its source takes (cmake/sfml.cmake builds it
#   once), Debian's SFML 2 being of no use to the game.
# shellcheck shell=bash disable=SC2034

CMAKE_MINIMUM=3.28
# What building SFML 3.1 from its source takes: Debian's FreeType, HarfBuzz,
# FLAC, Vorbis and Ogg, and the X11, OpenGL and udev headers its windows and
# joysticks are built on.
PAQUETS_SFML_SOURCE=(libfreetype-dev libharfbuzz-dev libflac-dev libvorbis-dev libogg-dev
    libxrandr-dev libxcursor-dev libxi-dev libudev-dev libgl-dev libx11-dev)

installer_paquets() {
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    local autres=() veut_cmake=0 veut_sfml=0 p
    for p in "$@"; do
        case $p in
            cmake) veut_cmake=1 ;;
            libsfml-dev) veut_sfml=1 ;;
            *) autres+=("$p") ;;
        esac
    done
    # Read first from apt's lists as they are, and only to tell whether
    # anything is missing; once they are updated, everything is chosen again.
    local manquants=() cmake_manque=0
    paquets_manquants
    [ ${#manquants[@]} -eq 0 ] && [ $cmake_manque -eq 0 ] && return 0
    "${sudo[@]}" apt-get update || return 1
    paquets_manquants
    local cmake_suite=""
    if [ $cmake_manque -eq 1 ]; then
        if version_au_moins "$(version_candidate cmake)" "$CMAKE_MINIMUM"; then
            manquants+=(cmake)
        else
            cmake_suite=$(ajouter_backports) || return 1
            "${sudo[@]}" apt-get update || return 1
            version_au_moins "$(version_candidate cmake "$cmake_suite")" "$CMAKE_MINIMUM" || {
                echo "$cmake_suite offers no CMake $CMAKE_MINIMUM or later either" >&2
                return 1
            }
        fi
    fi
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends
        -o DPkg::Lock::Timeout=300)
    if [ -n "$cmake_suite" ]; then
        echo "Installing: cmake (from $cmake_suite)"
        "${apt[@]}" -t "$cmake_suite" cmake </dev/null || return 1
    fi
    if [ ${#manquants[@]} -gt 0 ]; then
        echo "Installing: ${manquants[*]}"
        "${apt[@]}" "${manquants[@]}" </dev/null || return 1
    fi
    if [ "$veut_cmake" -eq 1 ] && ! version_au_moins "$(version_cmake)" "$CMAKE_MINIMUM"; then
        echo "The cmake on the PATH ($(command -v cmake)) is $(version_cmake)," \
            "older than the $CMAKE_MINIMUM the build asks" >&2
        return 1
    fi
}

# Sets manquants to what is not installed among the asked packages, with
# libsfml-dev chosen (Debian's SFML 3, or what building it takes), and
# cmake_manque to 1 when cmake was asked and the one on the PATH is missing or
# too old.
paquets_manquants() {
    local voulus=("${autres[@]}") p
    if [ "$veut_sfml" -eq 1 ]; then
        if sfml_3 "$(version_installee libsfml-dev)" || sfml_3 "$(version_candidate libsfml-dev)"; then
            voulus+=(libsfml-dev)
        else
            voulus+=("${PAQUETS_SFML_SOURCE[@]}")
        fi
    fi
    # Each once: the lists share some (libx11-dev, libgl-dev).
    manquants=()
    local vus=" "
    for p in "${voulus[@]}"; do
        [[ $vus == *" $p "* ]] && continue
        vus+="$p "
        [ -n "$(version_installee "$p")" ] || manquants+=("$p")
    done
    cmake_manque=0
    [ "$veut_cmake" -eq 1 ] && ! version_au_moins "$(version_cmake)" "$CMAKE_MINIMUM" && cmake_manque=1
    return 0
}

# The version of a package that is installed; nothing when it is not.
version_installee() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Version}\n' "$1" 2>/dev/null | awk 'substr($1, 2, 1) == "i" { print $2 }'
}
# The version apt would install (from the suite $2 when given); nothing when
# it offers none.
version_candidate() {
    local options=()
    [ -n "${2:-}" ] && options=(-t "$2")
    apt-cache "${options[@]}" policy "$1" 2>/dev/null |
        awk '$1 == "Candidate:" && $2 != "(none)" { print $2; exit }'
}
# The version of the cmake on the PATH; nothing when there is none.
version_cmake() {
    command -v cmake >/dev/null 2>&1 && cmake --version 2>/dev/null | awk 'NR == 1 { print $3 }'
    return 0
}
# Whether the version $1 (a Debian one, epoch and all) is $2 or later.
version_au_moins() {
    [ -n "$1" ] && dpkg --compare-versions "${1#*:}" ge "$2~"
}
# Whether the version $1 is an SFML 3 release from 3.1 on, as the build takes.
sfml_3() {
    version_au_moins "$1" 3.1 && dpkg --compare-versions "${1#*:}" lt 4~
}

# Adds the backports of this Debian release to apt's sources, as one file,
# from the archive that already serves the release, unless some source
# serves them already; prints the suite's name.
ajouter_backports() {
    local nom suite uri fichier cle=/usr/share/keyrings/debian-archive-keyring.gpg
    nom=$(. /etc/os-release && [ "${ID:-}" = debian ] && echo "${VERSION_CODENAME:-}")
    if [ -z "$nom" ]; then
        echo "CMake $CMAKE_MINIMUM or later is needed, and apt offers only" \
            "'$(version_candidate cmake)': install a newer CMake first" >&2
        return 1
    fi
    suite=$nom-backports
    if [ -n "$(archive "$suite")" ]; then
        echo "$suite"
        return 0
    fi
    uri=$(archive "$nom")
    if [ -z "$uri" ]; then
        echo "CMake $CMAKE_MINIMUM or later is needed, from $suite, and no source of" \
            "apt serves $nom to find its archive" >&2
        return 1
    fi
    fichier=/etc/apt/sources.list.d/$suite.sources
    echo "CMake $CMAKE_MINIMUM or later is needed and $nom has $(version_candidate cmake):" \
        "adding $suite ($uri) to apt's sources, in $fichier, for its cmake" >&2
    {
        printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\n' "$uri" "$suite"
        [ -f "$cle" ] && printf 'Signed-By: %s\n' "$cle"
    } | "${sudo[@]}" tee "$fichier" >/dev/null || return 1
    echo "$suite"
}

# The URI of the first source of this machine's apt that serves the suite $1
# (deb822 .sources files first, then the one-line lists); none, no output.
archive() {
    sources_apt "$1" | awk "NR == 1"
}
sources_apt() {
    local suite=$1 f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk -v suite="$suite" '
            function fin() { if (deb && trouve && uri != "" && !eteinte) { print uri; exit } }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { fin(); deb = 0; trouve = 0; uri = ""; eteinte = 0; next }
            tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
            tolower($1) == "uris:" { uri = $2 }
            tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) trouve = 1 }
            tolower($1) == "enabled:" && tolower($2) == "no" { eteinte = 1 }
            END { fin() }' "$f"
    done
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk -v suite="$suite" '$1 == "deb" {
            i = 2
            if ($i ~ /^\[/) while ($i !~ /\]$/) i++
            if ($i ~ /\]$/ && $2 ~ /^\[/) i++
            if ($(i + 1) == suite) print $i }'
    return 0
}

# What building the game takes; cmake and libsfml-dev are the choices above.
PAQUETS_CONSTRUCTION=(cmake make g++ libsfml-dev libx11-dev libgl-dev)
# What the tests take on top: GoogleTest and the benchmarks' library, the X
# extensions of the pilot, the virtual display and the tools that drive and
# read it, the sound tools, the desktop (window manager, sound server), the
# packaging tools of the package test, the process tools of the desktop
# tests (pgrep), git for reuse to leave build/ out, and debootstrap for the
# Debian 13 and testing stages.
PAQUETS_TESTS=(googletest libgtest-dev libbenchmark-dev libxdamage-dev libxres-dev xvfb xauth
    xdotool x11-utils imagemagick sox vorbis-tools desktop-file-utils fonts-quicksand python3
    tesseract-ocr openbox pulseaudio pulseaudio-utils wmctrl dpkg-dev lintian appstream reuse
    man-db libglib2.0-bin procps git debootstrap)
# What the Windows stage takes on top (tools/windows.sh): the MinGW-w64
# cross-compiler, Wine and its fonts to play the Windows game and run its
# tests, NSIS to make the installer and unzip to check the zip.
PAQUETS_WINDOWS=(g++-mingw-w64-x86-64-posix wine fonts-wine nsis unzip)
