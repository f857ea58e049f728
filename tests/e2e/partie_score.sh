#!/usr/bin/env bash
# End to end: the score text of a game just started, a game lost by running
# into itself, the statistics screen and its figures, then the next game.
# Usage: partie_score.sh [--bureau] GAME CLOSE_HELPER [RUN_DIR] (tests/support/partie.sh)
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
. "$SOURCES/tests/support/partie.sh"
partie_debut "$@"

HUD_LU=""
# Waits up to $2 seconds for window $1 to show the score text of a game just
# started, SCORE : 0 and COMBO : 1; what it read last is left in $HUD_LU.
lire_hud() {
    local debut
    debut=$(maintenant)
    HUD_LU=""
    while vrai "$(depuis "$debut")" '<' "$2"; do
        if capturer "$1"; then
            # The two texts looked for alone first, which is quick; every
            # score and multiplier only to say what the screen shows instead.
            [ -n "$(lire "$CAPTURE" "$TEXTE_SCORE" score "${HUD_AVANT_SCORE}0")" ] &&
                [ -n "$(lire "$CAPTURE" "$TEXTE_SCORE" score "${HUD_AVANT_COMBO}1$HUD_APRES_COMBO")" ] &&
                return 0
            lire_score "$CAPTURE"
            HUD_LU="SCORE : ${SCORE_LU:-?}, COMBO : ${COMBO_LU:-?}"
        fi
        sleep 0.2
    done
    return 1
}

# Starts a game from the start menu of window $1 and checks its score text;
# $2 says which game. A pickup taken in the first moments changes the text:
# then the game is left through the pause menu, which puts the pickups
# elsewhere, and started again, up to three times.
commencer_partie() {
    local essai
    for essai in 1 2 3; do
        commencer_lent "$1" "$2"
        if lire_hud "$1" 3; then
            ok "$2: the score text reads SCORE : 0 and COMBO : 1"
            return 0
        fi
        ((essai < 3)) || break
        echo "  (the score text reads '$HUD_LU': back to the menu and started again)"
        retour_menu "$1"
    done
    echec "$2: the score text reads '$HUD_LU', not SCORE : 0, COMBO : 1" \
        "(screenshot kept: $(garder "$CAPTURE" score))"
}

# Waits up to $2 seconds for window $1 to show the statistics backdrop (under
# 1% of the pixels differing outside the figures); leaves it in $CAPTURE.
# The screen opened between $T_PAS_ENCORE (when the last screenshot that did
# not show it was asked for) and $T_VU (when the one that did was taken): on
# a loaded machine a screenshot and its comparison take a while.
attendre_statistiques() {
    local debut avant
    debut=$(maintenant)
    T_PAS_ENCORE=$debut
    while vrai "$(depuis "$debut")" '<' "$2"; do
        avant=$(maintenant)
        if comparer "$1" statistiques; then
            T_VU=$(maintenant)
            vrai "$ECART" '<' 1 && return 0
        fi
        T_PAS_ENCORE=$avant
        sleep 0.2
    done
    echo "  (last screenshot: $ECART% of the pixels differ from the statistics backdrop;" \
        "kept: $(garder "$CAPTURE" pas_statistiques))" >&2
    return 1
}

# In a game just started (slowed down) in window $1, runs the snake into
# itself: grown by three cells (ten in all), then up, right and down, which
# brings the head back onto its fifth cell. Each turn falls in a step of its
# own: the game is frozen between steps, as keys timed against its steps by
# the clock alone came too late on a loaded machine and two turns fell in
# one step.
perdre_partie() {
    appuyer "$1" 3 "$TOUCHE_TEST_GRANDIR"
    trouver_partie
    geler
    # Its next step overdue, the game steps as soon as it is thawed.
    sleep 0.5
    un_pas "$TOUCHE_HAUT"
    un_pas "$TOUCHE_DROITE"
    un_pas "$TOUCHE_BAS"
    degeler
}

# What a failure says of a statistics figure that none of its texts matches
# on the screenshot $CAPTURE, which it keeps.
illisible() { echo "none of the texts it may show (screenshot kept: $(garder "$CAPTURE" statistiques))"; }

