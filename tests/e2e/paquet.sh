#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks it with lintian and
# the desktop's validators, installs it with apt-get, plays it from / through
# the installed launcher on an X display of its own, finds it in AppStream's
# pool as a software centre would, then purges it and checks that none of its
# files is left. Installing needs root: without it the test is skipped.
#
# Usage: paquet.sh BUILD_DIR PILOT
# Exit code: 0 passed, 1 failed, 2 bad usage, 77 skipped (not root).

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
arguments "BUILD_DIR PILOT" "$@"
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing the package takes root"
    exit 77
fi
CONSTRUCTION=$(realpath "$1")
PILOTE=$(realpath "$2")
ID=${ZORLANE_ID:?the application id, as ctest sets it}
VERSION=${ZORLANE_VERSION:?the project version, as ctest sets it}

INSTALLE=""
# Run by the driver as the test ends.
# shellcheck disable=SC2317
nettoyer_scenario() {
    [ -n "$INSTALLE" ] || return 0
    apt-get remove --purge -y zorlane >/dev/null 2>&1
    appstreamcli refresh --force >/dev/null 2>&1
}
# Another run's package, or a player's, is not ours to remove.
if dpkg-query -W -f='${Status}' zorlane 2>/dev/null | grep -q "installed"; then
    fatal "a zorlane package is already installed; remove it first (apt-get remove --purge zorlane)"
fi

# --- the package --------------------------------------------------------------------------

(cd "$CONSTRUCTION" && timeout 300 cpack -G DEB -B "$TMP/cpack") >"$TMP/cpack.log" 2>&1 ||
    { cat "$TMP/cpack.log" >&2; fatal "cpack -G DEB"; }
# The package is built for the Debian release it is built on, and its
# revision says which: 1~deb12 on Debian 12, 1~deb13 on Debian 13, and on
# testing, which has no version number yet, the code name of the release it
# becomes (1~forky).
REVISION=1
SYSTEME=$(. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}")
CODE=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [[ $SYSTEME =~ ^debian:[0-9]+$ ]]; then
    REVISION=1~deb${SYSTEME#debian:}
elif [ "$SYSTEME" = debian: ] && [[ $CODE =~ ^[a-z]+$ ]]; then
    REVISION=1~$CODE
fi
PAQUET=$TMP/cpack/zorlane_${VERSION}-${REVISION}_$(dpkg --print-architecture).deb
[ -f "$PAQUET" ] || fatal "cpack made no $(basename "$PAQUET"): $(ls "$TMP/cpack")"
ok "cpack -G DEB made $(basename "$PAQUET") ($(stat -c %s "$PAQUET") bytes)"
[ "$(dpkg-deb -f "$PAQUET" Version)" = "$VERSION-$REVISION" ] &&
    ok "the package's version names this release: $VERSION-$REVISION" ||
    echec "the package's version is $(dpkg-deb -f "$PAQUET" Version), not $VERSION-$REVISION"

# Its dependencies are this release's libraries, read off the game. On
# Debian 12 and 13 the game carries SFML 3.1, built from its source on the
# release's FreeType, HarfBuzz, Vorbis and FLAC: those are named, and neither
# an SFML nor OpenAL (Debian's SFML 2 and OpenAL Soft, left installed, must
# not have crept in). Elsewhere (Debian testing) it links the system's
# shared SFML 3.1, whose package is named.
DEPENDS=$(dpkg-deb -f "$PAQUET" Depends)
nommes() { tr ',|' '\n' <<<"$DEPENDS" | awk 'NF { print $1 }'; }
SFML_DEDANS=""
[[ $SYSTEME =~ ^debian:(12|13)$ ]] && SFML_DEDANS=oui
if [ -n "$SFML_DEDANS" ]; then
    for motif in '^libfreetype6$' '^libharfbuzz0b$' '^libvorbis0a$' '^libvorbisfile3$' '^libflac[0-9]+$'; do
        nommes | grep -qE -- "$motif" && ok "Depends names $(nommes | grep -E -- "$motif")" ||
            echec "Depends names nothing like $motif: '$DEPENDS'"
    done
    ! nommes | grep -qE '^lib(sfml|openal)' && ok "Depends names no SFML and no OpenAL: SFML is inside" ||
        echec "Depends names $(nommes | grep -E '^lib(sfml|openal)' | xargs)"
else
    SFML_ICI=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' 'libsfml-graphics3*' 2>/dev/null |
        awk '$1 == "ii" { print $2 }')
    [ -n "$SFML_ICI" ] && nommes | grep -qxF -- "$SFML_ICI" &&
        ok "Depends, from the binary, names the system's $SFML_ICI: $DEPENDS" ||
        echec "Depends does not name the system's SFML (${SFML_ICI:-none installed}): '$DEPENDS'"
