#!/usr/bin/env bash
# Installs the game into a temporary prefix, checks what lands there, moves
# the installation elsewhere and plays it through the installed launcher
# started from an unrelated folder.
#
# Usage: install.sh BUILD_DIR SOURCE_DIR CLOSE_HELPER

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 BUILD_DIR SOURCE_DIR CLOSE_HELPER" >&2
    exit 2
fi
CONSTRUCTION=$(realpath "$1")
SOURCES=$(realpath "$2")
FERMER=$(realpath "$3")

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
. "$SOURCES/tests/support/verifications.sh"

# A prefix with a space in it, to catch unquoted paths.
PREFIXE="$TMP/first prefix"
timeout 120 cmake --install "$CONSTRUCTION" --prefix "$PREFIXE" >"$TMP/install.log" 2>&1 || {
    cat "$TMP/install.log" >&2
    echo "FAILED: cmake --install" >&2
    exit 1
}
ok "cmake --install into a fresh prefix"

for f in bin/zorlane libexec/zorlane/zorlane; do
    [ -x "$PREFIXE/$f" ] && ok "$f is executable" || echec "$f is missing or not executable"
done
if diff -r "$SOURCES/data" "$PREFIXE/share/zorlane/data" >"$TMP/diff.log"; then
    ok "share/zorlane/data holds the whole data folder"
else
    echec "share/zorlane/data differs from data: $(head -n 5 "$TMP/diff.log")"
fi

ENTREE=$PREFIXE/share/applications/zorlane.desktop
if [ -f "$ENTREE" ]; then
    for ligne in "Type=Application" "Name=ZORLANE" "Exec=zorlane" "Icon=zorlane" \
        "Categories=Game;ArcadeGame;"; do
        grep -qxF "$ligne" "$ENTREE" && ok "desktop entry: $ligne" || echec "desktop entry lacks '$ligne'"
    done
    grep -q '^Comment' "$ENTREE" && ok "desktop entry has a comment" || echec "desktop entry has no Comment"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$ENTREE" >"$TMP/validate.log" 2>&1 && [ ! -s "$TMP/validate.log" ] &&
            ok "desktop-file-validate finds nothing to report" ||
            echec "desktop-file-validate: $(cat "$TMP/validate.log")"
    else
        echec "desktop-file-validate is not installed (package desktop-file-utils)"
    fi
else
    echec "no share/applications/zorlane.desktop"
fi

ICONE=$PREFIXE/share/icons/hicolor/128x128/apps/zorlane.png
if [ -f "$ICONE" ]; then
    taille=$(identify -format '%m %wx%h' "$ICONE" 2>/dev/null)
    [ "$taille" = "PNG 128x128" ] && ok "icon is a 128x128 PNG" || echec "icon is '$taille', not a 128x128 PNG"
    cmp -s "$ICONE" "$SOURCES/data/icon.png" && ok "icon is data/icon.png" || echec "icon differs from data/icon.png"
else
    echec "no share/icons/hicolor/128x128/apps/zorlane.png"
fi

# Nothing in the launcher may depend on where it was first installed.
AILLEURS="$TMP/moved elsewhere"
mv "$PREFIXE" "$AILLEURS"
mkdir "$TMP/vide"
echo "--- the launcher of the moved installation, started from an empty folder"
bash "$SOURCES/tests/e2e/e2e.sh" "$AILLEURS/bin/zorlane" "$FERMER" "$SOURCES" "$TMP/vide" quitter ||
    echec "the installed launcher does not run the game"

if ((ECHECS != 0)); then
    echo "$ECHECS check(s) failed" >&2
    exit 1
fi
echo "installation checks passed"
