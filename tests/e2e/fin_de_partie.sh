#!/usr/bin/env bash
# End to end: a game left to run off the field: the game-over picture, then
# the statistics screen, which waits for a key, then the start menu.
# Usage: fin_de_partie.sh [--bureau] GAME CLOSE_HELPER [RUN_DIR] (tests/support/partie.sh)
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
. "$SOURCES/tests/support/partie.sh"
partie_debut "$@"

etape "the snake leaves the field: game over, statistics, start menu"
lancer
passer_intro
cliquer "$JEU_F" "$POINT_COMMENCER"
verifier_jeu "$JEU_F" "click on the start button"
# The fastest snake leaves the field, heading left, in a few seconds.
accelerer "$JEU_F"
attendre_ecran "$JEU_F" gameover 15 && ok "the game-over picture shows once the head leaves the field" ||
    fatal "no game-over picture after the snake ran off the field"

# The statistics screen: its picture with the six figures written over its
# right half (masked here); any key goes on to the start menu.
debut=$(maintenant)
vu=""
while [ -z "$vu" ] && vrai "$(depuis "$debut")" '<' 8; do
    if comparer "$JEU_F" menu && vrai "$ECART" '<' 1; then
        vu=menu
    elif comparer "$JEU_F" statistiques && vrai "$ECART" '<' 1; then
        vu=statistiques
    else
        sleep 0.1
    fi
done
case "$vu" in
statistiques)
    ok "the statistics screen follows the game-over picture"
    touche "$JEU_F" space
    ;;
menu) echec "the start menu came back without the statistics screen" ;;
*) echec "no statistics screen after the game-over picture" ;;
esac
verifier_ecran "$JEU_F" menu "after the game's end"
touche "$JEU_F" Escape
quitter_par_outro "Escape in the start menu after a game"

bilan end-to-end
