#!/usr/bin/env bash
# Runs the test command again and again, as CI runs it (no standard input,
# no terminal), and stops at the first red run. One red run among many is a
# test that fails by chance or a fault that shows by chance: either way it is
# to be read, not run again. Beside a busy process, the same series shows
# what a slower machine does to the tests' waits.
#
#   tools/serie.sh [--charge] [RUNS]      RUNS: 10 by default
#
# --charge keeps one busy process (yes > /dev/null) beside each run, started
# before it and stopped after it. Each run's whole output is kept in
# build/serie/; one line a run (its result and the stage times the test
# command prints) goes to the standard output and to build/serie/serie.txt.
set -uo pipefail
cd "$(dirname "$0")/.." || exit

charge=0
if [ "${1:-}" = --charge ]; then
    charge=1
    shift
fi
runs=${1:-10}
case "$runs" in
'' | *[!0-9]* | 0)
    echo "usage: tools/serie.sh [--charge] [RUNS]" >&2
    exit 2
    ;;
esac

dossier=build/serie
mkdir -p "$dossier"
occupant=
course=
arreter_occupant() {
    if [ -n "$occupant" ]; then
        kill "$occupant" 2>/dev/null
        wait "$occupant" 2>/dev/null
        occupant=
    fi
}
# A series stopped by hand stops the run under way too: the whole of it, its
# session being its own.
trap '[ -n "$course" ] && kill -- "-$course" 2>/dev/null; arreter_occupant; exit 130' INT TERM

# The seconds of one of the test command's "=== ...: N s of wall time" lines,
# or "-" for a stage the run skipped.
duree() {
    local s
    s=$(sed -nE "s/^=== $1: ([0-9]+) s of wall time.*/\\1/p" "$2" | tail -n 1)
    echo "${s:--}"
}

etat=quiet
[ "$charge" = 1 ] && etat="one busy process"
for i in $(seq 1 "$runs"); do
    version=$(git rev-parse --short HEAD 2>/dev/null || echo '?')
    journal="$dossier/run_$(date +%Y%m%d_%H%M%S)_$i.log"
    if [ "$charge" = 1 ]; then
        yes >/dev/null &
        occupant=$!
    fi
    debut=$(date +%s)
    # In the background so that a stop by hand reaches it; a background job
    # would ignore Ctrl-C's signal, and so would every test, hence the reset.
    (
        trap - INT QUIT
        CI=true exec setsid bash .ci/run </dev/null >"$journal" 2>&1
    ) &
    course=$!
    wait "$course"
    code=$?
    course=
    fin=$(date +%s)
    arreter_occupant
    resultat=green
    [ "$code" = 0 ] || resultat="red (exit code $code)"
    ligne="run $i/$runs, $version, $etat: $resultat; Debian 12 part $(duree tests "$journal") s,"
    ligne+=" Windows $(duree 'Windows stage' "$journal") s, Debian 13 $(duree 'Debian 13 stage' "$journal") s,"
    ligne+=" Debian testing $(duree 'Debian testing stage' "$journal") s,"
    entier=$(duree 'test command' "$journal")
    [ "$entier" = - ] && entier=$((fin - debut))
    ligne+=" whole $entier s; $journal"
    echo "$ligne" | tee -a "$dossier/serie.txt"
    if [ "$code" != 0 ]; then
        echo "the series stops at its first red run: read $journal" >&2
        exit 1
    fi
done
