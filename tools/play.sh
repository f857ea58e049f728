#!/usr/bin/env bash
# Builds the game, installing what it needs, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORLANE_TESTS=OFF
cmake --build build -j"$(nproc)"
# The game reads its assets from data/ under the working directory.
exec ./build/zorlane
