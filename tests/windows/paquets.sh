#!/usr/bin/env bash
# The two Windows downloads as a player gets them, under Wine:
# - the zip: exactly the game, the data and the licences in one folder, no
#   DLL; unpacked into a folder with a space in its name and played from
#   another working directory;
# - the installer: run silently (/S), it puts the same files in Program Files
#   with an uninstaller, a Start menu shortcut that starts the game, and an
#   entry in the list of installed programs; the uninstaller, run silently,
#   leaves the prefix's files and registry as they were before.
#
# Usage: paquets.sh BUILD_DIR CLOSE_HELPER
# Run through avec_wine.sh, on a display of its own, after cpack has made the
# downloads in BUILD_DIR.

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
arguments "BUILD_DIR CLOSE_HELPER" "$@"
CONSTRUCTION=$(realpath "$1")
FERMER=$(realpath "$2")
ICI=$(dirname "$(realpath "$0")")
. "$ICI/wine.sh"
VERSION=${ZORLANE_VERSION:?the version of the project, as ctest sets it}
NOM=zorlane-$VERSION-win64
ZIP=$CONSTRUCTION/$NOM.zip
INSTALLATEUR=$CONSTRUCTION/$NOM.exe
for f in "$ZIP" "$INSTALLATEUR"; do
    [ -s "$f" ] || fatal "no $f: make the downloads first (cpack --preset windows)"
done

# What each download holds: the game, the licences and the data. The
# licences are SFML's and those of every library built into the game with it.
{
    printf '%s\n' zorlane.exe LICENSE.txt
    printf 'licences/LICENSE-%s.txt\n' SFML miniaudio dr_mp3 stb_image qoi cpp-unicodelib glad \
        Vulkan FreeType HarfBuzz SheenBidi Ogg Vorbis FLAC Apache-2.0
    (cd "$SOURCES" && find data -type f)
} | sort >"$TMP/attendu.txt"

# The same files as expected, or what differs.
memes_fichiers() {
    diff "$TMP/attendu.txt" "$1" >"$TMP/ecart.txt" && ok "$2 holds the game, its data and licences, nothing else" ||
        echec "$2 differs from what it should hold (< missing, > extra): $(head -n 10 "$TMP/ecart.txt")"
}

# Windows' own DLLs, ole32 among them for COM, which its audio service
# speaks: the C and C++ runtimes and the thread library are linked into the
# game.
DLLS_PERMISES='advapi32|gdi32|kernel32|msvcrt|ole32|opengl32|user32|winmm'
DLLS_PERMISES="(${DLLS_PERMISES})\\.dll"

# The game as it lies in the folder $1: one Windows program (no console
# window) that needs no DLL but Windows' own, none beside it, and the data
# byte for byte.
verifier_dossier() {
    local dlls
    x86_64-w64-mingw32-objdump -p "$1/zorlane.exe" >"$TMP/pe.txt" 2>&1
    grep -q "Subsystem.*(Windows GUI)" "$TMP/pe.txt" && ok "$2: zorlane.exe is a Windows GUI program" ||
        echec "$2: zorlane.exe is not a GUI program: $(grep Subsystem "$TMP/pe.txt")"
    awk '/DLL Name:/ { print tolower($3) }' "$TMP/pe.txt" | sort >"$TMP/dlls.txt"
    dlls=$(tr '\n' ' ' <"$TMP/dlls.txt")
    if grep -qvxE "$DLLS_PERMISES" "$TMP/dlls.txt"; then
        echec "$2: zorlane.exe needs DLLs that Windows does not bring: $dlls"
    else
        ok "$2: Windows loads no DLL with zorlane.exe but its own ($dlls)"
    fi
    # Nor does the game load one of its own later: none lies beside it.
    find "$1" -iname '*.dll' >"$TMP/dll_a_cote.txt"
    [ -s "$TMP/dll_a_cote.txt" ] && echec "$2: DLLs beside the game: $(tr '\n' ' ' <"$TMP/dll_a_cote.txt")" ||
        ok "$2: no DLL beside the game"
    diff -r "$SOURCES/data" "$1/data" >"$TMP/ecart.txt" && ok "$2: data is the repository's" ||
        echec "$2: data differs: $(head -n 5 "$TMP/ecart.txt")"
}

# Plays the game $1 from the empty folder
# $2: the start menu must show its pictures, so the data was found.
jouer() {
    mkdir -p "$2"
    echo "--- $3, started from an empty working directory"
    ZORLANE_EXE=$1 bash "$SOURCES/tests/e2e/quitter.sh" "$ICI/jeu.sh" "$FERMER" "$2" &&
        ok "$3 plays from another working directory" || echec "$3 does not play"
}

# ------------------------------------------------------------------ the zip

echo "--- the zip"
unzip -Z1 "$ZIP" >"$TMP/zip.txt" || fatal "unzip cannot read $ZIP"
grep -v "^$NOM/" "$TMP/zip.txt" >"$TMP/dehors.txt" && echec "entries outside $NOM/: $(head -n 3 "$TMP/dehors.txt")" ||
    ok "everything in the zip lies in its folder $NOM/"
sed -n "s|^$NOM/||p" "$TMP/zip.txt" | grep -v '/$' | sed '/^$/d' | sort >"$TMP/zip_fichiers.txt"
memes_fichiers "$TMP/zip_fichiers.txt" "the zip"

