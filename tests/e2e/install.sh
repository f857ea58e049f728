#!/usr/bin/env bash
# Installs the game into a temporary prefix, checks what lands there, moves
# the installation elsewhere and plays it through the installed launcher
# started from an unrelated folder, on an X display of its own.
#
# Usage: install.sh BUILD_DIR CLOSE_HELPER

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
arguments "BUILD_DIR CLOSE_HELPER" "$@"
CONSTRUCTION=$(realpath "$1")
FERMER=$(realpath "$2")

# A prefix with a space in it, to catch unquoted paths.
PREFIXE="$TMP/first prefix"
timeout 120 cmake --install "$CONSTRUCTION" --prefix "$PREFIXE" >"$TMP/install.log" 2>&1 ||
    { cat "$TMP/install.log" >&2; fatal "cmake --install"; }
ok "cmake --install into a fresh prefix"

for f in bin/zorlane libexec/zorlane/zorlane; do
    [ -x "$PREFIXE/$f" ] && ok "$f is executable" || echec "$f is missing or not executable"
done
if diff -r "$SOURCES/data" "$PREFIXE/share/zorlane/data" >"$TMP/diff.log"; then
    ok "share/zorlane/data holds the whole data folder"
else
    echec "share/zorlane/data differs from data: $(head -n 5 "$TMP/diff.log")"
fi

ID=${ZORLANE_ID:?the application id, as ctest sets it}
ENTREE=$PREFIXE/share/applications/$ID.desktop
# The menu entry names the launcher by its absolute path, quoted as a desktop
# entry's command line asks for a path with a space in it.
EXEC="Exec=\"$PREFIXE/bin/zorlane\""
if [ -f "$ENTREE" ]; then
    for ligne in "Type=Application" "Name=ZORLANE" "$EXEC" "TryExec=$PREFIXE/bin/zorlane" \
        "Icon=$ID" "Categories=Game;ArcadeGame;" "StartupWMClass=zorlane"; do
        grep -qxF "$ligne" "$ENTREE" && ok "desktop entry: $ligne" || echec "desktop entry lacks '$ligne'"
    done
    grep -q '^Comment' "$ENTREE" && ok "desktop entry has a comment" || echec "desktop entry has no Comment"
    desktop-file-validate "$ENTREE" >"$TMP/validate.log" 2>&1 && [ ! -s "$TMP/validate.log" ] &&
        ok "desktop-file-validate finds nothing to report" ||
        echec "desktop-file-validate: $(cat "$TMP/validate.log")"
    # Started as a desktop starts it, with the prefix's bin not on the PATH and
    # without a display, the game must say it has none: then the entry did
    # reach the game.
    env -u DISPLAY PATH=/usr/bin:/bin gio launch "$ENTREE" >"$TMP/gio.log" 2>&1 ||
        echec "gio launch refuses the desktop entry: $(cat "$TMP/gio.log")"
    for _ in $(seq 100); do
        grep -q "^zorlane: no X display" "$TMP/gio.log" && break
        sleep 0.1
    done
    grep -q "^zorlane: no X display" "$TMP/gio.log" && ok "gio launch starts the game from the desktop entry" ||
        echec "gio launch did not start the game: $(cat "$TMP/gio.log")"
else
    echec "no share/applications/$ID.desktop"
fi

# Each size of the icon is the generator's picture of that size; the game's
# own window icon is the 128-pixel one.
for taille in 16 24 32 48 64 128 256; do
    ICONE=$PREFIXE/share/icons/hicolor/${taille}x$taille/apps/$ID.png
    lu=$(identify -format '%m %wx%h' "$ICONE" 2>/dev/null)
    [ "$lu" = "PNG ${taille}x$taille" ] && cmp -s "$ICONE" "$SOURCES/dist/icons/${taille}x$taille.png" &&
        ok "icon ${taille}x$taille" || echec "icon ${taille}x$taille is '$lu' or not dist/icons/${taille}x$taille.png"
done
cmp -s "$PREFIXE/share/icons/hicolor/128x128/apps/$ID.png" "$SOURCES/data/icon.png" &&
    ok "the 128-pixel icon is the window's icon" || echec "the 128-pixel icon differs from data/icon.png"

for f in "share/metainfo/$ID.metainfo.xml" share/man/man6/zorlane.6.gz; do
    [ -s "$PREFIXE/$f" ] && ok "$f" || echec "no $f"
done
# The package's files stay out of a by-prefix installation.
[ ! -e "$PREFIXE/games" ] && [ ! -e "$PREFIXE/share/doc" ] && ok "nothing of the Debian layout" ||
    echec "the Debian layout leaked into a by-prefix installation: $(ls "$PREFIXE")"

# Nothing in the launcher may depend on where it was first installed.
AILLEURS="$TMP/moved elsewhere"
mv "$PREFIXE" "$AILLEURS"
mkdir "$TMP/vide"
echo "--- the launcher of the moved installation, started from an empty folder, on a display of its own"
env -u DISPLAY bash "$SOURCES/tests/e2e/quitter.sh" "$AILLEURS/bin/zorlane" "$FERMER" "$TMP/vide" ||
    echec "the installed launcher does not run the game"

bilan installation
