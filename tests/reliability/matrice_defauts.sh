#!/usr/bin/env bash
# The fault matrix: the real game started without its asset folder, and with
# each file it loads missing, empty, cut in half or replaced by random bytes
# of the same size. Each run plays the same short game through the pilot
# (intro and outro cut short, play, test keys, pause, a game over, the
# statistics, back to the menu, quit) and must end by itself with exit code 0,
# in time and with little on stderr: one line of the game's at most, naming
# the broken file (or the missing folder). A broken file that is there must
# also have been read: a fault the game never met proves nothing. The game
# plays to SFML's silent device, which it asks for (ZORLANE_AUDIO=null): it
# loads and plays its sounds as with a sound card, so that a broken sound
# reaches the audio library's loading and is told in its one line.
#
# Usage: matrice_defauts.sh GAME PILOT SOURCE_DIR [JOBS]
#   GAME        the game executable
#   PILOT       the pilot (pilote), which plays the game through X events
#   SOURCE_DIR  the repository root, holding the intact data/
#   JOBS        runs at the same time on the shared display (default: the
#               number of processors, at least 2)
# Needs an X display ($DISPLAY). MATRICE_FILTRE=REGEX keeps only the cases
# ("fault file", e.g. "vide sounds/bgm.ogg") that match, MATRICE_SAUF=REGEX
# leaves out those that match (the test command splits the matrix so).

set -uo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 GAME PILOT SOURCE_DIR [JOBS]" >&2
    exit 2
fi
JEU=$(realpath "$1")
PILOTE=$(realpath "$2")
SOURCES=$(realpath "$3")
TACHES=${4:-$(nproc)}
((TACHES >= 1)) || TACHES=1
[ -n "${DISPLAY:-}" ] || { echo "needs an X display" >&2; exit 2; }
export ZORLANE_AUDIO=null

# Every file the game reads, and when (relative to data/).
FICHIERS=(
    fonts/zorlane.ttf                       # start, and each statistics screen
    icon.png                                # the windows' icon, read with the first window
    graphics/window/intro.png               # intro and outro
    graphics/window/background.png          # start menu
    graphics/window/commencer.png
    graphics/window/quitter.png
    graphics/window/menu.png                # pause menu
    graphics/window/continuer.png
    graphics/window/retourmenu.png
    graphics/window/gameover.png            # game over
    graphics/window/stats.png
    graphics/map/background.png             # playfield
    graphics/map/entity/test.png            # pickups, as each kind first appears
    graphics/map/entity/test2.png
    graphics/map/entity/test3.png
    graphics/map/entity/test4.png
    graphics/map/entity/cut.png
    graphics/map/entity/pansement.png
    graphics/map/entity/cortex.png
    graphics/map/entity/soldes5.png
    graphics/character/tete.png             # the snake in its four modes
    graphics/character/corps.png
    graphics/character/tetehardcore.png
    graphics/character/corpshardcore.png
    graphics/character/corpshardcore2.png
    graphics/character/corpshardcore3.png
    graphics/character/corpshardcore4.png
    graphics/character/tetemeat.png
    graphics/character/corpsmeat.png
    graphics/character/tetecortex.png
    graphics/character/corpscortex.png
    sounds/croc.wav                         # loaded at start, played when a pickup is taken
    sounds/GameOver.ogg                     # loaded at start, played at game over
    sounds/cortex.wav                       # only when a cortex pickup is taken
    sounds/bgm.ogg                          # music of each mode
    sounds/bgmhardcore.ogg
    sounds/bgmmeat.ogg
    sounds/bgmcortex.ogg
)
# In data/ but not read by the game.
AUTRES=(fonts/LICENSE-zorlane.txt)
# Read only on a chance event that the short game does not bring about for
# sure: the cortex sound plays when a cortex pickup is taken.
PAR_HASARD=(sounds/cortex.wav)
DEFAUTS=(absent vide tronque hasard)

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Nothing in data/ escapes the list: a new asset needs its place in it.
mapfile -t presents < <(cd "$SOURCES/data" && find . -type f | sed 's|^\./||' | sort)
mapfile -t connus < <(printf '%s\n' "${FICHIERS[@]}" "${AUTRES[@]}" | sort)
if [ "${presents[*]}" != "${connus[*]}" ]; then
    echo "FAILED: data/ and the list of files differ:" >&2
    diff <(printf '%s\n' "${connus[@]}") <(printf '%s\n' "${presents[@]}") >&2
    exit 1
fi

# One run, in its own copy of data/ (hard links, but for the broken file).
# Prints one line; its status is the run's.
un_cas() {
    local n=$1 defaut=$2 fichier=$3 dossier=$TMP/cas$1
    mkdir -p "$dossier"
    local surveiller=()
    if [ "$defaut" != sans_dossier ]; then
        # Hard links cannot reach another file system (a /tmp in memory, as
        # Debian 13 has it): then a copy.
        cp -al "$SOURCES/data" "$dossier/data" 2>/dev/null ||
            { rm -rf "$dossier/data" && cp -r "$SOURCES/data" "$dossier/data"; }
        local cible=$dossier/data/$fichier original=$SOURCES/data/$fichier
        rm -f "$cible"
        case "$defaut" in
        vide) : >"$cible" ;;
        tronque) head -c $(($(stat -c %s "$original") / 2)) "$original" >"$cible" ;;
        hasard)
            python3 -c 'import random, sys
