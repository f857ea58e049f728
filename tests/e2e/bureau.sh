#!/usr/bin/env bash
# The whole game on a player's desktop: a display of its own with a window
# manager (openbox) and a sound server (PulseAudio with a null sink), each
# started here as its own process. The end-to-end scenarios run there with
# the sound checked as it reaches the server; then what a desktop shows: the
# windows' icon and WM_CLASS, another window taking the focus during play,
# the game minimised.
#
# Usage: bureau.sh GAME CLOSE_HELPER SOURCE_DIR [--scenarios-seuls] [SCENARIO...]
#   SCENARIO  the end-to-end scenarios to run (e2e.sh's; default all of
#             them, "-" none)
#   --scenarios-seuls  the scenarios alone, without the desktop cases after
#             them (the test command runs each scenario and the cases as
#             tests of their own, side by side)
# Needs openbox, pulseaudio, pulseaudio-utils, wmctrl, xdotool, x11-utils,
# xvfb, imagemagick and sox; the screen knowledge ($ZORLANE_ECRAN), as ctest
# gives it.

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 GAME CLOSE_HELPER SOURCE_DIR [SCENARIO...]" >&2
    exit 2
fi
JEU=$(realpath "$1")
FERMER=$(realpath "$2")
SOURCES=$(realpath "$3")
shift 3
SCENARIOS_SEULS=""
[ "${1:-}" = --scenarios-seuls ] && SCENARIOS_SEULS=oui && shift
ICI=$(dirname "$(realpath "$0")")

for outil in Xvfb openbox pulseaudio pactl parecord wmctrl xdotool xprop xwininfo import compare sox; do
    command -v "$outil" >/dev/null || { echo "FAILED: $outil is not installed" >&2; exit 1; }
done

. "$SOURCES/tests/support/scenario.sh"
. "$SOURCES/tests/support/bureau.sh"
PID_JEU=""
fin() {
    arreter_jeu
    bureau_fin
}
trap fin EXIT
fatal() {
    echo "FAILED: $*" >&2
    [ -s "$BUREAU/jeu.log" ] && sed 's/^/  game: /' "$BUREAU/jeu.log" >&2
    exit 1
}

bureau_ecran 1024x768x24 || fatal "no display"
bureau_openbox || fatal "no window manager"
bureau_pulse || fatal "no sound server"
echo "display $DISPLAY, window manager $(wmctrl -m | awk '/^Name/ { print $2 }'), sound server $PULSE_SERVER"

# ------------------------------------------------ the end-to-end scenarios

if [ "${1:-}" != - ]; then
    etape "the end-to-end scenarios under openbox, with the sound going to PulseAudio"
    E2E_SON=pulse bash "$ICI/e2e.sh" "$JEU" "$FERMER" "$SOURCES" "$SOURCES" "$@" ||
        echec "the end-to-end scenarios"
fi
if [ -n "$SCENARIOS_SEULS" ]; then
    ((ECHECS == 0)) || exit 1
    exit 0
fi

# ------------------------------------------------------- the desktop cases

lancer() {
    : >"$BUREAU/jeu.log"
    (cd "$SOURCES" && exec timeout 120 env ALSOFT_DRIVERS=pulse "$JEU") >>"$BUREAU/jeu.log" 2>&1 &
    PID_JEU=$!
}

# The pause screen as composed from its pictures, the frame-rate corner left out.
composer_ecrans "$SOURCES/data" "$BUREAU"
# True when window $1 shows the pause screen (under 1% of its pixels differing).
montre_pause() {
    import -window "$1" "$BUREAU/capture.ppm" 2>/dev/null || return 1
    montre_pause_capture
}
montre_pause_capture() {
    masquer "$BUREAU/capture.ppm" "$BUREAU/capture.ppm"
    local n
    n=$(compare -metric AE -fuzz 5% "$BUREAU/capture.ppm" "$BUREAU/pause.ppm" null: 2>&1)
    [ "$n" = "${n//[^0-9]/}" ] && ((n < ECRAN_PIXELS / 100))
}

