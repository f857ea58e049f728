#!/usr/bin/env bash
# The real game on displays and sound setups a player may have, each case on
# a display of its own (and, where it needs one, a sound server or a window
# manager of its own), so that the cases can run beside other tests:
#   ecrans      an X server without GLX, an 8-bit, a 16-bit and a 640 x 480
#               display: one line and exit code 1 without OpenGL, no core
#               file; a game played on the 16-bit one; the window on the
#               small screen placed with its top-left corner on it
#   son_perdu   the sound server killed during a game: the game plays on,
#               silent, told in one line, its CPU over 10 s within 1.5x of
#               what it was before, exit code 0
#   lignes      stderr of a whole game with no sound device, no sound
#               server, no asset folder and broken asset files: one line of
#               the game's per cause
#
# Usage: bureau_defauts.sh GAME PILOT CLOSE_HELPER SOURCE_DIR SCENARIO...
# Needs xvfb, openbox, pulseaudio, pulseaudio-utils, wmctrl, xdotool, x11-utils.

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail

if [ $# -lt 5 ]; then
    echo "usage: $0 GAME PILOT CLOSE_HELPER SOURCE_DIR SCENARIO..." >&2
    exit 2
fi
JEU=$(realpath "$1")
PILOTE=$(realpath "$2")
FERMER=$(realpath "$3")
SOURCES=$(realpath "$4")
shift 4

. "$SOURCES/tests/support/scenario.sh"
. "$SOURCES/tests/support/bureau.sh"
PID_JEU=""
trap 'arreter_jeu; bureau_fin' EXIT
fatal() {
    echo "FAILED: $*" >&2
    [ -s "$BUREAU/erreurs.log" ] && sed 's/^/  game: /' "$BUREAU/erreurs.log" | head -20 >&2
    exit 1
}
# The game's stderr, line by line, indented.
montrer() { sed 's/^/    | /' "$BUREAU/erreurs.log"; }

# A working folder holding the asset folder (or not: $1 = sans).
JOUER=$BUREAU/jouer
preparer_dossier() {
    rm -rf "$JOUER"
    mkdir -p "$JOUER"
    [ "${1:-}" = sans ] && return
    # Hard links cannot reach another file system (a /tmp in memory, as
    # Debian 13 has it): then a copy, in place of the links made so far.
    cp -al "$SOURCES/data" "$JOUER/data" 2>/dev/null ||
        { rm -rf "$JOUER/data" && cp -r "$SOURCES/data" "$JOUER/data"; }
}

# Starts the game in $JOUER with the environment settings given; stderr into
# $BUREAU/erreurs.log; core files allowed, so that their absence means something.
lancer() {
    : >"$BUREAU/erreurs.log"
    (
        ulimit -c unlimited 2>/dev/null
        cd "$JOUER" && exec env "$@" timeout 120 "$JEU"
    ) >/dev/null 2>"$BUREAU/erreurs.log" &
    PID_JEU=$!
}
# Waits up to $1 seconds for the game's end; sets CODE to its exit code.
CODE=""
attendre_fin() {
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$PID_JEU" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$PID_JEU" 2>/dev/null; then
        arreter_jeu
        CODE="none: still running after $1 s"
        return
    fi
    wait "$PID_JEU"
    CODE=$?
    PID_JEU=""
}
sans_core() {
    local n
    n=$(find "$JOUER" -maxdepth 1 -name 'core*' | wc -l)
    ((n == 0)) && ok "$1: no core file" || echec "$1: $n core file(s) left"
}

# ------------------------------------------------------------ display kinds

# A display with no OpenGL at all: one line naming what is missing, exit code 1.
sans_opengl() {
    local quoi=$1 ecran=$2
    shift 2
    etape "$quoi"
    bureau_ecran "$ecran" "$@" || fatal "no display"
    preparer_dossier
    lancer ALSOFT_DRIVERS=null
    attendre_fin 20
    [ "$CODE" = 1 ] && ok "$quoi: exit code 1" || echec "$quoi: exit code $CODE, not 1"
    local n
    n=$(wc -l <"$BUREAU/erreurs.log")
    ((n == 1)) && ok "$quoi: one line on stderr" || echec "$quoi: $n lines on stderr"
    grep -q "^zorlane: .*no OpenGL.*GLX" "$BUREAU/erreurs.log" &&
        ok "$quoi: $(head -n 1 "$BUREAU/erreurs.log")" || echec "$quoi: no line naming OpenGL"
    montrer
    sans_core "$quoi"
    bureau_fin_ecran
}

# Ends the last display started (and whatever was started on it since).
bureau_fin_ecran() {
    arreter_jeu
    bureau_fin
    BUREAU=$(mktemp -d)
    JOUER=$BUREAU/jouer
}

ecrans() {
    sans_opengl "an X server without GLX" 1024x768x24 -extension GLX
    sans_opengl "an 8-bit display" 1024x768x8

    etape "a 16-bit display: a short game through the pilot"
    bureau_ecran 1024x768x16 || fatal "no display"
    preparer_dossier
    local sortie code
    sortie=$(cd "$JOUER" && ALSOFT_DRIVERS=null "$PILOTE" partie --donnees "$SOURCES/data" \
        -- bash -c "ulimit -c unlimited; exec \"$JEU\" 2>\"$BUREAU/erreurs.log\"" 2>&1)
    code=$?
    ((code == 0)) && ok "16 bits: $(grep '^game ended' <<<"$sortie")" ||
        echec "16 bits: the game did not play through: $(tail -n 5 <<<"$sortie")"
    local n
    n=$(wc -l <"$BUREAU/erreurs.log")
    ((n == 0)) && ok "16 bits: nothing on stderr" || { echec "16 bits: $n lines on stderr"; montrer; }
    sans_core "16 bits"
    bureau_fin_ecran

    etape "a 640 x 480 screen under a window manager: the window's top-left corner on it"
    bureau_ecran 640x480x24 || fatal "no display"
    bureau_openbox || fatal "no window manager"
    preparer_dossier
    lancer ALSOFT_DRIVERS=null
    local f x y haut
    f=$(bureau_fenetre "$TITRE_JEU" 15) || fatal "no intro window"
    read -r x y <<<"$(bureau_position "$f")"
    ((x >= 0 && y >= 0)) && ok "the intro window at $x,$y" || echec "the intro window at $x,$y"
    sleep 0.3
    xdotool windowactivate --sync "$f" key Escape 2>/dev/null
    f=$(bureau_fenetre "$TITRE_JEU" 10 "$f") || fatal "no play window"
    sleep 0.5
    read -r x y <<<"$(bureau_position "$f")"
    ((x >= 0 && y >= 0)) && ok "the play window at $x,$y" || echec "the play window at $x,$y"
    # The window manager's frame (left, right, top, bottom) around it, title bar included.
    haut=$(xprop -id "$f" _NET_FRAME_EXTENTS | awk -F'= ' 'NF > 1 { split($2, v, ", "); print v[3] }')
    [ -n "$haut" ] || echec "no _NET_FRAME_EXTENTS on the play window"
    ((y - ${haut:-0} >= 0)) && ok "its title bar, $haut pixels high, on the screen" ||
        echec "its title bar, $haut pixels high, is off the screen"
    import -window root "$BUREAU/ecran.png" 2>/dev/null &&
        [ -n "${GARDER_CAPTURES:-}" ] && cp "$BUREAU/ecran.png" "$GARDER_CAPTURES/640x480.png"
    "$FERMER" "$f" || fatal "could not send the close request"
    f=$(bureau_fenetre "$TITRE_OUTRO" 10) || fatal "no outro window"
    read -r x y <<<"$(bureau_position "$f")"
    ((x >= 0 && y >= 0)) && ok "the outro window at $x,$y" || echec "the outro window at $x,$y"
    attendre_fin 15
    [ "$CODE" = 0 ] && ok "exit code 0" || echec "exit code $CODE"
    bureau_fin_ecran
}

# ------------------------------------------------------- the sound server

# CPU of the game over $1 seconds, in percent of a core.
cpu_sur() {
    local a b hz
    hz=$(getconf CLK_TCK)
    a=$(bureau_cpu "$PID_JEU")
    sleep "$1"
    b=$(bureau_cpu "$PID_JEU")
    awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$1" 'BEGIN { printf "%.1f", (b - a) * 100 / hz / s }'
}

son_perdu() {
    etape "the sound server killed during a game"
    bureau_ecran 1024x768x24 || fatal "no display"
    bureau_pulse || fatal "no sound server"
    preparer_dossier
    lancer ALSOFT_DRIVERS=pulse
    local f jeu
    f=$(bureau_fenetre "$TITRE_JEU" 15) || fatal "no intro window"
    # The game itself, not the timeout around it, is the process measured.
    jeu=$(pgrep -P "$PID_JEU" | head -n 1)
    [ -n "$jeu" ] || fatal "the game's process is not found"
    # Without a window manager keys go to the window under the pointer.
    xdotool mousemove --window "$f" $POINT_NEUTRE
    sleep 0.3
    xdotool key Escape
    f=$(bureau_fenetre "$TITRE_JEU" 10 "$f") || fatal "no play window"
    sleep 0.5
    xdotool mousemove --window "$f" $(decaler "$BOUTON_HAUT" "100 40") click 1
    sleep 0.5
    # The slowest snake, paused: the same screen and work before and after.
    xdotool mousemove --window "$f" $POINT_NEUTRE key KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add
    sleep 1
    [ -n "$(bureau_flux)" ] && ok "the game plays to the server: $(bureau_flux | tr '\n' ' ')" ||
        echec "no stream of the game's on the server"
    xdotool key Escape
    sleep 1
    local avant apres
    avant=$(PID_JEU=$jeu cpu_sur 10)
    ok "CPU in the pause menu with the sound server: $avant % of a core"
    xdotool key Escape
    sleep 0.5
    kill "$PID_PULSE"
    wait "$PID_PULSE" 2>/dev/null
    ok "sound server killed during play"
    sleep 1
    kill -0 "$jeu" 2>/dev/null || fatal "the game ended with the sound server"
    xdotool key Escape
    sleep 1
    apres=$(PID_JEU=$jeu cpu_sur 10)
    ok "CPU in the pause menu after the loss: $apres % of a core"
    awk -v a="$avant" -v b="$apres" 'BEGIN { exit !(b <= 1.5 * a + 1) }' &&
        ok "within 1.5 times what it was" || echec "$apres % is more than 1.5 times $avant %"
    [ "$(grep -c '^zorlane: the audio device was lost' "$BUREAU/erreurs.log")" = 1 ] &&
        ok "one line says the sound went away" || echec "not one line about the lost sound"
    local n
    n=$(wc -l <"$BUREAU/erreurs.log")
    ((n == 1)) && ok "one line on stderr in all" || echec "$n lines on stderr"
    montrer
    # Play goes on: back to the game, then out through the menu.
    xdotool key Escape
    sleep 1
    kill -0 "$jeu" 2>/dev/null && ok "the game plays on, silent" || fatal "the game ended"
    xdotool key Escape
    sleep 0.3
    xdotool mousemove --window "$f" $(decaler "$BOUTON_BAS" "100 40") click 1
    sleep 0.5
    xdotool key Escape
    local outro
    outro=$(bureau_fenetre "$TITRE_OUTRO" 10) || fatal "no outro after Escape in the menu"
    xdotool mousemove --window "$outro" $POINT_NEUTRE key Escape
    attendre_fin 15
    [ "$CODE" = 0 ] && ok "exit code 0" || echec "exit code $CODE"
    bureau_fin_ecran
}

# ------------------------------------------------------- stderr line counts

# A short game through the pilot in $JOUER with the environment settings
# given; sets LIGNES to the number of lines on stderr.
partie() {
    local sortie
    sortie=$(cd "$JOUER" && env "$@" "$PILOTE" partie --donnees "$SOURCES/data" \
        -- bash -c "exec \"$JEU\" 2>\"$BUREAU/erreurs.log\"" 2>&1) ||
        echec "the game did not play through: $(tail -n 5 <<<"$sortie")"
    LIGNES=$(wc -l <"$BUREAU/erreurs.log")
}

# Breaks file $1 of the working folder's data: $2 = vide (empty), tronque
# (cut in half) or hasard (random bytes).
casser() {
    local cible=$JOUER/data/$1
    local taille
    taille=$(stat -c %s "$SOURCES/data/$1")
    rm -f "$cible"
    case "$2" in
    vide) : >"$cible" ;;
    tronque) head -c $((taille / 2)) "$SOURCES/data/$1" >"$cible" ;;
    hasard) head -c "$taille" /dev/urandom >"$cible" ;;
    esac
}

