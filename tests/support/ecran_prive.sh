#!/usr/bin/env bash
# Runs a command on an X display of its own: a fresh Xvfb that nothing else
# draws on, so that tests running side by side never see each other's windows,
# focus or pointer. The display ends with the command; its exit code is the
# command's.
#
# Usage: ecran_prive.sh [--ecran WxHxD] [--xvfb "EXTRA ARGS"] COMMAND [ARGUMENTS...]
#   --ecran  the screen's size and depth (default 1024x768x24)
#   --xvfb   more Xvfb arguments, e.g. "-extension GLX"
set -uo pipefail

ECRAN=1024x768x24
XVFB_PLUS=()
while [ $# -gt 0 ]; do
    case "$1" in
    --ecran) ECRAN=$2; shift 2 ;;
    --xvfb) read -r -a XVFB_PLUS <<<"$2"; shift 2 ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--ecran WxHxD] [--xvfb ARGS] COMMAND [ARGUMENTS...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "ecran_prive.sh: Xvfb is not installed" >&2; exit 2; }

# The display is started and ended as a desktop's (support/bureau.sh):
# -noreset, the server keeps its state (keyboard layout, resources) when its
# last client leaves, as a desktop's server does.
. "$(dirname "$0")/bureau.sh"
trap bureau_fin EXIT
# A test stopped by ctest's timeout still takes its display down.
trap 'exit 143' TERM INT
bureau_ecran "$ECRAN" "${XVFB_PLUS[@]}" || { echo "ecran_prive.sh: no display" >&2; exit 2; }
unset XAUTHORITY

"$@" &
PID_COMMANDE=$!
wait "$PID_COMMANDE"
