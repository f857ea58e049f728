#!/usr/bin/env bash
# Start-up and memory of the game beside the bare window library
# (zorlane_nu: a window of the game's size showing one picture).
#
# - Start-up: from the program's start (its exec) to its first displayed frame
#   (the first glXSwapBuffers: the intro's first frame for the game) and to the
#   last asset file it opens before that frame. Watched from outside through
#   perf's probes on the system libraries, so it needs root. Several starts
#   of each, taken in turn: the fastest and the median start of each, and
#   the median of the game's start over the bare program's start just after
#   it, which both met much the same load of the machine; then each start.
# - Peak resident memory: the game played through by xdotool (intro, start
#   menu, play in every mode until the snake runs off the field, game over,
#   statistics, quit and outro) three times: with a sound device open (a
#   PulseAudio server of the script's own, playing to a null sink, as on a
#   desktop), on SFML's silent device (ZORLANE_AUDIO=null), and without any
#   sound device (no server to reach); then the bare program for as long.
#
# Usage, from anywhere, as root:
#   bash bench/demarrage.sh [BUILD_DIR [STARTS]]
# on the X display of DISPLAY, or when it is not set on a virtual display of
# its own (Xvfb, 1024 x 768 at 24 bits). BUILD_DIR is a build made with
# -DZORLANE_BENCH=ON (default: build/); STARTS defaults to 7. The game is started, watched and played through the
# scenarios' driver (tests/support/scenario.sh), with the screen knowledge
# of BUILD_DIR, or of the build that ZORLANE_ECRAN names (its
# tests/ecran_connu.env) when BUILD_DIR was built without the tests.
set -uo pipefail

SOURCES=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath "${1:-$SOURCES/build}")
ESSAIS=${2:-7}
EXE=$BUILD/zorlane
NU=$BUILD/bench/zorlane_nu
IMAGE_NU=data/graphics/window/intro.png

. "$SOURCES/tools/paquets.sh"
installer_paquets linux-perf xdotool x11-utils time pulseaudio pulseaudio-utils || exit 2
for f in "$EXE" "$NU"; do
    [ -x "$f" ] || { echo "missing $f: build with -DZORLANE_BENCH=ON" >&2; exit 2; }
done
[ "$(id -u)" -eq 0 ] || { echo "perf's probes need root: run it with sudo" >&2; exit 2; }
ZORLANE_ECRAN=${ZORLANE_ECRAN:-$BUILD/tests/ecran_connu.env}
. "$SOURCES/tests/support/scenario.sh"
scenario_ecran
# A sound server that plays to nothing: the game opens its device as it
# would on a desktop, in every start below and in the first scripted game.
declare -F bureau_fin >/dev/null || . "$SOURCES/tests/support/bureau.sh"
bureau_pulse || fatal "no sound server"

# GNU time does not pass a signal on to the game it measures: a game still
# running at the end is ended first, as a grandchild of what lancer started.
nettoyer_scenario() {
    en_cours && pkill -P "$(pgrep -d, -P "$PID_JEU")" 2>/dev/null
    perf probe -q -d 'zorlane:*' 2>/dev/null
}

# ------------------------------------------------------------ start-up

bibliotheque() { ldd "$EXE" | awk -v b="$1" '$1 == b { print $3 }'; }
perf probe -q -d 'zorlane:*' 2>/dev/null
perf probe -q -x "$(bibliotheque libGLX.so.0)" -a 'zorlane:affiche=glXSwapBuffers' ||
    fatal "perf cannot probe glXSwapBuffers"
perf probe -q -x "$(bibliotheque libc.so.6)" -a 'zorlane:ouvre=open64 chemin=+0(%di):string' ||
    fatal "perf cannot probe open64"

