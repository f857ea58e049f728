#!/usr/bin/env bash
# Builds the game, installing what it needs, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}"
# A build folder of its own (build/jouer), so that the developers' build/
# keeps its tests whichever is made first.
cmake --preset jouer
cmake --build --preset jouer
# The game reads its assets from data/ under the working directory.
exec ./build/jouer/zorlane
