#!/usr/bin/env bash
# End to end: through every menu with the mouse and Escape, the sound
# recorded; then the music heard is checked against the moments play
# started, paused, resumed and went back to the menu.
# Usage: parcours.sh [--bureau] GAME CLOSE_HELPER [RUN_DIR] (tests/support/partie.sh)
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
. "$SOURCES/tests/support/partie.sh"
partie_debut "$@"

# Window $1 shows the playfield after what $2 says, looked at while the game
# is frozen: the slowest snake leaves the field some fourteen seconds into
# play, and on a loaded machine each look takes seconds. Only after the
# first pause, so that the music's first stretch lasts as long as that play.
verifier_jeu_fige() {
    trouver_partie
    geler
    # Thawed until it has drawn a few frames, the first of which reads the key.
    dessiner 3 1
    verifier_jeu "$1" "$2"
    degeler
    PID_PARTIE=""
}

etape "intro cut short by a click, start menu, play, pause menu, back to the menu, quit"
lancer_enregistre
attendre_intro
verifier_taille "$INTRO" intro
sleep 0.3
cliquer "$INTRO" "$POINT_NEUTRE"
attendre_fenetre_jeu 5
intro=$(duree_intro)
vrai "$intro" '<' "$DUREE_DEGRADE" && ok "a click cut the intro short ($intro s)" ||
    echec "the intro went on after a click ($intro s)"
verifier_ecran "$JEU_F" menu "after the intro"

if [ -n "$POINT_COMMENCER_TRANSPARENT" ]; then
    cliquer "$JEU_F" "$POINT_COMMENCER_TRANSPARENT"
    sleep 0.5
    verifier_ecran "$JEU_F" menu \
        "click on a transparent pixel ($POINT_COMMENCER_TRANSPARENT) of the start button"
fi
pointer "$JEU_F" "$POINT_COMMENCER"
t xdotool mousedown 1
sleep 0.5
verifier_ecran "$JEU_F" menu "mouse button held down over the start button"
T_JEU=$(maintenant)
t xdotool mouseup 1
# At its slowest the snake stays on the field through what follows.
ralentir "$JEU_F"
verifier_jeu "$JEU_F" "mouse button released over the start button"
sleep 2

touche "$JEU_F" Escape
T_PAUSE=$(maintenant)
verifier_ecran "$JEU_F" pause "Escape during play"
sleep 2
touche "$JEU_F" Escape
T_REPRISE=$(maintenant)
verifier_jeu_fige "$JEU_F" "Escape in the pause menu"
touche "$JEU_F" Escape
verifier_ecran "$JEU_F" pause "Escape during play"
cliquer "$JEU_F" "$POINT_CONTINUER"
verifier_jeu_fige "$JEU_F" "click on the resume button"
touche "$JEU_F" Escape
verifier_ecran "$JEU_F" pause "Escape during play"
T_RETOUR=$(maintenant)
cliquer "$JEU_F" "$POINT_RETOUR"
verifier_ecran "$JEU_F" menu "click on the back-to-menu button"

touche "$JEU_F" Escape
attendre_outro
attendre_ecran "$OUTRO" intro 4 && ok "the outro shows the intro picture" ||
    echec "the outro does not show the intro picture"
verifier_fin "Escape in the start menu" "$DUREE_DEGRADE" "$T_OUTRO"

etape "music, from the recording of the game's sound output"
fin_enregistrement
[ -s "$TMP/sortie.wav" ] || fatal "no recording from the sound server"
mapfile -t plages < <(plages_sonores)
echo "sound heard (seconds in the recording): ${plages[*]:-none}"
((${#plages[@]} >= 2)) || fatal "expected the music to play twice, paused in between"
read -r s1 e1 <<<"${plages[0]}"
read -r s2 _ <<<"${plages[1]}"
read -r _ fin <<<"${plages[${#plages[@]} - 1]}"
# The recording started before the game.
jeu=$(duree "$T_ENREGISTREMENT" "$T_JEU")
pause=$(duree "$T_JEU" "$T_PAUSE")
reprise=$(duree "$T_JEU" "$T_REPRISE")
retour=$(duree "$T_JEU" "$T_RETOUR")
echo "seconds into the recording: play $jeu; after play started:" \
    "pause $pause, resume $reprise, back to the menu $retour"
vrai "$s1" '>=' "$(awk -v j="$jeu" 'BEGIN { print j - 0.5 }')" &&
    ok "silent through the intro and the start menu" ||
    echec "sound at $s1 s in the recording, before the start button ($jeu s)"
proches "$(duree "$s1" "$e1")" "$pause" 0.6 && ok "the music stops with the pause menu" ||
    echec "the music played $(duree "$s1" "$e1") s; the pause menu came $pause s after the start"
proches "$(duree "$s1" "$s2")" "$reprise" 0.6 && ok "the music comes back when play resumes" ||
    echec "the music came back $(duree "$s1" "$s2") s after it started; play resumed after $reprise s"
vrai "$(duree "$s1" "$fin")" '<=' "$(awk -v r="$retour" 'BEGIN { print r + 0.6 }')" &&
    ok "silent after going back to the start menu" ||
    echec "sound until $(duree "$s1" "$fin") s after the start; back to the menu after $retour s"

bilan end-to-end