fi
dpkg-deb -c "$PAQUET" >"$TMP/contenu"
for f in usr/games/zorlane usr/lib/games/zorlane/zorlane usr/share/games/zorlane/data/fonts/zorlane.ttf \
    "usr/share/applications/$ID.desktop" "usr/share/metainfo/$ID.metainfo.xml" \
    "usr/share/icons/hicolor/16x16/apps/$ID.png" "usr/share/icons/hicolor/256x256/apps/$ID.png" \
    usr/share/man/man6/zorlane.6.gz usr/share/doc/zorlane/copyright usr/share/doc/zorlane/changelog.Debian.gz; do
    grep -q " \./$f\$" "$TMP/contenu" && ok "the package holds /$f" || echec "the package has no /$f"
done

# lintian as a user, as Debian runs it: Debian 13's warns when run as root.
# On a release, no error and no warning; on testing, whose lintian may add a
# tag any day, no error, and its warnings are told (and kept in the build
# folder, where the Debian stages show them) without failing the test.
chmod 711 "$TMP"
install -d -o nobody "$TMP/lintian"
ECHOUE_SUR=error,warning
[ "$SYSTEME" = debian: ] && ECHOUE_SUR=error
(cd "$TMP/lintian" && runuser -u nobody -- env HOME="$TMP/lintian" \
    lintian --fail-on "$ECHOUE_SUR" "$PAQUET") >"$TMP/lintian.log" 2>&1
lintian_code=$?
cp "$TMP/lintian.log" "$CONSTRUCTION/lintian.log"
if [ $lintian_code -ne 0 ]; then
    echec "lintian: $(cat "$TMP/lintian.log")"
elif grep -q '^W: ' "$TMP/lintian.log"; then
    ok "$(lintian --version 2>/dev/null): no error; its warnings, told and not failed on testing:"
    grep '^W: ' "$TMP/lintian.log" | sed 's/^/  /'
else
    ok "lintian: no error and no warning"
fi

# The validators, on the files as the package installs them.
dpkg-deb -x "$PAQUET" "$TMP/racine"
R=$TMP/racine/usr/share
appstreamcli validate --no-net "$R/metainfo/$ID.metainfo.xml" >"$TMP/appstream.log" 2>&1 &&
    ! grep -q '^[EW]:' "$TMP/appstream.log" && ok "appstreamcli validate --no-net: no error and no warning" ||
    echec "appstreamcli validate: $(cat "$TMP/appstream.log")"
desktop-file-validate "$R/applications/$ID.desktop" >"$TMP/desktop.log" 2>&1 && [ ! -s "$TMP/desktop.log" ] &&
    ok "desktop-file-validate finds nothing to report" || echec "desktop-file-validate: $(cat "$TMP/desktop.log")"
grep -qxF 'Exec=/usr/games/zorlane' "$R/applications/$ID.desktop" &&
    ok "the desktop entry starts /usr/games/zorlane" || echec "the desktop entry's Exec: $(grep ^Exec "$R/applications/$ID.desktop")"
# SFML inside brings its notices and those of what it builds in; the
# system's shared SFML has its own package's.
COPYRIGHT=$TMP/racine/usr/share/doc/zorlane/copyright
for paire in "SFML:^Files: SFML-" "miniaudio:^Files: .*/miniaudio/" "SheenBidi:^Files: SheenBidi-" \
    "the Zlib licence:^License: Zlib$"; do
    if [ -n "$SFML_DEDANS" ]; then
        grep -qE -- "${paire#*:}" "$COPYRIGHT" && ok "the copyright file names ${paire%%:*}" ||
            echec "the copyright file does not name ${paire%%:*}, though SFML is inside"
    else
        ! grep -qE -- "${paire#*:}" "$COPYRIGHT" && ok "the copyright file leaves ${paire%%:*} to SFML's package" ||
            echec "the copyright file names ${paire%%:*}, though the system's SFML is used"
    fi
