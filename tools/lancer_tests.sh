#!/usr/bin/env bash
# Runs the tests: the dev build's whole suite, through the workflow preset
# that configures and builds it first, and, beside it, the sanitizer build's
# (tools/test.sh builds that one first). Every test that opens a window starts
# an X display of its own, so no display is needed here. JOBS sets how many
# tests of the dev build run at once (default: the full preset's).
set -uo pipefail
cd "$(dirname "$0")/.."
debut=$(date +%s)
paralleles=()
[ -n "${JOBS:-}" ] && paralleles=(-j "$JOBS")

# The sanitizer build's tests in the background, their report kept for the
# end; at a lower priority, since they wait for what they check, while the
# scenarios beside them press keys on a schedule. The two cores take three
# games at once and this one beside them: the full preset's jobs.
journal_asan=build/asan-tests.log
nice -n 10 ctest --preset asan >"$journal_asan" 2>&1 &
pid_asan=$!

if [ -n "${JOBS:-}" ]; then
    cmake --preset dev >/dev/null && cmake --build --preset dev &&
        ctest --preset full "${paralleles[@]}"
else
    cmake --workflow --preset full
fi
code=$?

wait "$pid_asan"
code_asan=$?
echo "=== the sanitizer build's tests"
cat "$journal_asan"
# LeakSanitizer's tracer now and then crashes itself while it stops the
# program's many threads (the software renderer's, the audio library's) for
# the leak check at exit: the tool failing, not a report. The tests it broke
# run once more. A real report (an address error, a leak, undefined
# behaviour) fails at once.
if ((code_asan != 0)) && grep -q "LeakSanitizer has encountered a fatal error" "$journal_asan" &&
    ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error" "$journal_asan"; then
    echo "--- LeakSanitizer itself failed in the tests above: running them once more"
    ctest --preset asan --rerun-failed
    code_asan=$?
fi

echo "=== tests: $(($(date +%s) - debut)) s of wall time;" \
    "dev build $( ((code == 0)) && echo passed || echo FAILED)," \
    "sanitizer build $( ((code_asan == 0)) && echo passed || echo FAILED)"
((code == 0 && code_asan == 0))
