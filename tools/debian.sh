#!/usr/bin/env bash
# The test command's Debian stages: the game and its tests built and run in a
# root of another Debian release, with that release's compiler, CMake and
# libraries. Two releases have one:
# - trixie (Debian 13): its SFML is 2.6, so SFML 3.1 is built from its source
#   there (once, under build/sfml, with Debian 13's FreeType, HarfBuzz, FLAC
#   and Vorbis); root build/debian13/racine, build build/debian13/dev;
# - testing: Debian's own shared SFML 3.1 (libsfml-dev); root
#   build/debiantesting/racine, build build/debiantesting/dev.
# The root is made once with debootstrap, from the archive this machine's
# apt already uses, and kept, so that a second run reuses it, its packages
# and its builds. /proc, /sys, /dev, the repository and, read-only, the
# third-party archives beside it (../shared/vendor, where a build takes
# SFML's source) are bound into it for the stage's length only: every mount
# is undone on the way out, failure and Ctrl-C included. A Debian 13 root
# made before SFML 3 still holds Debian's SFML 2.6 and OpenAL Soft: the build
# takes no SFML but 3.1, so they stay, unused.
#
# Testing changes every day, so its root is brought up to date at each run,
# and a day when its archive cannot give what the stage needs (a fetch that
# fails, packages that cannot be installed during a transition, no SFML 3.1)
# is not a failure of the game: the stage says so in one line and is skipped.
# Its Release files are taken even once past their Valid-Until date (the
# archive this machine reaches may serve a testing some weeks old): their
# signatures are still checked, and the stage prints the archive's date.
#
# Usage: debian.sh RELEASE               the stage: build, then the tests of
#                                        ctest's preset of the release
#        debian.sh RELEASE COMMAND...    COMMAND in the root, from the
#                                        repository (a shell: debian.sh testing bash)
# RELEASE: trixie (or 13) | testing
# Exit code: the tests' (or COMMAND's); 77 skipped (not root; on that release
# already, where the test command's own run is that stage; testing's archive
# unable to give the packages); 2 bad usage.
set -euo pipefail
cd "$(dirname "$0")/.."
debut=$(date +%s)

# What differs from one release to the other: its name in the messages, the
# suite debootstrap and apt are given, the build folder and presets (CLE),
# and whether it moves under us (MOUVANTE: brought up to date at each run,
# its archive's failures skip the stage, its Release files' dates are not
# checked, its own SFML is required).
case ${1:-} in
    trixie | 13 | debian13)
        NOM="Debian 13" SUITE=trixie CLE=debian13 MOUVANTE=""
        ;;
    testing | debiantesting)
        NOM="Debian testing" SUITE=testing CLE=debiantesting MOUVANTE=oui
        ;;
    *)
        echo "usage: $0 trixie|testing [COMMAND...]" >&2
        exit 2
        ;;
esac
shift

if [ "$(id -u)" -ne 0 ]; then
    echo "$NOM stage skipped: making a $NOM root and binding folders into it takes root"
    exit 77
fi
# This machine's release: Debian 13 names itself trixie with a version;
# testing (and unstable) name the coming release, with no version yet.
HOTE=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
HOTE_VERSION=$(. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}")
if { [ "$SUITE" = trixie ] && [ "$HOTE" = trixie ]; } || { [ "$SUITE" = testing ] && [ "$HOTE_VERSION" = debian: ]; }; then
    echo "$NOM stage skipped: this machine runs $NOM$([ "$SUITE" = testing ] && echo " (or unstable)")," \
        "and the test command's own run is that stage"
    exit 77
fi

# The archive lookups (archive) and the package lists.
. tools/paquets.sh

