#!/usr/bin/env bash
# What stops the Windows game before it starts, told to a player who has no
# console: the game's one line in a message box, the same words as on
# stderr; once the box is closed the game ends with exit code 1, without
# crashing and without opening its window. Under Wine:
#   sans_opengl  a display without OpenGL (an X server without GLX, on which
#                Wine has no OpenGL to give)
#   sans_dll     the game without openal32.dll beside it
#
# Usage: boite_message.sh GAME.exe SOURCE_DIR CASE
# Run through avec_wine.sh, on a display of its own (without GLX for
# sans_opengl).

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 GAME.exe SOURCE_DIR sans_opengl|sans_dll" >&2
    exit 2
fi
JEU=$(realpath "$1")
SOURCES=$(realpath "$2")
CAS=$3
ICI=$(dirname "$(realpath "$0")")
TMP=$(mktemp -d)
PID_JEU=""
trap 'arreter_jeu; rm -rf "$TMP"' EXIT
. "$SOURCES/tests/support/scenario.sh"
fatal() {
    echo "FAILED: $*" >&2
    [ -s "$TMP/jeu.log" ] && sed 's/^/  game: /' "$TMP/jeu.log" >&2
    exit 1
}

# What the line must say: the cause, then how to get past it.
case "$CAS" in
sans_opengl)
    xdpyinfo 2>/dev/null | grep -q GLX && fatal "this display offers GLX: start it with -extension GLX"
    CAUSE="offers no OpenGL"
    REMEDE="start the game on a display with OpenGL"
    (cd "$SOURCES" && exec env ZORLANE_EXE_BUILD="$JEU" timeout 60 bash "$ICI/jeu.sh") >"$TMP/jeu.log" 2>&1 &
    ;;
sans_dll)
    CAUSE="openal32.dll, the sound library, is missing beside the game"
    REMEDE="unpack or install the game again"
    mkdir "$TMP/jeu"
    cp "$JEU" "$TMP/jeu/zorlane.exe"
    ln -s "$SOURCES/data" "$TMP/jeu/data"
    (cd "$TMP" && exec env ZORLANE_EXE="$TMP/jeu/zorlane.exe" timeout 60 bash "$ICI/jeu.sh") >"$TMP/jeu.log" 2>&1 &
    ;;
*) fatal "unknown case $CAS" ;;
esac
PID_JEU=$!

# The message box: a window titled as the game is, far smaller than its window.
BOITE=""
for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --name '^ZORLANE$' 2>/dev/null); do
        BOITE=$id
    done
    [ -n "$BOITE" ] && break
    kill -0 "$PID_JEU" 2>/dev/null || fatal "the game ended without a message box"
    sleep 0.1
done
[ -n "$BOITE" ] || fatal "no message box titled ZORLANE within 30 s"
ok "a message box titled ZORLANE"
read -r largeur hauteur < <(xdotool getwindowgeometry "$BOITE" |
    awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')
((largeur < 800 && hauteur < 400)) && ok "the box is not the game's window (${largeur}x$hauteur)" ||
    echec "a window of ${largeur}x$hauteur titled ZORLANE: the game's own?"

# The line on stderr: the game's one line for this cause.
mapfile -t lignes < <(grep '^zorlane: ' "$TMP/jeu.log")
((${#lignes[@]} == 1)) && ok "one line of the game's on stderr: ${lignes[0]}" ||
    echec "${#lignes[@]} lines of the game's on stderr: ${lignes[*]}"
LIGNE=${lignes[0]:-}
[[ "$LIGNE" == *"$CAUSE"*"$REMEDE"* ]] &&
    ok "the line says what is missing and how to get it" || echec "the line does not tell the cause: $LIGNE"

# The box's words, read off the screen (OCR), are the line's: every word of
# the line is read, in its order, but for a few the OCR may get wrong.
sleep 0.5
import -window "$BOITE" "$TMP/boite.png" 2>/dev/null || fatal "no screenshot of the box"
convert "$TMP/boite.png" -colorspace gray -resize 300% "$TMP/boite_grande.png"
tesseract "$TMP/boite_grande.png" - --psm 6 2>/dev/null | tr -s ' \n' '  ' >"$TMP/lu.txt"
echo "read in the box: $(cat "$TMP/lu.txt")"
mots() { tr -c '[:alnum:]\n' ' ' | tr ' ' '\n' | sed '/^$/d' | tr '[:upper:]' '[:lower:]'; }
attendus=$(mots <<<"$LIGNE" | wc -l)
trouves=$(diff <(mots <<<"$LIGNE") <(mots <"$TMP/lu.txt") | grep -c '^<')
((attendus > 10 && trouves * 10 <= attendus)) &&
    ok "the box shows the line's words ($((attendus - trouves)) of $attendus read)" ||
    echec "the box's words are not the line's: $((attendus - trouves)) of $attendus read"

# Closed with Enter, as a player would: the game ends, with code 1.
xdotool mousemove --window "$BOITE" 10 10
sleep 0.2
xdotool key --window "$BOITE" Return
for _ in $(seq 100); do
    kill -0 "$PID_JEU" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$PID_JEU" 2>/dev/null && fatal "the game still runs 10 s after its message box was closed"
wait "$PID_JEU"
code=$?
PID_JEU=""
((code == 1)) && ok "the game ended with exit code 1" || echec "the game ended with exit code $code, not 1"
xdotool search --name "^Projet ZORLANE" >/dev/null 2>&1 && echec "the game opened its window all the same" ||
    ok "the game never opened its window"

if ((ECHECS != 0)); then
    echo "$ECHECS check(s) failed" >&2
    sed 's/^/  game: /' "$TMP/jeu.log" >&2
    exit 1
fi
echo "message box checks passed"