# Escape, with window $1 in the pause screen and the focus: play goes on.
reprendre() {
    xdotool key Escape
    sleep 0.5
    montre_pause "$1" && echec "Escape did not resume the game" || ok "Escape resumes the game"
}

# The loudest sample (0 to 1) of $1 seconds of sound recorded from the
# server. The recording stops once it holds that much sound, not after that
# much time: on a loaded machine the recorder takes a while to start, and a
# second of wall time could hold a few milliseconds of sound, silent between
# two notes.
niveau() {
    local fichier=$BUREAU/extrait.wav pid octets
    rm -f "$fichier"
    parecord --device=test.monitor --file-format=wav --format=s16le --channels=2 \
        --rate=44100 "$fichier" &
    pid=$!
    # 44100 frames of 4 bytes a second, after a 44-byte header.
    octets=$(awk -v s="$1" 'BEGIN { print int(44 + s * 176400) }')
    for _ in $(seq 300); do
        (($(stat -c %s "$fichier" 2>/dev/null || echo 0) >= octets)) && break
        sleep 0.05
    done
    kill -INT "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    sox "$fichier" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }'
}
# The loudest sample of the first second, out of up to $1, in which sound
# reaches the server: a stream resumed after a long pause takes a moment to
# flow again on a loaded machine.
niveau_son() {
    local n
    for _ in $(seq "$1"); do
        n=$(niveau 1)
        awk -v n="$n" 'BEGIN { exit !(n > 0.001) }' && break
    done
    echo "$n"
}

# The class and the first icon's size the windows carry: the game's own,
# unless the build under test is another system's whose windows reach X
# through a layer that names and dresses them (ZORLANE_CLASSE_X, and
# ZORLANE_ICONE_X as "WIDTH HEIGHT").
CLASSE_X=${ZORLANE_CLASSE_X:-$CLASSE_FENETRE}
ICONE_X=${ZORLANE_ICONE_X:-128 128}
# The icon and class of window $1, the $2 incarnation.
verifier_icone_classe() {
    local classe icone
    classe=$(bureau_classe "$1")
    [ "$classe" = "\"$CLASSE_X\", \"$CLASSE_X\"" ] && ok "the $2 window's WM_CLASS is $classe" ||
        echec "the $2 window's WM_CLASS is '$classe', not \"$CLASSE_X\", \"$CLASSE_X\""
    icone=$(bureau_icone "$1")
    [ "$icone" = "$ICONE_X" ] && ok "the $2 window carries a ${ICONE_X/ /x} _NET_WM_ICON" ||
        echec "the $2 window's _NET_WM_ICON starts with '$icone', not $ICONE_X"
}

etape "icon and WM_CLASS of the intro, play and outro windows"
lancer
intro=$(bureau_fenetre "$TITRE_JEU" 15) || fatal "no intro window"
verifier_icone_classe "$intro" intro
sleep 0.3
xdotool windowactivate --sync "$intro" key Escape 2>/dev/null
jeu=$(bureau_fenetre "$TITRE_JEU" 10 "$intro") || fatal "no play window after Escape in the intro"
verifier_icone_classe "$jeu" play
read -r x y <<<"$(bureau_position "$jeu")"
ok "the play window stands at $x,$y"

etape "another window takes the focus during play"
# The start button is opaque at its centre; keypad plus slows the snake down.
xdotool mousemove --window "$jeu" $(decaler "$BOUTON_HAUT" "100 40") click 1
sleep 0.5
xdotool windowactivate --sync "$jeu" key KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add
sleep 1
montre_pause "$jeu" && fatal "the pause screen shows before the focus went"
son=$(niveau 1)
awk -v n="$son" 'BEGIN { exit !(n > 0.001) }' && ok "the music reaches the server during play (peak $son)" ||
    echec "no music reaches the server during play (peak '$son')"