lignes() {
    bureau_ecran 1024x768x24 || fatal "no display"
    local quoi attendu motif reglage
    while IFS='|' read -r quoi attendu motif reglage; do
        etape "$quoi"
        preparer_dossier
        [ "$quoi" = "no asset folder" ] && preparer_dossier sans
        if [[ "$quoi" == broken* ]]; then
            casser sounds/bgm.ogg hasard
            casser graphics/window/menu.png tronque
            casser sounds/croc.wav vide
            casser icon.png hasard
        fi
        # shellcheck disable=SC2086
        partie $reglage
        ((LIGNES == attendu)) && ok "$quoi: $LIGNES line(s) on stderr" ||
            echec "$quoi: $LIGNES lines on stderr, not $attendu"
        [ "$(grep -c "^zorlane: $motif" "$BUREAU/erreurs.log")" = "$attendu" ] ||
            echec "$quoi: not $attendu line(s) of the game's saying '$motif'"
        montrer
    done <<EOF
no sound device|1|no audio device|ALSOFT_DRIVERS=nosuchdriver
no sound server|1|no audio device|ALSOFT_DRIVERS=pulse PULSE_SERVER=unix:$BUREAU/nowhere
no asset folder|1|no asset folder|ALSOFT_DRIVERS=null
broken music, picture, sound and icon|4|cannot read the|ALSOFT_DRIVERS=null
everything there|0|.|ALSOFT_DRIVERS=null
EOF
    bureau_fin_ecran
}

for s in "$@"; do
    case "$s" in
    ecrans | son_perdu | lignes) "$s" ;;
    *) fatal "unknown scenario $s" ;;
    esac
done

if ((ECHECS != 0)); then
    echo "$ECHECS check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
