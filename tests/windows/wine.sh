# Sourced by the Windows tests' scripts: Wine in a prefix of the build's,
# quiet, made once and reused.
# shellcheck shell=bash
#
# ZORLANE_WINEPREFIX names the prefix (ctest sets it: build/windows/wine).
# ctest runs the tests three at a time, each given one of three slots
# (ressources_wine.json, in CTEST_RESOURCE_GROUP_0_WINE as "id:N,slots:1"):
# a slot's tests play in a prefix of its own, ZORLANE_WINEPREFIX-N, a copy of
# the one made first, so that the games, their installers and their Wine
# servers never meet. Without a slot (a test run by hand), the prefix itself.
# Wine's own debug channels stay quiet; Mono and Gecko, which a fresh prefix
# offers to download, are not wanted; and no menu entry of the host's desktop
# is made for what an installer puts in Wine's Start menu.

MODELE_WINE=${ZORLANE_WINEPREFIX:?the Wine prefix, as ctest sets it}
export WINEPREFIX=$MODELE_WINE
if [[ ${CTEST_RESOURCE_GROUP_0_WINE:-} == id:* ]]; then
    place=${CTEST_RESOURCE_GROUP_0_WINE#id:}
    WINEPREFIX=$MODELE_WINE-${place%%,*}
fi
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Makes the prefix if it is not there yet (wineboot -i, about twenty seconds),
# one test at a time; false, saying why, where Wine cannot run here.
preparer_wine() {
    if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
        echo "SKIPPED: Wine is not installed (Debian: wine)" >&2
        return 1
    fi
    mkdir -p "$(dirname "$MODELE_WINE")"
    (
        flock 9
        if [ ! -f "$MODELE_WINE/system.reg" ]; then
            rm -rf "$MODELE_WINE"
            echo "making the Wine prefix $MODELE_WINE"
            # Without a display of its own the first start shows nothing.
            WINEPREFIX=$MODELE_WINE timeout 300 env DISPLAY= wineboot -i >"$MODELE_WINE.log" 2>&1
            WINEPREFIX=$MODELE_WINE timeout 60 wineserver -w
            [ -f "$MODELE_WINE/system.reg" ] || exit 1
        fi
        [ "$WINEPREFIX" = "$MODELE_WINE" ] || [ -f "$WINEPREFIX/system.reg" ] && exit 0
        # A slot's copy, made whole before it takes its name.
        rm -rf "$WINEPREFIX" "$WINEPREFIX.copie"
        cp -a "$MODELE_WINE" "$WINEPREFIX.copie" && mv "$WINEPREFIX.copie" "$WINEPREFIX"
    ) 9>"$MODELE_WINE.verrou" || {
        echo "SKIPPED: Wine cannot make its prefix here:" >&2
        tail -n 5 "$MODELE_WINE.log" >&2
        return 1
    }
}

# Ends every Wine process of the prefix (the desktop's explorer started on
# this test's display among them) before the display goes.
finir_wine() {
    wineserver -k 2>/dev/null
    timeout 30 wineserver -w 2>/dev/null
    return 0
}
