# Sourced by the play and test scripts: installs the Debian packages that are
# missing, through sudo when not run as root. The lists hold on Debian 12 and
# Debian 13 alike.
# shellcheck shell=bash disable=SC2034
installer_paquets() {
    local manquants=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    echo "Installing: ${manquants[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${manquants[@]}"
}

# What building the game takes.
PAQUETS_CONSTRUCTION=(cmake make g++ libsfml-dev libopenal-dev libx11-dev libgl-dev)
# What the tests take on top: GoogleTest and the benchmarks' library, the X
# extensions of the pilot, the virtual display and the tools that drive and
# read it, the sound tools, the desktop (window manager, sound server), the
# packaging tools of the package test, the process tools of the desktop
# tests (pgrep), git for reuse to leave build/ out, and debootstrap for the
# Debian 13 stage.
PAQUETS_TESTS=(googletest libgtest-dev libbenchmark-dev libxdamage-dev libxres-dev xvfb xauth
    xdotool x11-utils imagemagick sox vorbis-tools desktop-file-utils fonts-quicksand python3
    tesseract-ocr openbox pulseaudio pulseaudio-utils wmctrl dpkg-dev lintian appstream reuse
    man-db libglib2.0-bin procps git debootstrap)
# What the Windows stage takes on top (tools/windows.sh): the MinGW-w64
# cross-compiler, Wine and its fonts to play the Windows game and run its
# tests, NSIS to make the installer and unzip to check the zip.
PAQUETS_WINDOWS=(g++-mingw-w64-x86-64-posix wine fonts-wine nsis unzip)
