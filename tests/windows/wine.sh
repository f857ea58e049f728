# Sourced by the Windows tests' scripts: Wine in the build's own prefix,
# quiet, made once and reused.
# shellcheck shell=bash
#
# ZORLANE_WINEPREFIX names the prefix (ctest sets it: build/windows/wine).
# Wine's own debug channels stay quiet; Mono and Gecko, which a fresh prefix
# offers to download, are not wanted; and no menu entry of the host's desktop
# is made for what an installer puts in Wine's Start menu.

export WINEPREFIX=${ZORLANE_WINEPREFIX:?the Wine prefix, as ctest sets it}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Makes the prefix if it is not there yet (wineboot -i, about twenty seconds),
# one test at a time; false, saying why, where Wine cannot run here.
preparer_wine() {
    if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
        echo "SKIPPED: Wine is not installed (Debian: wine)" >&2
        return 1
    fi
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        [ -f "$WINEPREFIX/system.reg" ] && exit 0
        rm -rf "$WINEPREFIX"
        echo "making the Wine prefix $WINEPREFIX"
        # Without a display of its own the first start shows nothing.
        timeout 300 env DISPLAY= wineboot -i >"$WINEPREFIX.log" 2>&1
        timeout 60 wineserver -w
        [ -f "$WINEPREFIX/system.reg" ]
    ) 9>"$WINEPREFIX.verrou" || {
        echo "SKIPPED: Wine cannot make its prefix here:" >&2
        tail -n 5 "$WINEPREFIX.log" >&2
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
