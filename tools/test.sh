#!/usr/bin/env bash
# Builds everything and runs every test, installing what they need, then the
# Windows build's under Wine, then (as root) the same on Debian 13 and on
# Debian testing, each in a root of its own. The tests start their own
# virtual displays and play sound on a silent device, so neither a screen
# nor a sound card is needed or used.
# Prints its wall time at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
debut=$(date +%s)
. tools/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_TESTS[@]}" "${PAQUETS_WINDOWS[@]}"
mkdir -p build

# The Debian 13 and Debian testing stages: the game and its tests built and
# run again on that release's libraries and tools, in a root of its own
# (tools/debian.sh), one after the other. Each tells itself skipped (77), in
# one line, without root and on its own release, where this run is that
# stage; testing's also on a day its archive cannot give the packages.
etapes_debian() {
    local release code_release code_etapes=0
    for release in trixie testing; do
        code_release=0
        bash tools/debian.sh "$release" || code_release=$?
        ((code_release == 0 || code_release == 77)) || code_etapes=1
    done
    return $code_etapes
}
# They share nothing with this machine's builds but the repository, which
# they only read (their builds lie in their own folders), and their displays
# and sound servers are their own: where the cores allow, they run beside
# the rest, their output kept and shown after it. Each stage plays three
# games at once, each game drawn by two rasterising threads, beside this
# machine's games and the sanitizer build's two: below COEURS_COTE_A_COTE
# cores the games of two systems at once miss screens that show for two
# seconds, and the stages run one after the other.
COEURS_COTE_A_COTE=8
pid_debian=""
journal_debian=build/etapes-debian.log
if (($(nproc) >= COEURS_COTE_A_COTE)); then
    # And this machine's own tests six at a time instead of three.
    export JOBS=${JOBS:-6}
    echo "=== the Debian 13 and testing stages run beside the rest ($(nproc) cores); their output follows it"
    # In a process group of their own, so that a run that stops early (a
    # build that fails) takes them down with it, as Ctrl-C would: debian.sh
    # undoes its mounts on the way out.
    set -m
    etapes_debian >"$journal_debian" 2>&1 &
    pid_debian=$!
    set +m
    trap 'c=$?; [ -z "$pid_debian" ] || { kill -TERM -- "-$pid_debian" 2>/dev/null; wait "$pid_debian" || true; }; exit $c' EXIT
fi

# The by-hand build needs only the build packages: with GoogleTest hidden
# from CMake the tests must step aside and the game still configure.
cmake -S . -B build/sans-tests -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >build/sans-tests.log 2>&1 ||
    { cat build/sans-tests.log; exit 1; }
grep -q "Tests left out" build/sans-tests.log ||
    { echo "the build without GoogleTest did not leave the tests out" >&2; exit 1; }
# The unit tests and the input storm again, under AddressSanitizer and
# UndefinedBehaviorSanitizer; the dev build is configured, built and tested
# by the workflow preset that lancer_tests.sh runs beside them.
cmake --preset asan >build/asan.log 2>&1 || { cat build/asan.log; exit 1; }
cmake --build --preset asan -j"$(nproc)"
code=0
bash tools/lancer_tests.sh || code=$?
# The Windows stage: the game cross-built for Windows, its downloads, and its
# tests under Wine (tools/windows.sh), on Debian 12.
code_windows=0
bash tools/windows.sh || code_windows=$?
((code_windows == 0 || code_windows == 77)) || code=1

code_debian=0
if [ -n "$pid_debian" ]; then
    wait "$pid_debian" || code_debian=$?
    pid_debian=""
    echo "=== the Debian 13 and testing stages, run beside the above"
    cat "$journal_debian"
else
    etapes_debian || code_debian=$?
fi
((code_debian == 0)) || code=1
echo "=== test command: $(($(date +%s) - debut)) s of wall time in all"
exit $code