# Another client's window, which the window manager hands the focus to.
# Times count from its start; each look at the focus costs a call of xdotool.
debut=$(maintenant)
xmessage -geometry +0+0 "another window" 2>/dev/null &
AUTRE=$!
BUREAU_PIDS+=("$AUTRE")
for _ in $(seq 200); do
    [ "$(bureau_focus)" != "$jeu" ] && break
    sleep 0.01
done
focus=$(depuis "$debut")
# Screenshots taken one after the other and compared afterwards, so that the
# time between two of them is that of a screenshot alone.
for i in $(seq 12); do
    # When the screenshot was asked for.
    depuis "$debut" >"$BUREAU/instant$i"
    import -window "$jeu" "$BUREAU/rafale$i.ppm" 2>/dev/null
done
ecoule=""
precedent=$focus
for i in $(seq 12); do
    cp "$BUREAU/rafale$i.ppm" "$BUREAU/capture.ppm"
    if montre_pause_capture; then
        ecoule="between $precedent and $(cat "$BUREAU/instant$i") s"
        break
    fi
    precedent=$(cat "$BUREAU/instant$i")
done
if [ -z "$ecoule" ]; then
    for _ in $(seq 20); do
        montre_pause "$jeu" && ecoule="after $(depuis "$debut") s" && break
    done
fi
[ -n "$ecoule" ] && ok "the focus went $focus s after the other window started; the pause screen shows $ecoule" ||
    fatal "no pause screen after another window took the focus"
[ "$(bureau_focus)" != "$jeu" ] && ok "the focus is elsewhere" || echec "the game still has the focus"
son=$(niveau 2)
awk -v n="$son" 'BEGIN { exit !(n < 0.001) }' && ok "silence reaches the server in the pause (peak $son)" ||
    echec "sound reaches the server in the pause (peak '$son')"
sleep 20
kill -0 "$PID_JEU" 2>/dev/null && ok "the game is alive 20 s later" || fatal "the game ended in the pause"
montre_pause "$jeu" && ok "the pause screen still shows" || echec "the pause screen went away"
kill "$AUTRE" 2>/dev/null
xdotool windowactivate --sync "$jeu" 2>/dev/null
sleep 0.3
montre_pause "$jeu" && ok "the focus back, the pause screen waits for the player" ||
    echec "the pause screen went away with the focus back"
reprendre "$jeu"
son=$(niveau_son 4)
awk -v n="$son" 'BEGIN { exit !(n > 0.001) }' && ok "the music is back (peak $son)" ||
    echec "no music after resuming (peak '$son')"

etape "the game minimised during play, then brought back"
xdotool windowminimize --sync "$jeu" 2>/dev/null || echec "could not minimise the game"
sleep 3
kill -0 "$PID_JEU" 2>/dev/null || fatal "the game ended while minimised"
xdotool windowactivate --sync "$jeu" 2>/dev/null
sleep 0.5
montre_pause "$jeu" && ok "brought back, it shows the pause screen" ||
    echec "brought back, it does not show the pause screen"
reprendre "$jeu"

etape "quitting: the outro window too"
"$FERMER" "$jeu" || fatal "could not send the close request"
outro=$(bureau_fenetre "$TITRE_OUTRO" 10) || fatal "no outro window"
verifier_icone_classe "$outro" outro
for _ in $(seq 150); do
    kill -0 "$PID_JEU" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$PID_JEU" 2>/dev/null && fatal "the game still runs 15 s after the close request"
wait "$PID_JEU"
code=$?
PID_JEU=""
((code == 0)) && ok "exit code 0" || echec "exit code $code"

if ((ECHECS != 0)); then
    echo "$ECHECS check(s) failed" >&2
    sed 's/^/  game: /' "$BUREAU/jeu.log" >&2
    exit 1
fi
echo "all desktop checks passed"
