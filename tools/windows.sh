#!/usr/bin/env bash
# The test command's Windows stage: the game cross-built for 64-bit Windows
# (MinGW-w64, against SFML 3.1.0 built from its source once for this
# toolchain, under build/sfml), one zorlane.exe with every library inside,
# its two downloads made (the zip and the installer), and its tests run under
# Wine: the unit suites, the end-to-end scenarios, the sound through Wine to
# a sound server, the downloads and the message box without OpenGL (the
# windows workflow preset). Wine's prefix is made once, in build/windows/wine,
# and reused. Installs what it needs. A test skips (77) where Wine cannot run.
#
# The drivers' helpers come from the Linux build (build/, the dev preset),
# built here if they are not. Prints its wall time.
set -euo pipefail
cd "$(dirname "$0")/.."
debut=$(date +%s)
# Made with Debian 12's MinGW-w64 (GCC 12) and Wine 8, the ones the build and
# its tests were measured and run with; Debian 13's (GCC 14 and Wine 10) have
# not been tried.
if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" != bookworm ]; then
    echo "Windows stage skipped: it is built and tested on Debian 12"
    exit 77
fi
. tools/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_TESTS[@]}" "${PAQUETS_WINDOWS[@]}"
[ -f build/CMakeCache.txt ] || cmake --preset dev
cmake --build --preset dev --target fermer_fenetre capture trames ecran_connu degeler
code=0
cmake --workflow --preset windows || code=$?
echo "=== Windows stage: $(($(date +%s) - debut)) s of wall time"
exit $code
