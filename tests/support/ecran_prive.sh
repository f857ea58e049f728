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

DOSSIER=$(mktemp -d)
PID_XVFB=""
fin() {
    if [ -n "$PID_XVFB" ]; then
        kill "$PID_XVFB" 2>/dev/null
        wait "$PID_XVFB" 2>/dev/null
    fi
    rm -rf "$DOSSIER"
}
trap fin EXIT
# A test stopped by ctest's timeout still takes its display down.
trap 'exit 143' TERM INT

# -noreset: the server keeps its state (keyboard layout, resources) when its
# last client leaves, as a desktop's server does.
Xvfb -displayfd 5 -nolisten tcp -noreset -screen 0 "$ECRAN" "${XVFB_PLUS[@]}" \
    5>"$DOSSIER/numero" 2>"$DOSSIER/xvfb.log" &
PID_XVFB=$!
for _ in $(seq 100); do
    [ -s "$DOSSIER/numero" ] && break
    kill -0 "$PID_XVFB" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$DOSSIER/numero" ]; then
    echo "ecran_prive.sh: Xvfb did not start:" >&2
    cat "$DOSSIER/xvfb.log" >&2
    exit 2
fi
DISPLAY=":$(cat "$DOSSIER/numero")"
export DISPLAY
unset XAUTHORITY

"$@" &
PID_COMMANDE=$!
wait "$PID_COMMANDE"