random.seed(int(sys.argv[1]))
sys.stdout.buffer.write(random.randbytes(int(sys.argv[2])))' "$n" "$(stat -c %s "$original")" >"$cible"
            ;;
        esac
        [ "$defaut" != absent ] && surveiller=(--surveiller "$cible")
    fi
    local coupe=echap
    ((n % 2)) && coupe=clic
    # The game's stderr goes to the pilot, which watches its size, and a
    # copy of it into the run's folder.
    local sortie journal=$dossier/erreurs.log
    : >"$journal"
    sortie=$(cd "$dossier" && "$PILOTE" partie --donnees "$SOURCES/data" --coupe "$coupe" \
        "${surveiller[@]}" -- bash -c "exec \"\$0\" 2> >(tee \"\$1\" >&2)" "$JEU" "$journal" 2>&1)
    local code=$? bilan par_hasard="" rencontre=oui
    printf '%s\n' "${PAR_HASARD[@]}" | grep -qx "$fichier" && par_hasard=oui
    bilan=$(grep '^game ended' <<<"$sortie" | sed 's/^game ended: //')
    # A missing file cannot be watched: it was met unless only chance brings it.
    [ "$defaut" = absent ] && [ -n "$par_hasard" ] && rencontre=""
    if [ ${#surveiller[@]} -gt 0 ] && grep -q 'watched file NOT read' <<<"$sortie"; then
        rencontre=""
        if [ -n "$par_hasard" ]; then
            bilan="$bilan (read only by chance)"
        elif ((code == 0)); then
            code=1
            sortie="$sortie"$'\n'"FAILED: the broken file was never read"
        fi
    fi
    # Each of the game's lines says what it could not read, and says it once.
    local lignes nommees attendu=""
    lignes=$(wc -l <"$journal")
    if [ "$defaut" = sans_dossier ]; then
        nommees=$(grep -c '^zorlane: no asset folder ' "$journal")
        attendu=1
    else
        nommees=$(grep -cF "$fichier (" "$journal")
        # A sound the game met is loaded by the audio library even with no
        # card to play it, and one it cannot load is told; but a cut Ogg
        # file still holds its first half, which plays.
        [[ $fichier == sounds/* && -n $rencontre ]] &&
            ! [[ $defaut == tronque && $fichier == *.ogg ]] && attendu=1
    fi
    if ((lignes != nommees || nommees > 1)) || [[ -n $attendu && $nommees != "$attendu" ]]; then
        code=1
        sortie="$sortie"$'\n'"FAILED: $lignes line(s) on stderr, $nommees of them the game's about"
        sortie="$sortie ${fichier/#-/the missing folder}, not ${attendu:-at most 1}:"$'\n'
        sortie="$sortie$(head -c 2000 "$journal")"
    fi
    if ((code == 0)); then
        echo "ok: $defaut $fichier: $bilan"
    else
        echo "FAILED: $defaut $fichier"
        # shellcheck disable=SC2001
        sed 's/^/    /' <<<"$sortie"
    fi
    rm -rf "$dossier"
    return $code
}

CAS=("sans_dossier -")
for fichier in "${FICHIERS[@]}"; do
    for defaut in "${DEFAUTS[@]}"; do
        CAS+=("$defaut $fichier")
    done
done
if [ -n "${MATRICE_FILTRE:-}" ]; then
    mapfile -t CAS < <(printf '%s\n' "${CAS[@]}" | grep -E -- "$MATRICE_FILTRE")
fi
if [ -n "${MATRICE_SAUF:-}" ]; then
    mapfile -t CAS < <(printf '%s\n' "${CAS[@]}" | grep -vE -- "$MATRICE_SAUF")
fi

echo "fault matrix: ${#CAS[@]} runs (${#FICHIERS[@]} files x ${#DEFAUTS[@]} faults, and no data" \
    "folder at all), $TACHES at a time"
DEBUT=$(date +%s.%N)
ECHECS=0
n=0
en_cours=0
for cas in "${CAS[@]}"; do
    read -r defaut fichier <<<"$cas"
    n=$((n + 1))
    un_cas "$n" "$defaut" "$fichier" >"$TMP/resultat$n" &
    en_cours=$((en_cours + 1))
    if ((en_cours >= TACHES)); then
        wait -n || ECHECS=$((ECHECS + 1))
        en_cours=$((en_cours - 1))
    fi
done
while ((en_cours > 0)); do
    wait -n || ECHECS=$((ECHECS + 1))
    en_cours=$((en_cours - 1))
done
for i in $(seq "$n"); do cat "$TMP/resultat$i"; done
DUREE=$(awk -v a="$DEBUT" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')
NON_LUS=$(cat "$TMP"/resultat* | grep -c 'read only by chance')
echo "$n runs in $DUREE s, $((n - ECHECS)) ended cleanly;" \
    "broken files left unread by chance: $NON_LUS"
((ECHECS == 0)) || { echo "$ECHECS run(s) failed" >&2; exit 1; }
echo "all runs passed"
