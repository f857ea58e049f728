# The driver of the shell scenarios (tests/e2e, tests/reliability, tests/windows,
# bench): sourced once at the top of each, it holds everything they do to the
# game, each in one place:
#   - the checks and their summary (ok, echec, fatal, bilan), the
#     scenario's own arguments counted against its usage (arguments),
#   - the display: a private Xvfb when none is given, or a player's desktop
#     (scenario_bureau: openbox and PulseAudio, from bureau.sh),
#   - starting the game, waiting for its end, stopping it (lancer,
#     attendre_fin, verifier_fin, arreter_jeu), with the sound it is given
#     (son_du_jeu: silent, a sound server's, none at all),
#   - finding its windows (attendre_fenetre),
#   - input as a desktop delivers it, always with a time limit and only to a
#     game that still runs (touche, appuyer, ralentir, accelerer, cliquer,
#     pointer, activer),
#   - time (maintenant, depuis, vrai, duree, proches, t),
#   - the screen knowledge that the build writes from the game's own tables.
# A scenario sets nothing before sourcing it; it may define
# nettoyer_scenario, run first when the scenario ends.
# shellcheck shell=bash
# Variables set here are for the scenarios that source it.
# shellcheck disable=SC2034
# "check && ok ... || echec ..." is meant throughout: ok only prints.
# shellcheck disable=SC2015

SOURCES=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")
. "$SOURCES/tests/support/verifications.sh"

# The screen knowledge the drivers share (window size, titles, button points,
# text boxes, steering and test keys, speed presses), written at build time
# by ecran_connu; ctest says where (ZORLANE_ECRAN), by hand it is found in
# the usual build folder.
ZORLANE_ECRAN=${ZORLANE_ECRAN:-$SOURCES/build/tests/ecran_connu.env}
[ -r "$ZORLANE_ECRAN" ] || {
    echo "no screen knowledge at $ZORLANE_ECRAN: build the tests first" >&2
    exit 2
}
# shellcheck source=/dev/null
. "$ZORLANE_ECRAN"

TMP=$(mktemp -d)
PID_JEU=""
# Set while the game is frozen (SIGSTOP): thawed before anything ends it.
PID_PARTIE=""
# Set by scenario_bureau: a window manager hands out the focus.
GESTIONNAIRE=""
DEBUT_SCENARIO=$(date +%s.%N)

nettoyer() {
    declare -F nettoyer_scenario >/dev/null && nettoyer_scenario
    [ -n "$PID_PARTIE" ] && kill -CONT "$PID_PARTIE" 2>/dev/null
    arreter_jeu
    declare -F bureau_fin >/dev/null && bureau_fin
    rm -rf "$TMP"
}
trap nettoyer EXIT
# A test stopped by ctest's timeout still ends what it started.
trap 'exit 143' TERM INT

# ---------------------------------------------------------------- checks

# The game's stderr so far, indented, its first 3000 bytes at most.
montrer_jeu() {
    [ -s "$TMP/erreurs.log" ] || return 0
    echo "game's stderr ($(stat -c %s "$TMP/erreurs.log") bytes):"
    head -c 3000 "$TMP/erreurs.log" | sed 's/^/  | /'
}