# The statistics figures of a game without pickups, as the screen writes them.
ZERO_POINT=${AVANT_STAT_SCORE}0$APRES_STAT_SCORE
UN_X=${AVANT_STAT_MULTIPLICATEUR}1$APRES_STAT_MULTIPLICATEUR
DIX_CELLULES=${AVANT_STAT_LONGUEUR}10$APRES_STAT_LONGUEUR

etape "score text, a game lost by self-collision, statistics screen, the next game"
lancer
passer_intro

# Pickups lie at random places: one in the snake's short way would change its
# figures. The game is played again then, up to three times.
for essai in 1 2 3; do
    commencer_partie "$JEU_F" "game $essai"
    perdre_partie "$JEU_F"
    # The game-over picture fades in and out for seconds before it, and a
    # loaded machine takes a while over the screen's first frame.
    attendre_statistiques "$JEU_F" 20 || fatal "no statistics screen after the game-over picture"
    # The game lasted from the start click to the screen's opening.
    plus_tard=$(duree "$T_AVANT_PARTIE" "$T_VU")
    plus_tot=$(duree "$T_PARTIE" "$T_PAS_ENCORE")
    ok "self-collision: the statistics screen shows its backdrop"
    score=$(lire_statistique "$CAPTURE" "$LECTURE_STAT_SCORE" 0 "${POINTS[@]}")
    multiplicateur=$(lire_statistique "$CAPTURE" "$LECTURE_STAT_MULTIPLICATEUR" 1 "${MULTIPLICATEURS[@]}")
    duree_lue=$(lire_statistique "$CAPTURE" "$LECTURE_STAT_DUREE" 2 "${SECONDES[@]}")
    longueur=$(lire_statistique "$CAPTURE" "$LECTURE_STAT_LONGUEUR" 5 "${CELLULES[@]}")
    echo "statistics read: '$score' '$multiplicateur' '$duree_lue' length '$longueur'"
    if [ "$score" = "$ZERO_POINT" ] && [ "$multiplicateur" = "$UN_X" ] && [ "$longueur" = "$DIX_CELLULES" ]; then
        break
    fi
    ((essai < 3)) || break
    echo "  (not the figures of a game without pickups: played again)"
    touche "$JEU_F" a
    verifier_ecran "$JEU_F" menu "a key on the statistics screen"
done
[ "$score" = "$ZERO_POINT" ] && ok "the statistics show $ZERO_POINT" ||
    echec "the statistics show '${score:-$(illisible)}', not $ZERO_POINT"
[ "$multiplicateur" = "$UN_X" ] && ok "the statistics show a multiplier of $UN_X" ||
    echec "the statistics show '${multiplicateur:-$(illisible)}', not $UN_X"
[ "$longueur" = "$DIX_CELLULES" ] && ok "the statistics show the snake's length, $DIX_CELLULES" ||
    echec "the statistics show a length of '${longueur:-$(illisible)}', not $DIX_CELLULES"
# The duration is read as the screen opens, whose first frame then takes up
# to a second to load and draw; it is shown truncated.
if [[ "$duree_lue" =~ ^([0-9]+)\ secs$ ]] && vrai "${BASH_REMATCH[1]}" '<=' "$plus_tard" &&
    vrai "${BASH_REMATCH[1]}" '>=' "$(awk -v e="$plus_tot" 'BEGIN { print int(e - 1) }')"; then
    ok "the statistics show the game's duration, ${BASH_REMATCH[1]} secs" \
        "(the screen opened between $plus_tot and $plus_tard s after the start)"
else
    echec "the statistics show a duration of '${duree_lue:-none of 0 to 900 secs}'; the screen" \
        "opened between $plus_tot and $plus_tard s after the start (screenshot kept:" \
        "$(garder "$CAPTURE" statistiques_duree))"
fi

sleep 0.5
attendre_statistiques "$JEU_F" 1 && ok "the statistics screen waits for the player" ||
    echec "the statistics screen went away without input"
touche "$JEU_F" a
verifier_ecran "$JEU_F" menu "a key on the statistics screen"
commencer_partie "$JEU_F" "the next game"

t "$FERMER" "$JEU_F" || fatal "could not send the close request"
quitter_par_outro "a close request during play"

bilan end-to-end
