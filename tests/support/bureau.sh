# Sourced by the script tests that play the game on a player's desktop: a
# virtual display of their own, a window manager, a sound server, each
# started as its own process on its own display and sockets (so that tests
# can run side by side), ended by PID; the recording of what reaches the
# sound server; and the xdotool and xprop helpers those tests share.
# shellcheck shell=bash
# Variables set here are for the scripts that source it.
# shellcheck disable=SC2034

# Everything lives in $BUREAU (a temporary folder); bureau_fin ends what was
# started, newest first, and removes it.
BUREAU=$(mktemp -d)
BUREAU_PIDS=()
PID_PULSE=""

bureau_fin() {
    local i
    bureau_fin_enregistrement
    for ((i = ${#BUREAU_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${BUREAU_PIDS[i]}" 2>/dev/null
        wait "${BUREAU_PIDS[i]}" 2>/dev/null
    done
    BUREAU_PIDS=()
    rm -rf "$BUREAU"
}

# Waits up to $1 tenths of a second for the command that follows to succeed.
bureau_attendre() {
    local n=$1
    shift
    for _ in $(seq "$n"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# A display of its own: Xvfb with the screen $1 (e.g. 1024x768x24) and any
# further Xvfb arguments (e.g. -extension GLX). Sets DISPLAY.
bureau_ecran() {
    local ecran=$1
    shift
    rm -f "$BUREAU/affichage"
    Xvfb -displayfd 5 -nolisten tcp -noreset -screen 0 "$ecran" "$@" \
        5>"$BUREAU/affichage" 2>>"$BUREAU/xvfb.log" &
    BUREAU_PIDS+=($!)
    bureau_attendre 100 test -s "$BUREAU/affichage" || {
        echo "Xvfb did not start: $(tail -n 5 "$BUREAU/xvfb.log")" >&2
        return 1
    }
    DISPLAY=":$(cat "$BUREAU/affichage")"
    export DISPLAY
}

# openbox on the display; it answers wmctrl once it manages the screen.
bureau_openbox() {
    openbox --sm-disable >>"$BUREAU/openbox.log" 2>&1 &
    BUREAU_PIDS+=($!)
    bureau_attendre 100 wmctrl -m || {
        echo "openbox did not start: $(tail -n 5 "$BUREAU/openbox.log")" >&2
        return 1
    }
}

# PulseAudio with a null sink named "test", on a socket in $BUREAU, with its
# state and cookie kept there too. Sets PULSE_SERVER and PID_PULSE. The sink
# comes before the socket, as a desktop's server loads them: a client let in
# has a sink to play to.
bureau_pulse() {
    bureau_lancer_pulse "$BUREAU/pulse/native"
    bureau_attendre 100 pactl info || {
        echo "PulseAudio did not start: $(tail -n 5 "$BUREAU/pulse.log")" >&2
        return 1
    }
    pactl set-default-sink test
}

# PulseAudio as bureau_pulse starts it, its socket at $1; PULSE_SERVER names
# the desktop's socket, $BUREAU/pulse/native, whichever $1 is.
bureau_lancer_pulse() {
    export PULSE_SERVER=unix:$BUREAU/pulse/native
    export PULSE_RUNTIME_PATH=$BUREAU/pulse PULSE_STATE_PATH=$BUREAU/pulse
    export PULSE_COOKIE=$BUREAU/pulse/cookie
    mkdir -p "$BUREAU/pulse"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --load="module-null-sink sink_name=test" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$1" \
        --log-target=file:"$BUREAU/pulse.log" >/dev/null 2>&1 &
    PID_PULSE=$!
    BUREAU_PIDS+=("$PID_PULSE")
}

# The desktop's sound server coming (back) on its socket after
# bureau_pulse_fin, what reaches it recorded into $1 (bureau_enregistrer) from
# before a client can come in. A null sink with nothing to play takes a new
# stream only at the end of its current block, up to two seconds long (a
# sound card's sink takes it at once), so the server starts on a socket of
# the test's own, the recording keeps the sink running in short blocks, and
# the desktop's socket opens once the server's first block has run out,
# right after the command that follows $1, if any. Sets PRISE_OUVERTE to when
# it opened.
PRISE_OUVERTE=""
bureau_pulse_revient() {
    local outils=unix:$BUREAU/pulse/outils debut=$EPOCHREALTIME fichier=$1
    shift
    bureau_lancer_pulse "$BUREAU/pulse/outils"
    PULSE_SERVER=$outils bureau_attendre 100 pactl info || {
        echo "PulseAudio did not start: $(tail -n 5 "$BUREAU/pulse.log")" >&2
        return 1
    }
    PULSE_SERVER=$outils bureau_enregistrer "$fichier" || return 1
    sleep "$(awk -v d="$debut" -v t="$EPOCHREALTIME" 'BEGIN { r = 2.2 - (t - d); print (r > 0 ? r : 0) }')"
    (($# == 0)) || "$@"
    PULSE_SERVER=$outils pactl load-module module-native-protocol-unix auth-anonymous=1 \
        socket="$BUREAU/pulse/native" >/dev/null || return 1
    PRISE_OUVERTE=$EPOCHREALTIME
}

# Ends the sound server started last, with the recording from it: stopped
# (TERM, the default: it closes its socket) or crashed (KILL: its socket file
# stays behind, taking no connections). PULSE_SERVER still names its socket.
bureau_pulse_fin() {
    local i
    bureau_fin_enregistrement
    [ -n "$PID_PULSE" ] || return 0
    kill -"${1:-TERM}" "$PID_PULSE" 2>/dev/null
    wait "$PID_PULSE" 2>/dev/null
    for i in "${!BUREAU_PIDS[@]}"; do
        [ "${BUREAU_PIDS[i]}" = "$PID_PULSE" ] && unset "BUREAU_PIDS[i]"
    done
    BUREAU_PIDS=("${BUREAU_PIDS[@]}")
    PID_PULSE=""
}

# Records what reaches the null sink into $1 (wav, 16-bit stereo at
# 44.1 kHz: 176,400 bytes a second after a 44-byte header) until
# bureau_fin_enregistrement, which has the recorder complete the file. Waits
# for its first frames; sets DEBUT_ENREGISTREMENT to the moment of the
# recording's time 0. The recorder takes its sound in blocks of 100 ms, and
# the null sink then renders in blocks that short: left to the recorder's
# default, it renders in blocks of two seconds, and a stream that starts, the
# game's, waits for the end of the current one, still for up to two seconds,
# which the game takes for a lost device.
PID_ENREGISTREMENT=""
DEBUT_ENREGISTREMENT=""
bureau_enregistrer() {
    local octets=0
    rm -f "$1"
    parecord --device=test.monitor --file-format=wav --format=s16le --channels=2 \
        --rate=44100 --latency-msec=100 "$1" &
    PID_ENREGISTREMENT=$!
    for _ in $(seq 100); do
        octets=$(stat -c %s "$1" 2>/dev/null || echo 0)
        ((octets > 44)) && break
        sleep 0.05
    done
    ((octets > 44)) || return 1
    DEBUT_ENREGISTREMENT=$(awk -v t="$(date +%s.%N)" -v o="$octets" \
        'BEGIN { printf "%.3f", t - (o - 44) / 176400 }')
}
bureau_fin_enregistrement() {
    [ -n "$PID_ENREGISTREMENT" ] || return 0
    kill -INT "$PID_ENREGISTREMENT" 2>/dev/null
    wait "$PID_ENREGISTREMENT" 2>/dev/null
    PID_ENREGISTREMENT=""
}

# The first moment of sound in the recording $1 (wav), in seconds from its
# start, at or after $2 seconds (default 0): the first 50-ms stretch that is
# not silence. Nothing when it holds none.
bureau_premier_son() {
    sox "$1" -t dat -c 1 - 2>/dev/null | awk -v depuis="${2:-0}" '
        !/^;/ && $1 >= depuis && ($2 > 0.001 || $2 < -0.001) { printf "%.2f\n", int($1 / 0.05) * 0.05; exit }'
}

# The game's streams on the sound server: "corked" (paused) or "running" for each.
bureau_flux() {
    pactl list sink-inputs 2>/dev/null | awk '/^Sink Input/ { n++ } /Corked: yes/ { print "corked" } /Corked: no/ { print "running" }'
}

# CPU time of process $1 so far, in clock ticks (user + system).
bureau_cpu() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# ---------------------------------------------------------------- windows

# Waits up to $2 seconds for a mapped window titled exactly $1 other than $3;
# prints its id.
bureau_fenetre() {
    local id
    for _ in $(seq $(($2 * 10))); do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            [ "$id" != "${3:-}" ] || continue
            [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] || continue
            echo "$id"
            return 0
        done
        sleep 0.1
    done
    return 1
}

# Position "x y" of window $1's top-left corner on the screen.
bureau_position() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

# WM_CLASS of window $1 as xprop prints it: "zorlane", "zorlane".
bureau_classe() {
    xprop -id "$1" WM_CLASS | sed 's/^[^=]*= //'
}

# Width and height of the first icon in window $1's _NET_WM_ICON.
bureau_icone() {
    xprop -id "$1" -notype 32c _NET_WM_ICON | awk -F'= ' 'NF > 1 { split($2, v, ", "); print v[1], v[2] }'
}

# The window that has the keyboard focus, as the window manager says.
bureau_focus() {
    xdotool getactivewindow 2>/dev/null
}
