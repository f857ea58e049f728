#!/usr/bin/env bash
# Builds the game and runs every test, installing what they need. Without a
# display it starts a virtual one; sound goes to a silent device, so no sound
# card is needed or used.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" googletest libgtest-dev libbenchmark-dev \
    libxdamage-dev libxres-dev xvfb xauth xdotool x11-utils imagemagick sox vorbis-tools \
    desktop-file-utils fonts-quicksand python3 tesseract-ocr openbox pulseaudio \
    pulseaudio-utils wmctrl
# The by-hand build needs only the build packages: with GoogleTest hidden
# from CMake the tests must step aside and the game still configure.
mkdir -p build
cmake -S . -B build/sans-tests -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >build/sans-tests.log 2>&1 ||
    { cat build/sans-tests.log; exit 1; }
grep -q "Tests left out" build/sans-tests.log ||
    { echo "the build without GoogleTest did not leave the tests out" >&2; exit 1; }
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORLANE_TESTS=ON -DZORLANE_BENCH=ON
cmake --build build -j"$(nproc)"
# The unit tests and the input storm again, under AddressSanitizer and
# UndefinedBehaviorSanitizer.
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORLANE_TESTS=ON \
    -DZORLANE_SANITISEURS=ON >build/asan.log 2>&1 || { cat build/asan.log; exit 1; }
cmake --build build/asan -j"$(nproc)"
export ALSOFT_DRIVERS=null
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash tools/lancer_tests.sh
fi
exec bash tools/lancer_tests.sh
