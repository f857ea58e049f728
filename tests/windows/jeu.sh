#!/usr/bin/env bash
# The Windows game under Wine, started as the end-to-end scenarios (tests/e2e) start the Linux
# game (its GAME): from the working directory whose data/ it plays with, and
# ended by signals as the Linux game is.
#
# ZORLANE_EXE: a game to run as it lies (unpacked or installed, with its data
# beside it). Otherwise ZORLANE_EXE_BUILD, the build's game, which reads the
# data beside itself like any Windows game: it is run from a folder of links
# to it and to the working directory's data/, kept in the build folder, so
# that a scenario's own data folder (one without music, say) is the one the
# game plays with.
#
# The sound is the scenario's: the silent device where it asks for it
# (ZORLANE_AUDIO=null, which reaches the game through Wine), otherwise
# Windows' audio, which Wine hands to the sound server of $PULSE_SERVER.
#
# The process that execs into Wine is the game's own, so a scenario can stop
# and continue it by its PID.
set -uo pipefail
. "$(dirname "$0")/wine.sh"
preparer_wine || exit 77
if [ -n "${ZORLANE_EXE:-}" ]; then
    exec wine "$ZORLANE_EXE"
fi
exe=${ZORLANE_EXE_BUILD:?the game built for Windows}
dossier=$(dirname "$exe")/jeux/$(pwd | md5sum | cut -c1-12)
mkdir -p "$dossier"
ln -sfn "$exe" "$dossier/zorlane.exe"
ln -sfn "$PWD/data" "$dossier/data"
exec wine "$dossier/zorlane.exe"