done
man_avertissements=$(MANWIDTH=80 man --warnings -l "$R/man/man6/zorlane.6.gz" 2>&1 >/dev/null)
[ -z "$man_avertissements" ] && ok "man --warnings: nothing to say" || echec "man --warnings: $man_avertissements"
(cd "$SOURCES" && reuse lint) >"$TMP/reuse.log" 2>&1 && ok "reuse lint" || echec "reuse lint: $(tail -n 20 "$TMP/reuse.log")"

# --- installed --------------------------------------------------------------------------

cp "$PAQUET" "$TMP/"
(cd "$TMP" && DEBIAN_FRONTEND=noninteractive timeout 300 apt-get install -y \
    -o DPkg::Lock::Timeout=120 "./$(basename "$PAQUET")") >"$TMP/apt.log" 2>&1 ||
    { cat "$TMP/apt.log" >&2; fatal "apt-get install ./$(basename "$PAQUET")"; }
INSTALLE=oui
ok "apt-get install ./$(basename "$PAQUET")"
dpkg -L zorlane >"$TMP/fichiers"

# What the installed game loads, as the system's loader finds it.
ldd /usr/lib/games/zorlane/zorlane >"$TMP/ldd" 2>&1 || echec "ldd of the installed game: $(cat "$TMP/ldd")"
grep -q "not found" "$TMP/ldd" && echec "the installed game lacks libraries: $(grep "not found" "$TMP/ldd" | xargs)"
if [ -n "$SFML_DEDANS" ]; then
    ! grep -qE 'lib(sfml|openal)' "$TMP/ldd" && ok "ldd of the installed game names no libsfml and no libopenal" ||
        echec "the installed game loads $(grep -oE 'lib(sfml|openal)[^ ]*' "$TMP/ldd" | sort -u | xargs)"
fi

# Debian's root PATH leaves /usr/games out; a player's login shell has it.
LANCEUR=$(su - nobody -s /bin/bash -c 'command -v zorlane' 2>/dev/null)
[ "$LANCEUR" = /usr/games/zorlane ] && ok "zorlane is on a player's PATH: $LANCEUR" ||
    echec "a player's login shell finds zorlane at '$LANCEUR', not /usr/games/zorlane"

echo "--- a short game through the installed launcher, started from /, on a display of its own"
(cd / && ZORLANE_AUDIO=null bash "$SOURCES/tests/support/ecran_prive.sh" \
    "$PILOTE" partie --donnees "$SOURCES/data" -- /usr/games/zorlane) &&
    ok "the installed game plays from / and ends with exit code 0" || echec "the installed game did not play through"

appstreamcli refresh --force >"$TMP/refresh.log" 2>&1 || echec "appstreamcli refresh --force: $(cat "$TMP/refresh.log")"
appstreamcli get "$ID" >"$TMP/get.log" 2>&1 && grep -q "^Identifier: $ID" "$TMP/get.log" &&
    ok "appstreamcli get $ID finds the installed game" || echec "appstreamcli get $ID: $(cat "$TMP/get.log")"

# --- removed --------------------------------------------------------------------------

DEBIAN_FRONTEND=noninteractive timeout 300 apt-get remove --purge -y -o DPkg::Lock::Timeout=120 zorlane \
    >"$TMP/purge.log" 2>&1 && INSTALLE="" && ok "apt-get remove --purge zorlane" ||
    echec "apt-get remove --purge: $(cat "$TMP/purge.log")"
# A folder another package owns, or that holds what others put there (an icon
# cache), may stay; nothing else of the package may.
restes=()
while IFS= read -r f; do
    [ -e "$f" ] || [ -L "$f" ] || continue
    if [ -d "$f" ] && [ ! -L "$f" ]; then
        dpkg -S "$f" >/dev/null 2>&1 && continue
        [ -n "$(ls -A "$f")" ] && continue
    fi
    restes+=("$f")
done <"$TMP/fichiers"
[ ${#restes[@]} -eq 0 ] && ok "none of the package's $(wc -l <"$TMP/fichiers") paths is left" ||
    echec "left after the purge: ${restes[*]}"
appstreamcli refresh --force >/dev/null 2>&1
appstreamcli get "$ID" >/dev/null 2>&1 && echec "AppStream's pool still lists $ID after the purge" ||
    ok "AppStream's pool no longer lists $ID"

bilan package
