#!/usr/bin/env bash
# End to end: the intro left to run out, then a close request during play,
# sent as a window manager's close button sends it; the outro cut short.
# Usage: fermeture.sh [--bureau] GAME CLOSE_HELPER [RUN_DIR] (tests/support/partie.sh)
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
. "$SOURCES/tests/support/partie.sh"
partie_debut "$@"

etape "intro left to run out, close request during play"
lancer
attendre_intro
attendre_ecran "$INTRO" intro 6 && ok "the intro shows its picture" ||
    echec "the intro does not show its picture"
attendre_fenetre_jeu 8
intro=$(duree_intro)
vrai "$intro" '>=' "$DUREE_DEGRADE" && ok "the intro ran out by itself ($intro s)" ||
    echec "the intro ended after $intro s without any input"
verifier_ecran "$JEU_F" menu "after the intro"
# Slowed down: at its starting speed the snake leaves the field within five
# seconds, which the look at the playfield can take on a loaded machine, and
# the close request would find the game over.
commencer_lent "$JEU_F"
sleep 0.5
t "$FERMER" "$JEU_F" || fatal "could not send the close request"
quitter_par_outro "a close request during play (outro cut short by Escape)"

bilan end-to-end