# Prints "ms to the first frame, ms to the last data/ file opened before it"
# for the program $1 (its process name) started as the rest of the line.
demarrage() {
    local nom=$1
    shift
    perf record -q -o "$TMP/perf.data" -e zorlane:affiche -e zorlane:ouvre \
        -e sched:sched_process_exec -- "$@" >/dev/null 2>&1 || true
    perf script -i "$TMP/perf.data" 2>/dev/null | awk -v nom="$nom" '
        $5 == "sched:sched_process_exec:" && $1 == nom { pid = $2; t0 = $4 + 0; next }
        vu || pid == "" || $2 != pid { next }
        $5 == "zorlane:ouvre:" && index($0, "chemin=\"data/") { donnees = $4 + 0 }
        $5 == "zorlane:affiche:" { vu = 1; image = $4 + 0 }
        END { if (vu) printf "%.1f %.1f\n", (image - t0) * 1000, (donnees - t0) * 1000 }'
}

# "minimum median" of the numbers read, one a line.
min_mediane() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

cd "$SOURCES" || exit 2
: >"$TMP/jeu.txt"
: >"$TMP/nu.txt"
# A start that shows no frame within its time (a machine loaded by others
# can hold a program back for seconds) is taken again, twice at most.
essai() {
    local fichier=$1 ligne
    shift
    for _ in 1 2 3; do
        ligne=$(demarrage "$@")
        [ -n "$ligne" ] && echo "$ligne" >>"$fichier" && return 0
    done
    return 1
}
for _ in $(seq "$ESSAIS"); do
    essai "$TMP/jeu.txt" zorlane timeout -s TERM 5 "$EXE"
    essai "$TMP/nu.txt" zorlane_nu "$NU" "$IMAGE_NU" 2
done
[ "$(wc -l <"$TMP/jeu.txt")" -eq "$ESSAIS" ] || fatal "perf saw no first frame of the game in three tries"
[ "$(wc -l <"$TMP/nu.txt")" -eq "$ESSAIS" ] || fatal "perf saw no first frame of the bare program in three tries"
# Per column $1 (1: first frame, 2: last asset): the game's "min median",
# the bare program's, and the median of the ratios of each start's pair.
figures() {
    echo "$(cut -d' ' -f"$1" "$TMP/jeu.txt" | min_mediane)" \
        "$(cut -d' ' -f"$1" "$TMP/nu.txt" | min_mediane)" \
        "$(paste -d' ' "$TMP/jeu.txt" "$TMP/nu.txt" | awk -v c="$1" '{ print $c / $(c + 2) }' | min_mediane | cut -d' ' -f2)"
}
read -r IMAGE_JEU_MIN IMAGE_JEU IMAGE_NU_MIN IMAGE_NU_MS IMAGE_PAIRES < <(figures 1)
read -r DONNEES_JEU_MIN DONNEES_JEU DONNEES_NU_MIN DONNEES_NU DONNEES_PAIRES < <(figures 2)
perf probe -q -d 'zorlane:*'

# ------------------------------------------------------------ peak memory

# The game as the driver starts it: under GNU time, which writes its peak
# resident memory in KiB and its seconds into $TMP/memoire.txt as it ends.
JEU=$TMP/jeu_mesure
printf '#!/usr/bin/env bash\nexec /usr/bin/time -f "%%M %%e" -o %q %q\n' "$TMP/memoire.txt" "$EXE" >"$JEU"
chmod +x "$JEU"
DOSSIER_JEU=$SOURCES

# Plays a whole game with the environment settings $2...; its "peak KiB,
# seconds" into the file $1.
partie_scriptee() {
    local sortie=$1
    shift
    lancer "$@"
    # The intro is borderless, the play window is not.
    attendre_fenetre "$TITRE_JEU" sans 10 || fatal "no borderless window titled '$TITRE_JEU'"
    attendre_fenetre "$TITRE_JEU" avec 10 || fatal "no window titled '$TITRE_JEU' with a title bar"
    local f=$FENETRE
    sleep 0.5
    cliquer "$f" "$POINT_COMMENCER"
    sleep 0.5
    # Every mode's pictures and music, a longer snake, more pickups; the snake
    # heads left all along and runs off the field within about five seconds.
    local touches=("$TOUCHE_TEST_HARDCORE" "$TOUCHE_TEST_MEAT" "$TOUCHE_TEST_CORTEX"
        "$TOUCHE_TEST_NORMAL" "$TOUCHE_TEST_HARDCORE")
    for _ in $(seq 10); do touches+=("$TOUCHE_TEST_GRANDIR"); done
    for _ in $(seq 3); do touches+=("$TOUCHE_TEST_ENTITE"); done
    touche --delai 50 "$f" "${touches[@]}"
    sleep 1
    # The sound server's streams of the game, while it plays.
    pactl list short sink-inputs 2>/dev/null | wc -l >"$sortie.flux"
    sleep 11
    # The statistics screen, after the game-over picture: a key goes back to
    # the menu, where Escape quits through the outro.
    touche "$f" Return
    sleep 1
    touche "$f" Escape
    attendre_fin 20 || fatal "the scripted game did not end"
    ((CODE_FIN == 0)) || fatal "the scripted game failed (exit code $CODE_FIN)"
    mv "$TMP/memoire.txt" "$sortie"
}

