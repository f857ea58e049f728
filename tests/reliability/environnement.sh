#!/usr/bin/env bash
# The real game on a machine that lacks something: no display, no sound
# device, no asset folder. Each lack must be told in one line on stderr; the
# game must stop cleanly without a display and play on without the others.
#
# Usage: environnement.sh GAME RUN_DIR SCENARIO...
#   GAME        the game executable
#   RUN_DIR     the folder whose data/ the game plays with (the repository root)
#   SCENARIO    sans_ecran, sans_son, sans_donnees
# sans_son and sans_donnees play on $DISPLAY, or on an Xvfb of their own
# when it is unset; sans_ecran needs none. sans_son looks at the screens
# with the screenshot helper (support/capture.cpp) that CAPTURE_FENETRE
# names, as ctest sets it.

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
. "$SOURCES/tests/support/partie.sh"
arguments "GAME RUN_DIR SCENARIO..." "$@"
JEU=$(realpath "$1")
DOSSIER_JEU=$(realpath "$2")
shift 2
[ -x "$JEU" ] || { echo "not an executable: $JEU" >&2; exit 2; }

# The game's own lines on stderr containing $1, counted.
lignes_du_jeu() { grep -c "^zorlane: .*$1" "$TMP/erreurs.log"; }

# --------------------------------------------------------------- scenarios

# No display at all: one line saying what is missing and how to get it,
# exit code 1, and no core file left behind by an abort.
sans_ecran() {
    etape "no display"
    mkdir -p "$TMP/sans_ecran"
    ln -s "$DOSSIER_JEU/data" "$TMP/sans_ecran/data"
    # env's -u: no DISPLAY at all, rather than an empty one.
    lancer --dans "$TMP/sans_ecran" --core --son muet -u DISPLAY
    attendre_fin 30
    [ "$CODE_FIN" = 1 ] && ok "exit code 1" || echec "exit code $CODE_FIN, not 1"
    local n
    n=$(wc -l <"$TMP/erreurs.log")
    ((n == 1)) && ok "one line on stderr" || echec "$n lines on stderr: $(head -c 500 "$TMP/erreurs.log")"
    grep -q "^zorlane: no X display.*DISPLAY is not set.*xvfb-run" "$TMP/erreurs.log" &&
        ok "it names the display and how to get one: $(head -n 1 "$TMP/erreurs.log")" ||
        echec "no line about the missing display: $(head -c 500 "$TMP/erreurs.log")"
    local cores
    cores=$(find "$TMP/sans_ecran" -maxdepth 1 -name 'core*' | wc -l)
    ((cores == 0)) && ok "no core file" || echec "$cores core file(s) in the working folder"
}

# No sound device, as on a machine without a sound card or a sound server
# (support/scenario.sh, son_du_jeu aucun): a whole game through every mode,
# the pause and a game over, in silence, ending normally with the game's one
# line on stderr, none of the audio library's or of ALSA's.
sans_son() {
    etape "no sound device (no sound card, no sound server): a whole game"
    composer_ecrans "$DOSSIER_JEU/data" "$TMP"
    lancer --son aucun
    passer_intro

    # The start button is opaque where it is clicked. The snake heads for
    # the left wall, 29 steps away: slowest, it takes half a second a step,
    # and the pause comes first, which stops it, so that the modes are all
    # gone through before it gets there.
    commencer_lent "$JEU_F"
    touche "$JEU_F" Escape
    verifier_ecran "$JEU_F" pause "Escape during play (the game started, with its music asked for)"
    touche "$JEU_F" Escape
    local mode
    for mode in "$TOUCHE_TEST_HARDCORE" "$TOUCHE_TEST_MEAT" "$TOUCHE_TEST_CORTEX" \
        "$TOUCHE_TEST_NORMAL" "$TOUCHE_TEST_CORTEX"; do
        touche "$JEU_F" "$mode"
        sleep 0.2
    done
    ok "modes hardcore, meat, cortex, normal and cortex again, each with its music"
    # From the slowest to the fastest, straight into the wall; the game over
    # also shows that play resumed.
    appuyer "$JEU_F" $((APPUIS_PLUS_LENT + APPUIS_PLUS_VITE)) "$TOUCHE_TEST_PLUS_VITE"
    attendre_ecran "$JEU_F" gameover 20 || fatal "the snake left the field: the gameover screen does not show"
    ok "the snake left the field: gameover screen, as composed from its pictures"
    # The picture fades out by itself; a statistics screen, where there is
    # one, waits for a key.
    if ! attendre_ecran "$JEU_F" menu 6 discret; then
        touche "$JEU_F" space
        verifier_ecran "$JEU_F" menu "a key after the game-over picture"
    fi
    ok "back in the start menu after the game over"

    quitter_du_menu "$JEU_F"

    local n
    n=$(wc -l <"$TMP/erreurs.log")
    ((n == 1)) && ok "one line on stderr" || echec "$n lines on stderr"
    [ "$(lignes_du_jeu "no audio device could be opened")" = 1 ] &&
        ok "it says there is no sound: $(head -n 1 "$TMP/erreurs.log")" ||
        echec "not exactly one line about the missing sound device"
    n=$(grep -c "^ALSA lib" "$TMP/erreurs.log")
    ((n == 0)) || echec "$n of ALSA's own lines on stderr"
}

# Escape in the start menu of window $1, Escape again in the outro: the game
# must end by itself with exit code 0.
quitter_du_menu() {
    touche "$1" Escape
    quitter_par_outro "Escape in the start menu, then in the outro"
}

# No asset folder under the working directory: one line naming the folder
# looked for; the game runs on, blind, and quits normally.
sans_donnees() {
    etape "no data folder under the working directory"
    mkdir -p "$TMP/ailleurs sans données"
    local dossier
    dossier=$(realpath "$TMP/ailleurs sans données")
    lancer --dans "$dossier" --son muet
    attendre_intro
    sleep 0.3
    touche "$INTRO" Escape
    attendre_fenetre_jeu 5
    sleep 0.5
    quitter_du_menu "$JEU_F"
    [ "$(lignes_du_jeu "")" -ge 1 ] || fatal "nothing from the game on stderr"
    grep -qF "zorlane: no asset folder $dossier/data:" "$TMP/erreurs.log" &&
        ok "it names the folder it looked for: $(grep -m 1 'no asset folder' "$TMP/erreurs.log")" ||
        echec "no line naming $dossier/data"
    [ "$(lignes_du_jeu "asset folder")" = 1 ] && ok "said once" ||
        echec "the missing folder is told $(lignes_du_jeu "asset folder") times"
}

for s in "$@"; do
    case "$s" in
    sans_ecran) sans_ecran ;;
    sans_son | sans_donnees)
        exiger xdotool xprop convert compare
        [ -x "${CAPTURE_FENETRE:-}" ] || fatal "no screenshot helper: CAPTURE_FENETRE='${CAPTURE_FENETRE:-}'"
        scenario_ecran
        if [ "$s" = sans_son ]; then sans_son; else sans_donnees; fi
        ;;
    *) fatal "unknown scenario $s" ;;
    esac
done

bilan reliability
