#!/usr/bin/env bash
# Runs the built tests on the current display: the whole suite, then the
# sanitizer build's. tools/test.sh builds both and provides the display.
set -euo pipefail
cd "$(dirname "$0")/.."
ctest --test-dir build --output-on-failure --no-tests=error --timeout 900

# LeakSanitizer's tracer now and then crashes itself while it stops the
# program's many threads (the software renderer's, the audio library's) for
# the leak check at exit: the tool failing, not a report. The tests it broke
# run once more. A real report (an address error, a leak, undefined
# behaviour) fails at once.
journal=build/asan-tests.log
ctest --test-dir build/asan --output-on-failure --no-tests=error --timeout 900 | tee "$journal" && exit 0
if grep -q "LeakSanitizer has encountered a fatal error" "$journal" &&
    ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error" "$journal"; then
    echo "--- LeakSanitizer itself failed in the tests above: running them once more"
    exec ctest --test-dir build/asan --output-on-failure --rerun-failed --timeout 900
fi
exit 1