# On a desktop the game plays to the sound server; on SFML's silent device
# it plays to nothing; on a machine without a device (no server to reach,
# and here no sound card) it plays silent and says so in one line.
partie_scriptee "$TMP/avec_son.txt"
(($(cat "$TMP/avec_son.txt.flux") > 0)) || fatal "the game played no stream to the sound server"
partie_scriptee "$TMP/son_nul.txt" ZORLANE_AUDIO=null
partie_scriptee "$TMP/sans_son.txt" PULSE_SERVER="unix:$TMP/nulle_part"
grep -q "no audio device" "$TMP/erreurs.log" || fatal "the game without a server found a sound device"
read -r MEMOIRE_JEU DUREE_JEU <"$TMP/avec_son.txt"
read -r MEMOIRE_NUL _ <"$TMP/son_nul.txt"
read -r MEMOIRE_MUET _ <"$TMP/sans_son.txt"
/usr/bin/time -f "%M %e" -o "$TMP/memoire_nu.txt" "$NU" "$IMAGE_NU" "$DUREE_JEU" >/dev/null 2>&1 ||
    fatal "the bare program failed"
read -r MEMOIRE_NU _ <"$TMP/memoire_nu.txt"

# ------------------------------------------------------------ figures

awk -v ij="$IMAGE_JEU" -v ijm="$IMAGE_JEU_MIN" -v in_="$IMAGE_NU_MS" -v inm="$IMAGE_NU_MIN" \
    -v ip="$IMAGE_PAIRES" -v dj="$DONNEES_JEU" -v djm="$DONNEES_JEU_MIN" -v dn="$DONNEES_NU" \
    -v dnm="$DONNEES_NU_MIN" -v dp="$DONNEES_PAIRES" -v mj="$MEMOIRE_JEU" -v ml="$MEMOIRE_NUL" \
    -v mm="$MEMOIRE_MUET" -v mn="$MEMOIRE_NU" -v duree="$DUREE_JEU" -v n="$ESSAIS" 'BEGIN {
    printf "| | game | bare SFML program | game against bare |\n|---|---|---|---|\n"
    printf "| start to first displayed frame, %d starts: fastest, median (median of the pairs) | %.0f, %.0f ms | %.0f, %.0f ms | %.2f x, %.2f x (%.2f x) |\n", n, ijm, ij, inm, in_, ijm / inm, ij / in_, ip
    printf "| start to last asset opened before it | %.0f, %.0f ms | %.0f, %.0f ms | %.2f x, %.2f x (%.2f x) |\n", djm, dj, dnm, dn, djm / dnm, dj / dn, dp
    printf "| peak resident memory over a %.0f s game, sound device open (PulseAudio) | %.1f MiB | %.1f MiB | %+.1f MiB |\n", duree, mj / 1024, mn / 1024, (mj - mn) / 1024
    printf "| the same game on SFML'"'"'s silent device (ZORLANE_AUDIO=null) | %.1f MiB | | %+.1f MiB |\n", ml / 1024, (ml - mn) / 1024
    printf "| the same game without a sound device | %.1f MiB | | %+.1f MiB |\n", mm / 1024, (mm - mn) / 1024
}'
# Each start to the first frame, the game's and the bare program's after it.
echo
echo "starts to the first frame, game/bare ms: $(paste -d/ <(cut -d' ' -f1 "$TMP/jeu.txt") <(cut -d' ' -f1 "$TMP/nu.txt") | tr '\n' ' ')"
