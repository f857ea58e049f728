#!/usr/bin/env bash
# The real game on a machine that lacks something: no display, no sound
# device, no asset folder. Each lack must be told in one line on stderr; the
# game must stop cleanly without a display and play on without the others.
#
# Usage: environnement.sh GAME SOURCE_DIR SCENARIO...
#   GAME        the game executable
#   SOURCE_DIR  the repository root, holding data/
#   SCENARIO    sans_ecran, sans_son, sans_donnees
# sans_son and sans_donnees need an X display ($DISPLAY); sans_ecran needs none.
# With GARDER_CAPTURES=DIR, a screen check that fails leaves its last
# screenshot in DIR.

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 GAME SOURCE_DIR SCENARIO..." >&2
    exit 2
fi
JEU=$(realpath "$1")
SOURCES=$(realpath "$2")
shift 2
[ -x "$JEU" ] || { echo "not an executable: $JEU" >&2; exit 2; }

# stderr of a whole game without sound: the audio library's few complaints
# about the missing device and the game's own line, nothing that repeats.
LIMITE_SORTIE=8192
# What is kept of it: a game flooding stderr dies of a broken pipe past this,
# rather than filling the disk.
PLAFOND_SORTIE=1048576

TMP=$(mktemp -d)
PID_JEU=""
nettoyer() {
    arreter_jeu
    rm -rf "$TMP"
}
trap nettoyer EXIT

. "$SOURCES/tests/support/scenario.sh"
fatal() {
    echo "FAILED: $*" >&2
    if [ -n "$PID_JEU" ] && ! kill -0 "$PID_JEU" 2>/dev/null; then
        wait "$PID_JEU"
        echo "the game had ended, exit code $? (141: killed for flooding stderr)" >&2
        PID_JEU=""
    fi
    if [ -s "$TMP/erreurs.log" ]; then
        echo "game's stderr, $(stat -c %s "$TMP/erreurs.log") bytes, first lines:" >&2
        head -c 3000 "$TMP/erreurs.log" | sed 's/^/  /' >&2
    fi
    exit 1
}
# The game's own lines on stderr containing $1, counted.
lignes_du_jeu() { grep -c "^zorlane: .*$1" "$TMP/erreurs.log"; }

# Starts the game in folder $1 with the environment settings that follow.
lancer() {
    local dossier=$1
    shift
    : >"$TMP/erreurs.log"
    (
        cd "$dossier" &&
            env "$@" timeout 120 "$JEU" 2>&1 >"$TMP/sortie.log" | head -c $PLAFOND_SORTIE >"$TMP/erreurs.log"
    ) &
    PID_JEU=$!
}

# Waits up to $1 seconds for the game to end and prints its exit code.
attendre_fin() {
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$PID_JEU" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$PID_JEU" 2>/dev/null && fatal "the game is still running after $2"
    wait "$PID_JEU"
    local code=$?
    PID_JEU=""
    return $code
}

