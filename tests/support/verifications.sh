# Sourced by the script tests: prints each check and counts the failed ones.
# shellcheck shell=bash
ECHECS=0
ok() { echo "ok: $*"; }
echec() {
    echo "FAILED: $*" >&2
    ECHECS=$((ECHECS + 1))
}
