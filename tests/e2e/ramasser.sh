#!/usr/bin/env bash
# End to end: three pickups at the start of play; the head steered onto one
# makes the snake longer, raises the score and bites, on a recording without
# music (the game runs on without its music files).
# Usage: ramasser.sh [--bureau] GAME CLOSE_HELPER [RUN_DIR] (tests/support/partie.sh)
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
. "$SOURCES/tests/support/partie.sh"
partie_debut "$@"

REPERER=$SOURCES/tests/support/reperer.py
# The pictures reperer.py looks for, read once for all its calls.
export REPERER_CACHE=$TMP/reperer.cache

# Every pickup seen on a screenshot of the walk, one "kind x y" line each.
VUS=$TMP/vus.txt

# Reads the screenshot $1 with reperer.py (the head heading $2, if given, and
# not planning for the pickups seen before, when $2 is given): sets $TETE
# ("x y" of the head's corner), $OBJETS (one "kind x y" line per pickup, then
# added to $VUS), $CORPS (cells of the snake's body) and $CHEMIN ("kind x y
# keys..." or "aucun").
lire_champ() {
    local sortie
    sortie=$(python3 "$REPERER" "$1" "$SOURCES/data" ${2:+"$2" "$VUS"}) ||
        fatal "reperer.py failed on $1"
    TETE=$(awk '$1 == "tete" { print $2, $3 }' <<<"$sortie")
    OBJETS=$(awk '$1 == "objet" { print $2, $3, $4 }' <<<"$sortie")
    [ -z "$OBJETS" ] || echo "$OBJETS" >>"$VUS"
    CORPS=$(awk '$1 == "cellules" { print $2 }' <<<"$sortie")
    CHEMIN=$(awk '$1 == "chemin" { $1 = ""; sub(/^ /, ""); print }' <<<"$sortie")
}
nombre_objets() { [ -z "$OBJETS" ] && echo 0 || wc -l <<<"$OBJETS"; }

# The score text on the screenshot $3, after the pickup of kind $2 was taken
# with the score at $1: every pickup adds points but soldes5 (kind 7), which
# multiplies the score, and so leaves a score of 0 as it was.
verifier_points() {
    lire_score "$3"
    if [ -z "$1" ] || [ -z "$SCORE_LU" ]; then
        echec "the score text reads '${1:-?}' before the take and '${SCORE_LU:-?}' after:" \
            "none of the scores 0 to 5000 (screenshot kept: $(garder "$3" score))"
    elif [ "$2" = 7 ] && ((SCORE_LU >= $1)); then
        ok "the score text reads $SCORE_LU after the take, from $1: the score multiplied"
    elif ((SCORE_LU > $1)); then
        ok "the score rises with the pickup: $1 -> $SCORE_LU"
    else
        echec "the score did not rise with the pickup: $1 -> $SCORE_LU" \
            "(screenshot kept: $(garder "$3" score))"
    fi
}

etape "three pickups at the start of play; the head steered onto one"
dossier=$TMP/sans_musique
mkdir -p "$dossier"
cp -r "$DOSSIER_JEU/data" "$dossier/"
rm -f "$dossier"/data/sounds/bgm*.ogg
lancer_enregistre --dans "$dossier"

passer_intro
# Pickups land anywhere, over the snake and over each other: one that lies
# almost wholly under another, or that hides the head, cannot be seen. The
# game is then left and started again, which lays the field anew, up to
# three times.
# The game is frozen while the field is looked at: on a loaded machine the
# look takes longer than the slowest snake needs to reach the wall.
for depart in 1 2 3; do
    commencer_lent "$JEU_F"
    trouver_partie
    geler
    photo "$JEU_F" "$TMP/depart.ppm"
    lire_champ "$TMP/depart.ppm"
    { [ "$(nombre_objets)" -eq 3 ] && [ -n "$TETE" ]; } || ((depart == 3)) && break
    echo "  ($(nombre_objets) pickup(s) seen, ${TETE:+a head}${TETE:-no head}: one may lie" \
        "under another; back to the menu and started again)"
    degeler
    retour_menu "$JEU_F"
