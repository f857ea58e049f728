#!/usr/bin/env bash
# End to end: the intro cut short by Escape, then the quit button of the
# start menu; the outro, and the game's end.
# Usage: quitter.sh [--bureau] GAME CLOSE_HELPER [RUN_DIR] (tests/support/partie.sh)
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
. "$SOURCES/tests/support/partie.sh"
partie_debut "$@"

etape "intro cut short by Escape, quit button"
lancer
attendre_intro
sleep 0.3
touche "$INTRO" Escape
attendre_fenetre_jeu 5
intro=$(duree_intro)
vrai "$intro" '<' "$DUREE_DEGRADE" && ok "Escape cut the intro short ($intro s)" ||
    echec "the intro went on after Escape ($intro s)"
verifier_ecran "$JEU_F" menu "after the intro"
cliquer "$JEU_F" "$POINT_QUITTER"
attendre_outro
verifier_fin "a click on the quit button"

bilan end-to-end
