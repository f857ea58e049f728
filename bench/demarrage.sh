#!/usr/bin/env bash
# Start-up and memory of the game beside the bare window library
# (zorlane_nu: a window of the game's size showing one picture).
#
# - Start-up: from the program's start (its exec) to its first displayed frame
#   (the first glXSwapBuffers: the intro's first frame for the game) and to the
#   last asset file it opens before that frame. Watched from outside through
#   perf's probes on the system libraries, so it needs root; the median of
#   several starts of each, taken in turn.
# - Peak resident memory: the game played through by xdotool (intro, start
#   menu, play in every mode until the snake runs off the field, game over,
#   statistics, quit and outro), with a sound device and without one, then
#   the bare program for as long.
#
# Usage, on an X display, from anywhere:
#   xvfb-run -a -s "-screen 0 1024x768x24" bash bench/demarrage.sh [BUILD_DIR [STARTS]]
# BUILD_DIR is a build made with -DZORLANE_BENCH=ON (default: build/); STARTS
# defaults to 7. The game is started, watched and played through the
# scenarios' driver (tests/support/scenario.sh), with the screen knowledge
# of BUILD_DIR.
set -uo pipefail

SOURCES=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath "${1:-$SOURCES/build}")
ESSAIS=${2:-7}
EXE=$BUILD/zorlane
NU=$BUILD/bench/zorlane_nu
IMAGE_NU=data/graphics/window/intro.png

. "$SOURCES/tools/paquets.sh"
installer_paquets linux-perf xdotool x11-utils time || exit 2
for f in "$EXE" "$NU"; do
    [ -x "$f" ] || { echo "missing $f: build with -DZORLANE_BENCH=ON" >&2; exit 2; }
done
[ -n "${DISPLAY:-}" ] || { echo "no X display: run it under xvfb-run (see the header)" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "perf's probes need root: run it with sudo" >&2; exit 2; }
# A silent sound device: the game opens one as it would on a desktop.
export ALSOFT_DRIVERS=null
ZORLANE_ECRAN=$BUILD/tests/ecran_connu.env
. "$SOURCES/tests/support/scenario.sh"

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

mediane() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

cd "$SOURCES" || exit 2
: >"$TMP/jeu.txt"
: >"$TMP/nu.txt"
for _ in $(seq "$ESSAIS"); do
    demarrage zorlane timeout -s TERM 3 "$EXE" >>"$TMP/jeu.txt"
    demarrage zorlane_nu "$NU" "$IMAGE_NU" 1 >>"$TMP/nu.txt"
done
for f in jeu nu; do
    [ "$(wc -l <"$TMP/$f.txt")" -eq "$ESSAIS" ] || fatal "perf saw no first frame of the $f program"
done
IMAGE_JEU=$(cut -d' ' -f1 "$TMP/jeu.txt" | mediane)
DONNEES_JEU=$(cut -d' ' -f2 "$TMP/jeu.txt" | mediane)
IMAGE_NU_MS=$(cut -d' ' -f1 "$TMP/nu.txt" | mediane)
DONNEES_NU=$(cut -d' ' -f2 "$TMP/nu.txt" | mediane)
perf probe -q -d 'zorlane:*'

# ------------------------------------------------------------ peak memory

# The game as the driver starts it: under GNU time, which writes its peak
# resident memory in KiB and its seconds into $TMP/memoire.txt as it ends.
JEU=$TMP/jeu_mesure
printf '#!/usr/bin/env bash\nexec /usr/bin/time -f "%%M %%e" -o %q %q\n' "$TMP/memoire.txt" "$EXE" >"$JEU"
chmod +x "$JEU"
DOSSIER_JEU=$SOURCES

# Plays a whole game with the sound driver $1; its "peak KiB, seconds" into
# the file $2.
partie_scriptee() {
    lancer ALSOFT_DRIVERS="$1"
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
    sleep 12
    # The statistics screen, after the game-over picture: a key goes back to
    # the menu, where Escape quits through the outro.
    touche "$f" Return
    sleep 1
    touche "$f" Escape
    attendre_fin 20 || fatal "the scripted game did not end"
    ((CODE_FIN == 0)) || fatal "the scripted game failed (exit code $CODE_FIN)"
    mv "$TMP/memoire.txt" "$2"
}

# On a desktop the game opens a sound device (here OpenAL Soft's silent one);
# on a machine without one it plays silent and opens none.
partie_scriptee null "$TMP/avec_son.txt"
partie_scriptee nosuchdriver "$TMP/sans_son.txt"
read -r MEMOIRE_JEU DUREE_JEU <"$TMP/avec_son.txt"
read -r MEMOIRE_MUET _ <"$TMP/sans_son.txt"
/usr/bin/time -f "%M %e" -o "$TMP/memoire_nu.txt" "$NU" "$IMAGE_NU" "$DUREE_JEU" >/dev/null 2>&1 ||
    fatal "the bare program failed"
read -r MEMOIRE_NU _ <"$TMP/memoire_nu.txt"

# ------------------------------------------------------------ figures

awk -v ij="$IMAGE_JEU" -v dj="$DONNEES_JEU" -v in_="$IMAGE_NU_MS" -v dn="$DONNEES_NU" \
    -v mj="$MEMOIRE_JEU" -v mm="$MEMOIRE_MUET" -v mn="$MEMOIRE_NU" -v duree="$DUREE_JEU" \
    -v n="$ESSAIS" 'BEGIN {
    printf "| | game | bare SFML program | game against bare |\n|---|---|---|---|\n"
    printf "| start to first displayed frame (median of %d) | %.0f ms | %.0f ms | %.2f x |\n", n, ij, in_, ij / in_
    printf "| start to last asset opened before it | %.0f ms | %.0f ms | %.2f x |\n", dj, dn, dj / dn
    printf "| peak resident memory over a %.0f s game, sound device open | %.1f MiB | %.1f MiB | +%.1f MiB |\n", duree, mj / 1024, mn / 1024, (mj - mn) / 1024
    printf "| the same game without a sound device | %.1f MiB | | +%.1f MiB |\n", mm / 1024, (mm - mn) / 1024
}'
