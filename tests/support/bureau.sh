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
# state and cookie kept there too. Sets PULSE_SERVER and PID_PULSE.
bureau_pulse() {
    export PULSE_SERVER=unix:$BUREAU/pulse/native
    export PULSE_RUNTIME_PATH=$BUREAU/pulse PULSE_STATE_PATH=$BUREAU/pulse
    export PULSE_COOKIE=$BUREAU/pulse/cookie
    mkdir -p "$BUREAU/pulse"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$BUREAU/pulse/native" \
        --load="module-null-sink sink_name=test" \
        --log-target=file:"$BUREAU/pulse.log" >/dev/null 2>&1 &
    PID_PULSE=$!
    BUREAU_PIDS+=("$PID_PULSE")
    bureau_attendre 100 pactl info || {
        echo "PulseAudio did not start: $(tail -n 5 "$BUREAU/pulse.log")" >&2
        return 1
    }
    pactl set-default-sink test
}

# Records what reaches the null sink into $1 (wav, 16-bit stereo at
# 44.1 kHz: 176,400 bytes a second after a 44-byte header) until
# bureau_fin_enregistrement, which has the recorder complete the file. Waits
# for its first frames; sets DEBUT_ENREGISTREMENT to the moment of the
# recording's time 0.
PID_ENREGISTREMENT=""
DEBUT_ENREGISTREMENT=""
bureau_enregistrer() {
    local octets=0
    rm -f "$1"
    parecord --device=test.monitor --file-format=wav --format=s16le --channels=2 \
        --rate=44100 "$1" &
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