# What each of the running game's threads is doing: a game frozen (T),
# blocked (S or D, and where) or kept waiting for a processor shows the same
# stale picture, and a failure should tell them apart.
montrer_etat_jeu() {
    local jeu t
    jeu=$(processus_jeu 2>/dev/null) && [ -n "$jeu" ] || return 0
    echo "game's threads (name, state, wait channel, seconds run, seconds waiting for a processor):"
    for t in /proc/"$jeu"/task/*; do
        awk -v nom="$(cat "$t/comm")" -v wchan="$(cat "$t/wchan")" -v s="$(cat "$t/schedstat")" \
            '{ sub(/^.*\) /, ""); split(s, c, " ")
               printf "  | %s %s %s %.2f %.2f\n", nom, $1, wchan, c[1] / 1e9, c[2] / 1e9 }' "$t/stat"
    done 2>/dev/null
    # Where each thread stands, when a debugger is at hand to tell it.
    command -v gdb >/dev/null || return 0
    echo "game's threads' stacks:"
    timeout 60 gdb -p "$jeu" -batch -nx -ex 'thread apply all bt 15' </dev/null 2>/dev/null |
        grep -E '^(Thread|#)' | head -150 | sed 's/^/  | /'
}

# A failure that leaves nothing sensible to check afterwards.
fatal() {
    echo "FAILED: $*" >&2
    if [ -n "$PID_JEU" ] && ! kill -0 "$PID_JEU" 2>/dev/null; then
        wait "$PID_JEU"
        echo "the game had ended, exit code $? (141: ended for flooding stderr)" >&2
        PID_JEU=""
    fi
    [ -n "$PID_JEU" ] && montrer_etat_jeu >&2
    montrer_jeu >&2
    exit 1
}

# The scenario's end: its failed checks counted, the game's stderr shown
# after any; $1 says what passed.
bilan() {
    if ((ECHECS != 0)); then
        echo "$ECHECS check(s) failed" >&2
        montrer_jeu >&2
        exit 1
    fi
    echo "all ${1:-the} checks passed in $(depuis "$DEBUT_SCENARIO") s"
    exit 0
}

etape() { echo "--- $*"; }

# The scenario's own arguments, "$@" after its usage $1 (a word each, "[X]"
# optional, "X..." one or more): a wrong count stops it there, telling the
# usage (exit 2).
arguments() {
    local usage=$1 mots mot min=0 max=0
    shift
    read -r -a mots <<<"$usage"
    for mot in "${mots[@]}"; do
        [[ $mot == \[* ]] || min=$((min + 1))
        ((max < 0)) || max=$((max + 1))
        [[ $mot == *... ]] && max=-1
    done
    (($# >= min && (max < 0 || $# <= max))) && return 0
    echo "usage: $0 $usage" >&2
    exit 2
}

# Every command named is installed, or the scenario fails saying which.
exiger() {
    local outil
    for outil in "$@"; do
        command -v "$outil" >/dev/null || fatal "$outil is not installed"
    done
}

# ------------------------------------------------------------------ time

maintenant() { date +%s.%N; }
# Seconds elapsed since the time stamp $1.
depuis() { awk -v a="$1" -v b="$(maintenant)" 'BEGIN { printf "%.2f", b - a }'; }
# Seconds between the time stamps $1 and $2.
duree() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
# True when the number $1 compares with $3 as the awk operator $2 says.
vrai() { awk -v a="$1" -v b="$3" "BEGIN { exit !(a $2 b) }"; }
# The moment $1 seconds from now, in microseconds, and whether that moment
# $1 is still to come: read in the shell, for the waits that look often.
echeance() { awk -v t="$EPOCHREALTIME" -v s="$1" 'BEGIN { printf "%.0f", (t + s) * 1e6 }'; }
avant_echeance() { ((${EPOCHREALTIME/[.,]/} < $1)); }
# True when $1 and $2 differ by at most $3.
proches() { awk -v a="$1" -v b="$2" -v m="$3" 'BEGIN { d = a - b; exit !(d <= m && -d <= m) }'; }
# A tool's call that a stuck display server cannot hang.
t() { timeout 15 "$@"; }

# ------------------------------------------------------------- geometry

# The box $1 (WIDTHxHEIGHT+X+Y) as ImageMagick's "rectangle x0,y0 x1,y1"
# (corners included).
rectangle() {
    local l h x y
    IFS='x+' read -r l h x y <<<"$1"
    echo "rectangle $x,$y $((x + l - 1)),$((y + h - 1))"
}
# "x y" of the point $2 "dx dy" from the place $1 "x y".
decaler() {
    local x y dx dy
    read -r x y <<<"$1"
    read -r dx dy <<<"$2"
    echo $((x + dx)) $((y + dy))
}

# --------------------------------------------------------------- display

# A display for the scenario: the one in $DISPLAY, or an Xvfb of its own.
scenario_ecran() {
    [ -n "${DISPLAY:-}" ] && return 0
    exiger Xvfb
    . "$SOURCES/tests/support/bureau.sh"
    bureau_ecran 1024x768x24 || fatal "no display"
    echo "started Xvfb on $DISPLAY"
}

# A player's desktop of the scenario's own: a display, openbox handing out
# the focus, and PulseAudio with a null sink that the game plays to.
scenario_bureau() {
    exiger Xvfb openbox pulseaudio pactl parecord wmctrl
    # Once: a scenario that already started displays of its own with it
    # (other sizes and depths) keeps them in its care.
    declare -F bureau_fin >/dev/null || . "$SOURCES/tests/support/bureau.sh"
    bureau_ecran 1024x768x24 || fatal "no display"
    bureau_openbox || fatal "no window manager"
    bureau_pulse || fatal "no sound server"
    GESTIONNAIRE=openbox
    echo "display $DISPLAY, window manager openbox, sound server $PULSE_SERVER"
}

# ------------------------------------------------------------------ game

# The game under test: JEU (the executable, or a launcher that starts it, as
# tests/windows/jeu.sh does) and DOSSIER_JEU (its working folder, whose data/
# it plays with); scenarios set them from their arguments.
JEU=${JEU:-}
DOSSIER_JEU=${DOSSIER_JEU:-}
# The game is ended if it runs for long: a scenario that waits and tries
# again on a loaded machine can take a few minutes.
LIMITE_JEU=240
# What is kept of the game's stderr: a game flooding it dies of a broken
# pipe past this, rather than filling the disk.
PLAFOND_SORTIE=1048576

# The sound the game is given, set in the calling shell's environment (a
# subshell's, so that it goes no further): son_du_jeu SETTING, one of
#   muet     SFML's silent device, which the game asks for (ZORLANE_AUDIO=null)
#   serveur  the machine's own sound, the game asking for nothing: with a
#            desktop's sound server (bureau_pulse), that server's null sink
#   aucun    no sound device at all, as a player's machine without a sound
#            card or a sound server has it: PulseAudio unreachable, and ALSA,
#            which the audio library tries next, with a configuration of
#            ours whose default device is a card no machine has
#            (alsa_sans_carte.conf), so that it holds on a machine with a card
#   rien     no sound device either, and ALSA listing none at all (an empty
#            configuration): the audio library then falls back to its silent
#            device by itself
# None of them sets anything of the audio library's own: the game meets
# what a player's machine gives it.
son_du_jeu() {
    case "$1" in
    muet) export ZORLANE_AUDIO=null ;;
    serveur) unset ZORLANE_AUDIO ;;
    aucun | rien)
        unset ZORLANE_AUDIO
        export PULSE_SERVER=unix:$TMP/nowhere
        export ALSA_CONFIG_PATH=$SOURCES/tests/support/alsa_sans_carte.conf
        if [ "$1" = rien ]; then ALSA_CONFIG_PATH=/dev/null; fi
        ;;
    *) echo "no sound setting $1" >&2; return 2 ;;
    esac
}

# Starts the game: lancer [--dans FOLDER] [--core] [--son SETTING] [ENV_ARGUMENT...]
# in FOLDER (default $DOSSIER_JEU) with the sound SETTING (son_du_jeu;
# without one, the sound the environment gives: the test command's is the
# silent device) and those arguments of env's (VARIABLE=VALUE, -u VARIABLE);
# its stderr into $TMP/erreurs.log, its stdout into $TMP/sortie.log; with
# --core, core files allowed, so that their absence means something. Sets
# PID_JEU: the timeout that wraps it, whose only child is the game.
lancer() {
    local dossier=$DOSSIER_JEU core="" son="" garde
    while [ $# -gt 0 ]; do
        case "$1" in
        --dans) dossier=$2; shift 2 ;;
        --core) core=oui; shift ;;
        --son) son=$2; shift 2 ;;
        *) break ;;
        esac
    done
    : >"$TMP/erreurs.log"
    # The keeper of its stderr is the scenario's child, not the game's
    # sibling under the timeout; unbuffered, so that the file tells what the
    # game said so far while it still runs.
    exec {garde}> >(stdbuf -o0 head -c "$PLAFOND_SORTIE" >"$TMP/erreurs.log")
    (
        [ -n "$core" ] && ulimit -c unlimited 2>/dev/null
        cd "$dossier" || exit 2
        [ -z "$son" ] || son_du_jeu "$son" || exit 2
        exec env "$@" timeout "$LIMITE_JEU" "$JEU"
    ) >"$TMP/sortie.log" 2>&"$garde" {garde}>&- &
    PID_JEU=$!
    exec {garde}>&-
}

# The game's own process, the child of the timeout that wraps it ($PID_JEU);
# fails once the timeout is gone.
processus_jeu() {
    local p
    p=$(cat "/proc/$PID_JEU/task/$PID_JEU/children") || return 1
    echo "${p// /}"
}
# True while the game started last still runs.
en_cours() { [ -n "$PID_JEU" ] && kill -0 "$PID_JEU" 2>/dev/null; }

# Waits up to $1 seconds (default 15) for the game to end; sets CODE_FIN to
# its exit code, or to "none: still running after N s" once it is stopped.
# True when it ended by itself.
CODE_FIN=""
attendre_fin() {
    local secondes=${1:-15}
    for _ in $(seq $((secondes * 10))); do
        en_cours || break
        sleep 0.1
    done
    if en_cours; then
        arreter_jeu
        CODE_FIN="none: still running after $secondes s"
        return 1
    fi
    wait "$PID_JEU"
    CODE_FIN=$?
    PID_JEU=""
    # The stderr keeper flushes once the game's end closes its pipe.
    sleep 0.1
}

# The game ends with exit code 0 after what $1 says; it must have run at
# least $2 seconds since the time stamp $3, taken before its outro began,
# when given.
verifier_fin() {
    local debut duree
    debut=$(maintenant)
    attendre_fin 15 || fatal "the game is still running 15 s after $1"
    ((CODE_FIN == 0)) || fatal "the game ended with exit code $CODE_FIN after $1"
    ok "the game ended with exit code 0, $(depuis "$debut") s after $1"
    if [ -n "${2:-}" ]; then
        duree=$(depuis "$3")
        vrai "$duree" '>=' "$2" && ok "the outro ran out by itself" ||
            echec "the game ended $duree s after its outro was asked for: no time for its fade"
    fi
}

# Ends the game if it still runs, with what it started (the timeout that
# wraps it passes the signal on).
arreter_jeu() {
    if en_cours; then
        pkill -P "$PID_JEU" 2>/dev/null
        kill "$PID_JEU" 2>/dev/null
        wait "$PID_JEU" 2>/dev/null
    fi
    PID_JEU=""
}

# --------------------------------------------------------------- windows

# The fields of window $1's _MOTIF_WM_HINTS: functions, decorations.
motif() {
    t xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null |
        awk -F'= ' '/=/ { n = split($2, v, ", "); print v[2], v[3]; exit }'
}

# The class the game's windows carry: its own, unless the build under test
# is another system's whose windows reach X through a layer that names them
# (ZORLANE_CLASSE_X: Wine names them after the .exe).
CLASSE_X=${ZORLANE_CLASSE_X:-$CLASSE_FENETRE}

# Waits up to $3 seconds for a mapped window of the game titled exactly $1,
# other than the window $4 (the game makes a new window for its intro, play
# and outro), and sets FENETRE to its id. $2: "sans" for a window without
# decorations, "avec" for one with, "toute" for either. The game shows each
# new window for a moment before it gives it its class, then hides it and
# shows it again: a window is the game's once it carries the class. False
# at once when the game has ended. Sets VU_FENETRE to when it was found, and
# AVANT_FENETRE to when the last look that did not find it began (or the
# search began): the window was shown, dressed, after that.
FENETRE=""
VU_FENETRE=""
AVANT_FENETRE=""
attendre_fenetre() {
    local fin motif_titre tour id f d
    # A turn without the window is one search (its pattern ignores case; the
    # exact checks follow), and the clock is read in the shell: on a loaded
    # machine every program started costs time, and the outro stands for
    # four seconds only.
    fin=$(echeance "$3")
    motif_titre=$(exact "$1")
    AVANT_FENETRE=$EPOCHREALTIME
    while avant_echeance "$fin"; do
        tour=$EPOCHREALTIME
        [ -z "$PID_JEU" ] || en_cours || return 1
        for id in $(t xdotool search --onlyvisible --name "$motif_titre" 2>/dev/null); do
            [ "$id" != "${4:-}" ] || continue
            [ "$(t xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] || continue
            [ "$(t xprop -id "$id" WM_CLASS 2>/dev/null)" = \
                "WM_CLASS(STRING) = \"$CLASSE_X\", \"$CLASSE_X\"" ] || continue
            if [ "$2" != toute ]; then
                read -r f d < <(motif "$id")
                [ -n "$d" ] || continue
                { [ "$2" = sans ] && ((d == 0)); } || { [ "$2" = avec ] && ((d != 0)); } || continue
            fi
            FENETRE=$id
            VU_FENETRE=$EPOCHREALTIME
            return 0
        done
        AVANT_FENETRE=$tour
        sleep 0.1
    done
    return 1
}
# The text $1 as a pattern that matches it whole and nothing else.
exact() { printf '^%s$' "$(sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$1")"; }

# ----------------------------------------------------------------- input
# Input goes to a game that still runs, or the scenario fails there: a
# press into the void would only fail later, somewhere else. Every call of
# xdotool has a time limit.

# Window $1 takes the focus as a player gives it: through the window manager
# when there is one (the call returns once it says so).
activer() {
    [ -n "$GESTIONNAIRE" ] || return 0
    [ "$(t xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    t xdotool windowactivate --sync "$1" 2>/dev/null
}

# The pointer over window $1 at the point "x y" $2: without a window manager,
# keys go to the window under the pointer.
pointer() {
    [ -z "$PID_JEU" ] || en_cours || fatal "the game ended before this input"
    local x y
    read -r x y <<<"$2"
    t xdotool mousemove --window "$1" "$x" "$y"
    sleep 0.1
}

# A click of the left button at the point "x y" $2 of window $1.
cliquer() {
    pointer "$1" "$2"
    t xdotool click 1
}

# The keys $2... (X names), one after the other, to window $1: the pointer
# out of the way, the focus on the window. touche --delai MS WINDOW KEYS...
# leaves MS milliseconds between two keys (xdotool's default: 12).
touche() {
    local delai=()
    [ "$1" = --delai ] && delai=(--delay "$2") && shift 2
    local fenetre=$1
    shift
    pointer "$fenetre" "$POINT_NEUTRE"
    activer "$fenetre"
    t xdotool key "${delai[@]}" "$@"
}

# The key $3, $2 times, to window $1.
appuyer() {
    local touches=()
    for _ in $(seq "$2"); do touches+=("$3"); done
    touche "$1" "${touches[@]}"
}

# The snake of a game just started in window $1 at its slowest (a step every
# half second), or at its fastest, by the game's own test keys.
ralentir() { appuyer "$1" "$APPUIS_PLUS_LENT" "$TOUCHE_TEST_PLUS_LENT"; }
accelerer() { appuyer "$1" "$APPUIS_PLUS_VITE" "$TOUCHE_TEST_PLUS_VITE"; }
