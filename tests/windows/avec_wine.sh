#!/usr/bin/env bash
# Runs a command with Wine ready in the build's own prefix (made if need be,
# its environment set, see wine.sh), on the display of $DISPLAY, then ends
# every Wine process of the prefix, the desktop's explorer started on that
# display among them, before the display goes. The exit code is the
# command's, 77 where Wine cannot run here.
#
# Usage: avec_wine.sh COMMAND [ARGUMENTS...]
#   e.g. avec_wine.sh wine test_map.exe
set -uo pipefail
. "$(dirname "$0")/wine.sh"
preparer_wine || exit 77
"$@"
code=$?
finir_wine
exit $code
