#!/usr/bin/env bash
# Builds everything and runs every test, installing what they need. The tests
# start their own virtual displays and play sound on a silent device, so
# neither a screen nor a sound card is needed or used. Prints its wall time
# at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
debut=$(date +%s)
. tools/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" googletest libgtest-dev libbenchmark-dev \
    libxdamage-dev libxres-dev xvfb xauth xdotool x11-utils imagemagick sox vorbis-tools \
    desktop-file-utils fonts-quicksand python3 tesseract-ocr openbox pulseaudio \
    pulseaudio-utils wmctrl dpkg-dev lintian appstream reuse man-db libglib2.0-bin
# The by-hand build needs only the build packages: with GoogleTest hidden
# from CMake the tests must step aside and the game still configure.
mkdir -p build
cmake -S . -B build/sans-tests -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >build/sans-tests.log 2>&1 ||
    { cat build/sans-tests.log; exit 1; }
grep -q "Tests left out" build/sans-tests.log ||
    { echo "the build without GoogleTest did not leave the tests out" >&2; exit 1; }
cmake --preset dev
cmake --build --preset dev -j"$(nproc)"
# The unit tests and the input storm again, under AddressSanitizer and
# UndefinedBehaviorSanitizer.
cmake --preset asan >build/asan.log 2>&1 || { cat build/asan.log; exit 1; }
cmake --build --preset asan -j"$(nproc)"
code=0
bash tools/lancer_tests.sh || code=$?
echo "=== test command: $(($(date +%s) - debut)) s of wall time in all"
exit $code