FENETRE=""
# Waits up to $2 seconds for a visible window titled exactly $1, other than
# the window $3 (the game re-creates its window between intro, play and outro).
attendre_fenetre() {
    local id
    for _ in $(seq $(($2 * 10))); do
        kill -0 "$PID_JEU" 2>/dev/null || return 1
        for id in $(t xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            [ "$id" != "${3:-}" ] || continue
            [ "$(t xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] || continue
            FENETRE=$id
            return 0
        done
        sleep 0.1
    done
    return 1
}

# Waits up to $3 seconds for window $1 to show screen $2 (under 1% of its
# pixels differing).
attendre_ecran() {
    local n
    for _ in $(seq $(($3 * 5))); do
        kill -0 "$PID_JEU" 2>/dev/null || return 1
        if t import -window "$1" "$TMP/capture.ppm" 2>/dev/null; then
            masquer "$TMP/capture.ppm" "$TMP/capture.ppm"
            n=$(compare -metric AE -fuzz 5% "$TMP/capture.ppm" "$TMP/$2.ppm" null: 2>&1)
            [ "$n" = "${n//[^0-9]/}" ] && ((n < ECRAN_PIXELS / 100)) && return 0
        fi
        sleep 0.2
    done
    echo "  (last screenshot: ${n:-no} pixels differ from the $2 screen)" >&2
    [ -n "${GARDER_CAPTURES:-}" ] && convert "$TMP/capture.ppm" "$GARDER_CAPTURES/$2-$(date +%s).png"
    return 1
}
verifier_ecran() {
    attendre_ecran "$1" "$2" "${4:-5}" && ok "$3: the $2 screen shows" || fatal "$3: no $2 screen"
}

# --------------------------------------------------------------- scenarios

# No display at all: one line saying what is missing and how to get it,
# exit code 1, and no core file left behind by an abort.
sans_ecran() {
    etape "no display"
    mkdir -p "$TMP/sans_ecran"
    ln -s "$SOURCES/data" "$TMP/sans_ecran/data"
    # A core file is what an abort would leave; allow one so that its absence means something.
    (
        ulimit -c unlimited 2>/dev/null
        cd "$TMP/sans_ecran" && exec env -u DISPLAY timeout 30 "$JEU"
    ) >"$TMP/sortie.log" 2>"$TMP/erreurs.log"
    local code=$?
    ((code == 1)) && ok "exit code 1" || echec "exit code $code, not 1"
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

# No sound device: a whole game through every mode, the pause and a game
# over, in silence, ending normally with little on stderr.
sans_son() {
    etape "no sound device (ALSOFT_DRIVERS=nosuchdriver): a whole game"
    composer_ecrans "$SOURCES/data" "$TMP"
    lancer "$SOURCES" ALSOFT_DRIVERS=nosuchdriver
    attendre_fenetre "$TITRE_JEU" 15 || fatal "no intro window"
    local intro=$FENETRE
    sleep 0.3
    touche "$intro" Escape
    attendre_fenetre "$TITRE_JEU" 5 "$intro" || fatal "no play window after Escape in the intro"
    local f=$FENETRE
    verifier_ecran "$f" menu "after the intro"

    # The start button is opaque at its centre. The snake heads for the left
    # wall, 29 steps away: slowest, it takes half a second a step, and the
    # pause comes first, which stops it, so that the modes are all gone
    # through before it gets there.
    cliquer "$f" "$(decaler "$BOUTON_HAUT" "100 40")"
    sleep 0.3
    for _ in 1 2 3 4 5 6 7 8 9 10; do touche "$f" KP_Add; done
    touche "$f" Escape
    verifier_ecran "$f" pause "Escape during play (the game started, with its music asked for)"
    touche "$f" Escape
    local mode
    for mode in F4 F5 F6 F3 F6; do
        touche "$f" "$mode"
        sleep 0.2
    done
    ok "modes hardcore, meat, cortex, normal and cortex again, each with its music"
    # Fastest, straight into the wall; the game over also shows that play resumed.
    for _ in $(seq 12); do touche "$f" KP_Subtract; done
    verifier_ecran "$f" gameover "the snake left the field" 20
    # The picture fades out by itself; a statistics screen, where there is
    # one, waits for a key.
    if ! attendre_ecran "$f" menu 6; then
        touche "$f" space
        verifier_ecran "$f" menu "a key after the game-over picture"
    fi
    ok "back in the start menu after the game over"

    quitter_du_menu "$f"

    local taille
    taille=$(stat -c %s "$TMP/erreurs.log")
    ((taille < LIMITE_SORTIE)) && ok "$taille bytes on stderr" ||
        echec "$taille bytes on stderr, $LIMITE_SORTIE at most"
    [ "$(lignes_du_jeu "no audio device")" = 1 ] && ok "one line says there is no sound" ||
        echec "not exactly one line about the missing sound device"
}

# Escape in the start menu of window $1, Escape again in the outro: the game
# must end by itself with exit code 0.
quitter_du_menu() {
    touche "$1" Escape
    attendre_fenetre "$TITRE_OUTRO" 10 || fatal "no outro after Escape in the menu"
    sleep 0.3
    touche "$FENETRE" Escape
    attendre_fin 15 "the outro"
    local code=$?
    ((code == 0)) && ok "exit code 0" || echec "exit code $code, not 0"
}

# No asset folder under the working directory: one line naming the folder
# looked for; the game runs on, blind, and quits normally.
sans_donnees() {
    etape "no data folder under the working directory"
    mkdir -p "$TMP/ailleurs sans données"
    local dossier
    dossier=$(realpath "$TMP/ailleurs sans données")
    lancer "$dossier"
    attendre_fenetre "$TITRE_JEU" 15 || fatal "no intro window"
    local intro=$FENETRE
    sleep 0.3
    touche "$intro" Escape
    attendre_fenetre "$TITRE_JEU" 5 "$intro" || fatal "no play window after Escape in the intro"
    sleep 0.5
    quitter_du_menu "$FENETRE"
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
        [ -n "${DISPLAY:-}" ] || fatal "$s needs an X display"
        "$s"
        ;;
    *) fatal "unknown scenario $s" ;;
    esac
done

if ((ECHECS != 0)); then
    echo "$ECHECS check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