DEBALLE="$TMP/Mes jeux"
mkdir -p "$DEBALLE"
unzip -q "$ZIP" -d "$DEBALLE" || fatal "the zip does not unpack"
verifier_dossier "$DEBALLE/$NOM" "the unpacked zip"
jouer "$DEBALLE/$NOM/zorlane.exe" "$TMP/ailleurs" "the game unpacked into '$DEBALLE'"

# ------------------------------------------------------------ the installer

C=$WINEPREFIX/drive_c
INSTALLE=$C/Program\ Files/ZORLANE
MENU=$C/ProgramData/Microsoft/Windows/Start\ Menu/Programs/ZORLANE
CLE_LISTE='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZORLANE'

# Until every Wine process of the prefix has ended (the uninstaller works
# from a copy of itself in the temporary folder, so that it can remove
# itself); those left after half a minute are ended, and that is a failure.
attendre_wine() {
    timeout 30 wineserver -w && return 0
    echec "Wine processes still run half a minute on"
    wineserver -k
}

# The prefix's files (but its temporary folders) and registry, into $1.*.
etat_prefixe() {
    (cd "$C" && find . -path '*/[Tt]emp' -prune -o -print | sort) >"$1.fichiers"
    local cle
    for cle in HKLM HKCU; do
        wine reg export "$cle\\Software" "$1.$cle.reg" /y >/dev/null 2>&1
        # Without Wine's own keys, which its desktop rewrites as it runs.
        iconv -f UTF-16 -t UTF-8 "$1.$cle.reg" | tr -d '\r' |
            awk '/^\[/ { wine = index($0, "\\Software\\Wine") > 0 } !wine' >"$1.$cle.txt"
    done
}

# A run before this one that stopped half-way leaves its installation.
if [ -e "$INSTALLE" ]; then
    echo "  (an earlier run's installation is there: removed first)"
    wine "C:\\Program Files\\ZORLANE\\Uninstall.exe" /S
    attendre_wine
    rm -rf "$INSTALLE" "$MENU"
fi

echo "--- the installer, run silently"
etat_prefixe "$TMP/avant"
grep -q 'MUI_PAGE_LICENSE.*LICENSE' "$CONSTRUCTION/_CPack_Packages/win64/NSIS/project.nsi" &&
    ok "the installer shows the licence page" || echec "the installer has no licence page"
timeout 120 wine "$INSTALLATEUR" /S
code=$?
((code == 0)) && ok "the installer ends with exit code 0" || echec "the installer ended with exit code $code"
[ -d "$INSTALLE" ] || fatal "nothing installed in C:\\Program Files\\ZORLANE"
(cd "$INSTALLE" && find . -type f | sed 's|^\./||' | grep -vx Uninstall.exe | sort) >"$TMP/installe.txt"
memes_fichiers "$TMP/installe.txt" "C:\\Program Files\\ZORLANE"
[ -f "$INSTALLE/Uninstall.exe" ] && ok "an uninstaller beside the game" || echec "no Uninstall.exe"
verifier_dossier "$INSTALLE" "the installation"

for raccourci in ZORLANE.lnk Uninstall.lnk; do
    [ -f "$MENU/$raccourci" ] && ok "Start menu: ZORLANE\\$raccourci" || echec "no Start menu shortcut ZORLANE\\$raccourci"
done
wine reg query "$CLE_LISTE" >"$TMP/liste.txt" 2>&1
tr -d '\r' <"$TMP/liste.txt" >"$TMP/liste_lf.txt"
for valeur in "DisplayName REG_SZ ZORLANE" "DisplayVersion REG_SZ $VERSION" \
    "Publisher REG_SZ ZORLANE developers" 'DisplayIcon REG_SZ C:\Program Files\ZORLANE\zorlane.exe' \
    'UninstallString REG_SZ "C:\Program Files\ZORLANE\Uninstall.exe"'; do
    awk '{ $1 = $1; print }' "$TMP/liste_lf.txt" | grep -qxF "$valeur" &&
        ok "installed programs: $valeur" || echec "the installed programs' entry lacks '$valeur'"
done

# The shortcut names the installed game (its path, as Windows writes it).
strings -a "$MENU/ZORLANE.lnk" 2>/dev/null | grep -qxF 'C:\Program Files\ZORLANE\zorlane.exe' &&
    ok "the Start menu's shortcut starts C:\Program Files\ZORLANE\zorlane.exe" ||
    echec "the Start menu's shortcut names another program: $(strings -a "$MENU/ZORLANE.lnk" | grep -i exe)"
jouer "$INSTALLE/zorlane.exe" "$TMP/ailleurs2" "the installed game"

echo "--- the uninstaller, run silently"
timeout 60 wine "C:\\Program Files\\ZORLANE\\Uninstall.exe" /S
attendre_wine
etat_prefixe "$TMP/apres"
for quoi in "fichiers files" "HKLM.txt machine registry" "HKCU.txt user registry"; do
    read -r suffixe nom <<<"$quoi"
    diff "$TMP/avant.$suffixe" "$TMP/apres.$suffixe" >"$TMP/ecart.txt" &&
        ok "after the uninstaller, the prefix's $nom is as before the installer" ||
        echec "the uninstaller left changes in the $nom: $(grep '^[<>]' "$TMP/ecart.txt" | head -n 10)"
done

bilan "Windows download"
