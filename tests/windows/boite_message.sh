#!/usr/bin/env bash
# What stops the Windows game before it starts, told to a player who has no
# console: the game's one line in a message box, the same words as on
# stderr; once the box is closed the game ends with exit code 1, without
# crashing and without opening its window. Under Wine, the cause is a
# display without OpenGL: an X server without GLX, on which Wine has no
# OpenGL to give.
#
# Usage: boite_message.sh GAME.exe
# Run through avec_wine.sh, on a display of its own without GLX.

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
arguments "GAME.exe" "$@"
EXE=$(realpath "$1")
ICI=$(dirname "$(realpath "$0")")
# The game through jeu.sh, ended if it is still there after a minute.
JEU=$ICI/jeu.sh
LIMITE_JEU=60
# The message box's title, the game's name.
TITRE_BOITE=ZORLANE

# What the line must say: the cause, then how to get past it.
xdpyinfo 2>/dev/null | grep -q GLX && fatal "this display offers GLX: start it with -extension GLX"
CAUSE="offers no OpenGL"
REMEDE="start the game on a display with OpenGL"
lancer --dans "$SOURCES" ZORLANE_EXE_BUILD="$EXE"

# The message box: a window titled as the game is, far smaller than its window.
attendre_fenetre "$TITRE_BOITE" toute 30 || fatal "no message box titled $TITRE_BOITE within 30 s"
BOITE=$FENETRE
ok "a message box titled $TITRE_BOITE"
read -r largeur hauteur < <(t xdotool getwindowgeometry "$BOITE" |
    awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')
((largeur < ECRAN_LARGEUR && hauteur < ECRAN_HAUTEUR)) && ok "the box is not the game's window (${largeur}x$hauteur)" ||
    echec "a window of ${largeur}x$hauteur titled $TITRE_BOITE: the game's own?"

# The box's words, read off the screen (OCR), to be set against the line.
sleep 0.5
import -window "$BOITE" "$TMP/boite.png" 2>/dev/null || fatal "no screenshot of the box"
convert "$TMP/boite.png" -colorspace gray -resize 300% "$TMP/boite_grande.png"
tesseract "$TMP/boite_grande.png" - --psm 6 2>/dev/null | tr -s ' \n' '  ' >"$TMP/lu.txt"
echo "read in the box: $(cat "$TMP/lu.txt")"

# Closed with Enter, as a player would: the game ends, with code 1.
pointer "$BOITE" "10 10"
sleep 0.1
t xdotool key --window "$BOITE" Return
attendre_fin 10 || fatal "the game still runs 10 s after its message box was closed"
((CODE_FIN == 1)) && ok "the game ended with exit code 1" || echec "the game ended with exit code $CODE_FIN, not 1"
xdotool search --name "^$TITRE_JEU" >/dev/null 2>&1 && echec "the game opened its window all the same" ||
    ok "the game never opened its window"

# The line on stderr (whole once the game has ended): the game's one line
# for this cause.
mapfile -t lignes < <(grep '^zorlane: ' "$TMP/erreurs.log")
((${#lignes[@]} == 1)) && ok "one line of the game's on stderr: ${lignes[0]}" ||
    echec "${#lignes[@]} lines of the game's on stderr: ${lignes[*]}"
LIGNE=${lignes[0]:-}
[[ "$LIGNE" == *"$CAUSE"*"$REMEDE"* ]] &&
    ok "the line says what is missing and how to get it" || echec "the line does not tell the cause: $LIGNE"

# The box's words are the line's: every word of the line is read, in its
# order, but for a few the OCR may get wrong.
mots() { tr -c '[:alnum:]\n' ' ' | tr ' ' '\n' | sed '/^$/d' | tr '[:upper:]' '[:lower:]'; }
attendus=$(mots <<<"$LIGNE" | wc -l)
trouves=$(diff <(mots <<<"$LIGNE") <(mots <"$TMP/lu.txt") | grep -c '^<')
((attendus > 10 && trouves * 10 <= attendus)) &&
    ok "the box shows the line's words ($((attendus - trouves)) of $attendus read)" ||
    echec "the box's words are not the line's: $((attendus - trouves)) of $attendus read"

bilan "message box"
