#!/usr/bin/env bash
# Runs a command with Wine ready in the build's own prefix (made if need be,
# its environment set, see wine.sh), on the display of $DISPLAY, then ends
# every Wine process of the prefix, the desktop's explorer started on that
# display among them, before the display goes. The exit code is the
# command's, 77 where Wine cannot run here.
#
# With --gestionnaire, on a display of the test's own, openbox manages the
# display for the command's time (its focus following the pointer, as on a
# display without one: openbox.xml): a Windows program always has a window
# manager, the system's own, and Wine without one waits two seconds each time
# it takes down a window it showed (it waits for the manager to have taken
# the window in), which no player on Windows meets and which a scenario would
# count as the game's own slowness. The desktop scenarios start their own.
#
# Usage: avec_wine.sh [--gestionnaire] COMMAND [ARGUMENTS...]
#   e.g. ecran_prive.sh avec_wine.sh --gestionnaire wine test_map.exe
set -uo pipefail
ICI=$(dirname "$0")
. "$ICI/wine.sh"
preparer_wine || exit 77
if [ "${1:-}" = --gestionnaire ]; then
    shift
    . "$ICI/../support/bureau.sh"
    trap bureau_fin EXIT
    openbox --sm-disable --config-file "$ICI/openbox.xml" >>"$BUREAU/openbox.log" 2>&1 &
    BUREAU_PIDS+=($!)
    bureau_attendre 100 wmctrl -m || {
        echo "openbox did not start: $(tail -n 5 "$BUREAU/openbox.log")" >&2
        exit 2
    }
fi
"$@"
code=$?
finir_wine
exit $code