done
[ "$(nombre_objets)" -eq 3 ] && ok "three pickups on the field at the start of play" ||
    echec "$(nombre_objets) pickup(s) found at the start of play, not 3:" \
        "${OBJETS//$'\n'/; } (screenshot kept: $(garder "$TMP/depart.ppm" depart))"
[ -n "$TETE" ] || { degeler; fatal "no head found on the playfield (screenshot kept:" \
    "$(garder "$TMP/depart.ppm" depart))"; }

# After a try that took nothing, the head stands by the pickup's place, which
# may lie a step from the edge it heads for: it turns toward the middle of
# the field, or the snake would die at its next step.
detourner() {
    local x y
    [ -n "$TETE" ] || return 0
    read -r x y <<<"$TETE"
    case "$cap" in
    "$TOUCHE_HAUT" | "$TOUCHE_BAS")
        ((x < ECRAN_LARGEUR / 2)) && cap=$TOUCHE_DROITE || cap=$TOUCHE_GAUCHE ;;
    *) ((y < ECRAN_HAUTEUR / 2)) && cap=$TOUCHE_BAS || cap=$TOUCHE_HAUT ;;
    esac
    un_pas "$cap"
}

# Six fresh pickups a try, from the game's own test key.
NOUVEAUX=$(for _ in 1 2 3 4 5 6; do printf '%s ' "$TOUCHE_TEST_ENTITE"; done)
cap=$TOUCHE_GAUCHE
pris=""
capture=$TMP/ramasser.ppm
# Pickups blink before they go, out of sight half the time: a pickup gone
# from under the head is taken for sure while it is young enough to be shown
# steadily; older, only if the snake grew. Every pickup seen is kept ($VUS).
# The screenshots come well within that young age of each other (a long
# walk takes one on its way, $entre_vues after the last), so every pickup is
# seen while it shows steadily: one that is not kept came after the last
# screenshot, which showed the game frozen, so after the game was thawed
# again ($t_vieux). An old one, blinking, may be out of sight on one
# screenshot and back on the next, but it was seen before.
stable=$(awk -v v="$OBJET_VIE" -v c="$OBJET_CLIGNOTEMENT" 'BEGIN { print v - c }')
entre_vues=$(awk -v s="$stable" 'BEGIN { print s / 2 }')
echo "$OBJETS" >"$VUS"
for essai in $(seq 10); do
    # Fresh pickups until one lies on a short way for the head.
    photo "$JEU_F" "$capture"
    lire_champ "$capture"
    t_vieux=$(maintenant)
    un_pas "$NOUVEAUX"
    pas=$(depuis "$t_vieux")
    photo "$JEU_F" "$capture"
    lire_champ "$capture" "$cap"
    if [ -z "$TETE" ]; then
        # A pickup drawn over the head hides it: a step on, and another try.
        # A snake that is no more leaves no playfield to try on.
        comparer "$JEU_F" champ && vrai "$ECART" '<' 10 ||
            { degeler; fatal "no head found, and no playfield: $ECART% of the pixels differ" \
                "from its backdrop (screenshot kept: $(garder "$CAPTURE" pas_champ))"; }
        echo "  no head found (under a pickup?): one step on"
        un_pas ""
        continue
    fi
    echo "head at $TETE heading $cap; pickups: ${OBJETS//$'\n'/; }; way: $CHEMIN"
    [ "$CHEMIN" = aucun ] && continue
    read -r -a touches <<<"$CHEMIN"
    cible="${touches[*]:0:3}"
    touches=("${touches[@]:3}")
    # The game's clocks run on while the test looks, slowly on a loaded
    # machine: the head must be able to reach the pickup before it goes, each
    # step taking as long as the one that brought the pickups (its waits and
    # key presses, longer when the game is slow to draw), and at least 0.7 s.
    if ((${#touches[@]} > 12)) || ! vrai "$(depuis "$t_vieux")" '<' \
        "$(awk -v s="$OBJET_VIE" -v n=${#touches[@]} -v p="$pas" \
            'BEGIN { if (p < 0.7) p = 0.7; print s - (n + 1) * p }')"; then
        echo "  too far (${#touches[@]} steps of $pas s, $(depuis "$t_vieux") s after the" \
            "pickup may have come): more pickups"
        continue
    fi
    avant=$CORPS
    # Its score text is read once the walk is over, when time no longer counts.
    cp "$capture" "$TMP/avant.ppm"
    # The step the snake has started goes on ahead, then one key a step.
    n=${#touches[@]}
    vu=$(maintenant)
    en_route=()
    un_pas ""
    for ((k = 0; k < n; k++)); do
        un_pas "${touches[k]}"
        if vrai "$(depuis "$vu")" '>' "$entre_vues"; then
            capturer "$JEU_F"
            en_route+=("$CAPTURE")
            vu=$(maintenant)
        fi
    done
    ((n > 0)) && cap=${touches[n - 1]}
    # The frozen game shows the pickups as they were by now at the latest.
    age=$(depuis "$t_vieux")
    photo "$JEU_F" "$capture"
    for vue in "${en_route[@]}"; do
        lire_champ "$vue"
    done
    lire_champ "$capture"
    if grep -qx "$cible" <<<"$OBJETS"; then
        echo "  the pickup $cible is still there; head at $TETE"
        detourner
        continue
    fi
    if ! vrai "$age" '<' "$stable" && ((CORPS <= avant)); then
        echo "  the pickup $cible is gone, $age s old at most, and the snake did not grow:" \
            "it may have blinked or gone on the way; another try"
        detourner
        continue
    fi
    pris=${cible%% *}
    ok "the head took the pickup $cible (kind x y) after $((n + 1)) steps"
    ((CORPS > avant)) && ok "the snake is longer: $avant -> $CORPS cells behind the head" ||
        echec "the snake did not grow: $avant -> $CORPS cells behind the head" \
            "(screenshot kept: $(garder "$capture" ramasser))"
    # The take comes in the frame after the step onto the pickup, and the
    # score text shows it from its next refresh on: the first frame of the
    # next step. The target lies a step away from the edges, so this one
    # more step stays on the field.
    un_pas ""
    photo "$JEU_F" "$capture"
    lire_score "$TMP/avant.ppm"
    verifier_points "$SCORE_LU" "$pris" "$capture"
    break
done
[ -n "$pris" ] || { degeler; fatal "no pickup taken in $essai tries"; }

# Sent to the frozen game, Escape waits in its queue: thawed, it pauses
# before it takes another step.
touche "$JEU_F" Escape
degeler
PID_PARTIE=""
verifier_ecran "$JEU_F" pause "Escape during play"
cliquer "$JEU_F" "$POINT_RETOUR"
verifier_ecran "$JEU_F" menu "click on the back-to-menu button"
touche "$JEU_F" Escape
quitter_par_outro "Escape in the start menu"

# Frozen, the game writes no sound either, so the recording cannot be timed
# against the take; without music, though, any sound in it is a pickup's,
# and the bite is told from the cortex effect by its length.
etape "the bite, from the recording of the game's sound output"
fin_enregistrement
[ -s "$TMP/sortie.wav" ] || fatal "no recording from the sound server"
son=croc
[ "$pris" = 6 ] && son=cortex
longueur=$(soxi -D "$dossier/data/sounds/$son.wav")
mapfile -t plages < <(plages_sonores)
echo "sound heard (seconds in the recording): ${plages[*]:-none}; $son.wav lasts $longueur s"
trouve=""
for p in "${plages[@]}"; do
    read -r debut fin <<<"$p"
    proches "$(duree "$debut" "$fin")" "$longueur" 0.15 && trouve="$debut $fin"
done
# The server records in real time: a game frozen while its effect sounds
# leaves that effect cut into pieces, or cut short, in the recording. Then
# it is enough that the effect reached the server.
if [ -z "$trouve" ] && ((${#plages[@]} > 0)); then
    ok "$son.wav reached the sound server when the pickup was taken (${plages[*]})"
else
    [ -n "$trouve" ] && ok "$son.wav sounds when the pickup is taken ($trouve)" ||
        echec "no sound as long as $son.wav in the recording"
fi

bilan end-to-end
