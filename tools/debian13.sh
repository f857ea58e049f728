#!/usr/bin/env bash
# The test command's Debian 13 stage: tools/debian.sh for Debian 13 (trixie),
# where the stages of the Debian releases are told (its root under
# build/debian13/racine, its build build/debian13/dev).
#
# Usage: debian13.sh               the stage: build, then the tests of
#                                  ctest's debian13 preset
#        debian13.sh COMMAND...    COMMAND in the root, from the repository
#                                  (a shell: debian13.sh bash)
# Exit code: the tests' (or COMMAND's); 77 skipped (not root, or on Debian 13
# already, where the test command's own run is the Debian 13 run).
exec bash "$(dirname "$0")/debian.sh" trixie "$@"
