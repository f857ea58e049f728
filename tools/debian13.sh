#!/usr/bin/env bash
# The test command's Debian 13 stage: the game and its tests built and run in
# a Debian 13 (trixie) root, with Debian 13's compiler, CMake and libraries,
# and SFML 3.1 built from its source there (once, under build/sfml, with
# Debian 13's FreeType, HarfBuzz, FLAC and Vorbis). The root is made once with
# debootstrap under build/debian13/racine, from the archive this machine's
# apt already uses, and kept, so that a second run reuses it, its packages and
# its builds (build/debian13/dev). /proc, /sys, /dev, the repository and,
# read-only, the third-party archives beside it (../shared/vendor, where the
# build takes SFML's source) are bound into it for the stage's length only:
# every mount is undone on the way out, failure and Ctrl-C included. A root
# made before SFML 3 still holds Debian's SFML 2.6 and OpenAL Soft: the
# build takes no SFML but 3.1, so they stay, unused.
#
# Usage: debian13.sh               the stage: build, then the tests of
#                                  ctest's debian13 preset
#        debian13.sh COMMAND...    COMMAND in the root, from the repository
#                                  (a shell: debian13.sh bash)
# Exit code: the tests' (or COMMAND's); 77 skipped (not root, or on Debian 13
# already, where the test command's own run is the Debian 13 run).
set -euo pipefail
cd "$(dirname "$0")/.."
debut=$(date +%s)
DEBIAN13=trixie

if [ "$(id -u)" -ne 0 ]; then
    echo "Debian 13 stage skipped: making a Debian 13 root and binding folders into it takes root"
    exit 77
fi
HOTE=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ "$HOTE" = "$DEBIAN13" ]; then
    echo "Debian 13 stage skipped: this machine runs Debian 13, and the test command's own run is that stage"
    exit 77
fi

# The archive lookups (archive) and the package lists.
. tools/paquets.sh

DOSSIER=$PWD/build/debian13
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

faire_racine() {
    local principale securite
    principale=$(archive "$HOTE")
    securite=$(archive "$HOTE-security")
    if [ -z "$principale" ]; then
        echo "Debian 13 stage: no archive serving $HOTE in this machine's apt sources" >&2
        return 1
    fi
    if [ -e "$RACINE" ]; then
        # Nothing is mounted there any more (demonter ran first): removing
        # the half-made root cannot reach through into a bound folder.
        if [ -n "$(montages_restants)" ]; then
            echo "Debian 13 stage: folders are still mounted under $RACINE" >&2
            return 1
        fi
        echo "--- removing the half-made Debian 13 root"
        rm -rf --one-file-system "$RACINE"
    fi
    mkdir -p "$DOSSIER"
    echo "--- making a Debian 13 root from $principale (debootstrap --variant=minbase $DEBIAN13)"
    debootstrap --variant=minbase "$DEBIAN13" "$RACINE" "$principale" >"$DOSSIER/debootstrap.log" 2>&1 ||
        { tail -n 30 "$DOSSIER/debootstrap.log" >&2; return 1; }
    {
        printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' \
            "$principale" "$DEBIAN13" "$DEBIAN13"
        printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        if [ -n "$securite" ]; then
            printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' \
                "$securite" "$DEBIAN13"
            printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        fi
    } >"$RACINE/etc/apt/sources.list.d/debian.sources"
    rm -f "$RACINE/etc/apt/sources.list"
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

# --- the stage ----------------------------------------------------------------------------

# One stage at a time on this tree: with the lock held, whatever is still
# mounted or running in the root was left by a run that died, and goes.
mkdir -p "$DOSSIER"
exec 9>"$DOSSIER/verrou"
if ! flock -n 9; then
    echo "Debian 13 stage: another one is running on this tree (build/debian13/verrou)" >&2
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
# Without them the build says where it looked for SFML's source, and how to
# point it elsewhere.
if [ -d "$VENDOR" ]; then
    monter_lecture "$VENDOR" "$VENDOR_DEDANS"
else
    echo "Debian 13 stage: no $VENDOR beside the repository, where the build takes SFML's source"
fi
cp -L /etc/resolv.conf "$RACINE/etc/resolv.conf"

if [ $# -gt 0 ]; then
    code=0
    dedans "$@" || code=$?
    exit $code
fi

echo "=== Debian 13 stage: $(cat "$RACINE/etc/debian_version") in build/debian13/racine"
# The test command's own lists; nothing is fetched when all is installed.
# An install cut short by an earlier run is finished first.
# shellcheck disable=SC2016
etape bash -c 'dpkg --configure -a && . tools/paquets.sh &&
    installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_TESTS[@]}"' \
    >"$DOSSIER/paquets.log" 2>&1 || { tail -n 40 "$DOSSIER/paquets.log"; exit 1; }
grep -m 1 '^Installing:' "$DOSSIER/paquets.log" || true
etape cmake --preset debian13 >"$DOSSIER/configure.log" 2>&1 ||
    { cat "$DOSSIER/configure.log"; exit 1; }
etape cmake --build --preset debian13
code=0
etape ctest --preset debian13 || code=$?
echo "=== Debian 13 stage: $(($(date +%s) - debut)) s of wall time;" \
    "$( ((code == 0)) && echo passed || echo FAILED)"
exit $code