DOSSIER=$PWD/build/$CLE
RACINE=$DOSSIER/racine
# Written once debootstrap and the root's apt settings are done: a root
# without it is half made (an interrupted debootstrap) and made again.
FAITE=$DOSSIER/racine-faite
# Where the repository appears inside the root.
DEPOT=/zorlane
# The third-party source archives beside the repository, where the build
# looks for them (${PROJECT_SOURCE_DIR}/../shared/vendor), and where they
# appear inside the root, beside DEPOT likewise.
VENDOR=$(realpath -m "$PWD/../shared/vendor")
VENDOR_DEDANS=${DEPOT%/*}/shared/vendor

# sauter REASON: the stage skipped, in one line, for what testing's archive
# could not give today.
sauter() {
    echo "$NOM stage skipped: $*"
    exit 77
}
# The first error apt or debootstrap wrote in the log $1, among the lines
# starting with one of the letters $2 (apt: E; debootstrap, which tells a
# package that failed to install with W: E W); nothing when the failure was
# not theirs (a script of ours that broke).
erreur_archive() {
    grep -m 1 -E "^[$2]: " "$1" || true
}

# --- the mounts, always undone ------------------------------------------------------------

MONTAGES=()
# Mounts left under the root by a run killed outright, deepest first.
montages_restants() { findmnt -rn -o TARGET | awk -v r="$RACINE" 'index($0, r "/") == 1' | sort -r; }
# The processes whose root is ours (a sound server or a display a test left
# running) hold the mounts: they were started by this stage, and end with it.
processus_dans_racine() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$RACINE" ] && echo "${p#/proc/}"
    done
    return 0
}
demonter() {
    # A process gone before its signal, or a mount already undone, must not
    # stop the rest.
    local -
    set +e
    local pids m i
    mapfile -t pids < <(processus_dans_racine)
    if [ ${#pids[@]} -gt 0 ]; then
        kill "${pids[@]}" 2>/dev/null
        for _ in $(seq 30); do
            mapfile -t pids < <(processus_dans_racine)
            [ ${#pids[@]} -eq 0 ] && break
            sleep 0.1
        done
        [ ${#pids[@]} -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null
    fi
    for ((i = ${#MONTAGES[@]} - 1; i >= 0; i--)); do
        umount "${MONTAGES[i]}" 2>/dev/null || umount -l "${MONTAGES[i]}"
    done
    MONTAGES=()
    while read -r m; do
        [ -n "$m" ] && { umount "$m" 2>/dev/null || umount -l "$m"; }
    done < <(montages_restants)
    return 0
}
trap 'code=$?; demonter; exit $code' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# monter SOURCE TARGET: SOURCE bound at TARGET inside the root, private, so
# that the mounts made under it (/dev/pts under /dev) never reach this
# machine's own folders through a shared mount.
monter() {
    mkdir -p "$RACINE$2"
    mount --bind "$1" "$RACINE$2"
    MONTAGES+=("$RACINE$2")
    mount --make-private "$RACINE$2"
}
# monter_lecture SOURCE TARGET: the same, read-only.
monter_lecture() {
    monter "$1" "$2"
    mount -o remount,bind,ro "$RACINE$2"
}

# --- the root -----------------------------------------------------------------------------

# The URI of the first source of this machine's apt serving one of the suites
# given, in that order: a testing machine's sources may name it by its code
# name or as testing, sid or unstable.
archive_parmi() {
    local suite uri
    for suite in "$@"; do
        uri=$(archive "$suite")
        [ -n "$uri" ] && { echo "$uri"; return 0; }
    done
    return 0
}

faire_racine() {
    local principale securite
    principale=$(archive_parmi "$HOTE" stable testing unstable sid)
    securite=$(archive_parmi "$HOTE-security" stable-security testing-security)
    if [ -z "$principale" ]; then
        echo "$NOM stage: no archive serving $HOTE in this machine's apt sources" >&2
        return 1
    fi
    if [ -e "$RACINE" ]; then
        # Nothing is mounted there any more (demonter ran first): removing
        # the half-made root cannot reach through into a bound folder.
        if [ -n "$(montages_restants)" ]; then
            echo "$NOM stage: folders are still mounted under $RACINE" >&2
            return 1
        fi
        echo "--- removing the half-made $NOM root"
        rm -rf --one-file-system "$RACINE"
    fi
    mkdir -p "$DOSSIER"
    echo "--- making a $NOM root from $principale (debootstrap --variant=minbase $SUITE)"
    # debootstrap checks the Release file's signature, not its date.
    if ! debootstrap --variant=minbase "$SUITE" "$RACINE" "$principale" >"$DOSSIER/debootstrap.log" 2>&1; then
        # Every package comes from the archive: on testing, a root that
        # cannot be made today is the archive's doing.
        [ -n "$MOUVANTE" ] && sauter "debootstrap could not make its root from $principale today" \
            "($(erreur_archive "$DOSSIER/debootstrap.log" EW); see build/$CLE/debootstrap.log)"
        tail -n 30 "$DOSSIER/debootstrap.log" >&2
        return 1
    fi
    {
        printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' \
            "$principale" "$SUITE" "$SUITE"
        printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        if [ -n "$securite" ]; then
            printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' \
                "$securite" "$SUITE"
            printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        fi
    } >"$RACINE/etc/apt/sources.list.d/debian.sources"
    rm -f "$RACINE/etc/apt/sources.list"
    if [ -n "$MOUVANTE" ]; then
        # A mirror may serve a testing some weeks old, whose Release files
        # have passed their Valid-Until: taken all the same, in this root
        # only, their signatures checked as always.
        printf '// The stage takes a testing some weeks old: see tools/debian.sh.\n%s\n' \
            'Acquire::Check-Valid-Until "false";' >"$RACINE/etc/apt/apt.conf.d/99date-archive"
    fi
    # No service starts in the root when its package is installed.
    printf '#!/bin/sh\nexit 101\n' >"$RACINE/usr/sbin/policy-rc.d"
    chmod 755 "$RACINE/usr/sbin/policy-rc.d"
    date -u >"$FAITE"
}

# A command in the root, with a clean environment, from the repository.
# shellcheck disable=SC2016
dedans() {
    chroot "$RACINE" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive ${CI:+CI="$CI"} \
        /bin/bash -c 'cd "$0" && exec "$@"' "$DEPOT" "$@"
}

# A step of the stage: in the background and waited for, so that a signal
# reaches the traps at once rather than when the step ends (the steps read
# nothing from a terminal).
etape() {
    dedans "$@" &
    wait $!
}

# The date of the suite's Release file as the root's apt last fetched it,
# and its Valid-Until when that is past.
date_archive() {
    local f date fin
    f=$(find "$RACINE/var/lib/apt/lists" -maxdepth 1 -name "*_dists_${SUITE}_InRelease" -print -quit)
    [ -n "$f" ] || return 0
    date=$(sed -nE 's/^Date: (.*)/\1/p' "$f" | head -n 1)
    fin=$(sed -nE 's/^Valid-Until: (.*)/\1/p' "$f" | head -n 1)
    printf '%s' "$(date -u -d "$date" +%F 2>/dev/null || echo "$date")"
    if [ -n "$fin" ] && [ "$(date -u -d "$fin" +%s 2>/dev/null || echo 0)" -lt "$(date +%s)" ]; then
        printf ', expired %s: taken, its signature checked' "$(date -u -d "$fin" +%F)"
    fi
    return 0
}

# --- the stage ----------------------------------------------------------------------------

# One stage at a time on this tree: with the lock held, whatever is still
# mounted or running in the root was left by a run that died, and goes.
mkdir -p "$DOSSIER"
exec 9>"$DOSSIER/verrou"
if ! flock -n 9; then
    echo "$NOM stage: another one is running on this tree (build/$CLE/verrou)" >&2
    trap - EXIT
    exit 1
fi
demonter
if [ ! -f "$FAITE" ]; then
    # The test command installs it; run alone, the stage makes sure of it.
    installer_paquets debootstrap
    faire_racine
fi
monter /proc /proc
monter /sys /sys
monter /dev /dev
monter /dev/pts /dev/pts
monter /dev/shm /dev/shm
monter "$PWD" "$DEPOT"
# Without them a build of SFML from its source says where it looked for it,
# and how to point it elsewhere.
if [ -d "$VENDOR" ]; then
    monter_lecture "$VENDOR" "$VENDOR_DEDANS"
elif [ -z "$MOUVANTE" ]; then
    echo "$NOM stage: no $VENDOR beside the repository, where the build takes SFML's source"
fi
cp -L /etc/resolv.conf "$RACINE/etc/resolv.conf"

if [ $# -gt 0 ]; then
    code=0
    dedans "$@" || code=$?
    exit $code
fi

# The test command's own lists; nothing is fetched when all is installed,
# except on testing, brought up to date first. An install cut short by an
# earlier run is finished first.
mise_a_jour=true
[ -n "$MOUVANTE" ] && mise_a_jour='apt-get update && apt-get full-upgrade -y --no-install-recommends -o DPkg::Lock::Timeout=300'
# shellcheck disable=SC2016
if ! etape bash -c "dpkg --configure -a && $mise_a_jour"' && . tools/paquets.sh &&
    installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_TESTS[@]}"' \
    >"$DOSSIER/paquets.log" 2>&1 </dev/null; then
    erreur=$(erreur_archive "$DOSSIER/paquets.log" E)
    [ -n "$MOUVANTE" ] && [ -n "$erreur" ] &&
        sauter "its archive cannot give the packages today ($erreur; see build/$CLE/paquets.log)"
    tail -n 40 "$DOSSIER/paquets.log"
    exit 1
fi
if [ -n "$MOUVANTE" ]; then
    # On testing the game is built on Debian's own SFML; a day without it
    # (removed from testing, or not yet migrated) tests nothing of that.
    # shellcheck disable=SC2016
    sfml=$(dedans bash -c '. tools/paquets.sh && v=$(version_installee libsfml-dev) &&
        { sfml_3 "$v" || echo "${v:-none}"; }')
    [ -z "$sfml" ] || sauter "its archive offers no SFML 3.1 today (libsfml-dev: $sfml)"
fi

date_suite=""
[ -n "$MOUVANTE" ] && date_suite=" (archive of $(date_archive))"
echo "=== $NOM stage: $(cat "$RACINE/etc/debian_version") in build/$CLE/racine$date_suite"
grep -m 1 '^Installing:' "$DOSSIER/paquets.log" || true
# The day's upgrade, as apt sums it up (apt 3: "Upgrading: N, Installing: ...").
[ -n "$MOUVANTE" ] && { grep -m 1 -E '^ *(Upgrading: [0-9]+,|[0-9]+ upgraded,)' "$DOSSIER/paquets.log" || true; }
etape cmake --preset "$CLE" >"$DOSSIER/configure.log" 2>&1 ||
    { cat "$DOSSIER/configure.log"; exit 1; }
grep -m 1 -oE 'SFML [0-9.]+: .*' "$DOSSIER/configure.log" || true
if [ -n "$MOUVANTE" ] && ! grep -q "SFML [0-9.]*: the system's" "$DOSSIER/configure.log"; then
    echo "$NOM stage: the build did not take the system's SFML, which is installed" >&2
    exit 1
fi
etape cmake --build --preset "$CLE"
code=0
lintian=$DOSSIER/dev/lintian.log
rm -f "$lintian"
etape ctest --preset "$CLE" || code=$?
# lintian's word on the package, warnings included: on testing a new lintian
# may add tags any day, and they are told without failing the stage.
[ -s "$lintian" ] && { echo "--- lintian on the package:"; sed 's/^/  /' "$lintian"; }
echo "=== $NOM stage: $(($(date +%s) - debut)) s of wall time;" \
    "$( ((code == 0)) && echo passed || echo FAILED)"
exit $code
