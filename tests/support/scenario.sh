# Sourced by the shell scenarios (tests/e2e, tests/reliability), after they
# set SOURCES (the repository root): the checks and their counter, the screen
# knowledge, time helpers, the screens composed from the game's own pictures,
# and input as a desktop delivers it (xdotool: the pointer over the window,
# then the key or the click).
# shellcheck shell=bash

. "$SOURCES/tests/support/verifications.sh"

# The screen knowledge the drivers share (window size, titles, button places,
# text boxes, steering keys), written at build time by ecran_connu; ctest
# says where (ZORLANE_ECRAN), by hand it is found in the usual build folder.
ZORLANE_ECRAN=${ZORLANE_ECRAN:-$SOURCES/build/tests/ecran_connu.env}
[ -r "$ZORLANE_ECRAN" ] || {
    echo "no screen knowledge at $ZORLANE_ECRAN: build the tests first" >&2
    exit 2
}
# shellcheck source=/dev/null
. "$ZORLANE_ECRAN"

# The box $1 (WIDTHxHEIGHT+X+Y) as ImageMagick's "rectangle x0,y0 x1,y1"
# (corners included).
rectangle() {
    local l h x y
    IFS='x+' read -r l h x y <<<"$1"
    echo "rectangle $x,$y $((x + l - 1)),$((y + h - 1))"
}
# "x y" of the point $2 "dx dy" from the place $1 "x y".
decaler() {
    local x y dx dy
    read -r x y <<<"$1"
    read -r dx dy <<<"$2"
    echo $((x + dx)) $((y + dy))
}

etape() { echo "--- $*"; }

# Ends the game started as $PID_JEU if it still runs, with what it started
# (the timeout that wraps it, which passes the signal on; a stderr keeper).
arreter_jeu() {
    if [ -n "${PID_JEU:-}" ] && kill -0 "$PID_JEU" 2>/dev/null; then
        pkill -P "$PID_JEU" 2>/dev/null
        kill "$PID_JEU" 2>/dev/null
        wait "$PID_JEU" 2>/dev/null
    fi
    PID_JEU=""
}

maintenant() { date +%s.%N; }
# Seconds elapsed since the time stamp $1.
depuis() { awk -v a="$1" -v b="$(maintenant)" 'BEGIN { printf "%.2f", b - a }'; }
# True when the number $1 compares with $3 as the awk operator $2 says.
vrai() { awk -v a="$1" -v b="$3" "BEGIN { exit !(a $2 b) }"; }
t() { timeout 15 "$@"; }

# The picture $1 with the frame-rate text's corner blacked out, into $2.
masquer() { convert "$1" -alpha off -fill black -draw "$(rectangle "$TEXTE_FPS")" "$2"; }

# The picture $1 with the statistics screen's figures blacked out, into $2.
masquer_statistiques() {
    convert "$1" -alpha off -fill black -draw "$(rectangle "$FIGURES_STATISTIQUES_HAUT")" \
        -draw "$(rectangle "$FIGURES_STATISTIQUES_BAS")" "$2"
}

# The screens the game should show, composed from its pictures (under the
# folder $1, data/graphics) over black, into the folder $2 as NAME.ppm (a
# format quick to write and read: the tests compare many screenshots): with the
# frame-rate corner masked, menu, pause, intro, champ (the playfield's
# backdrop) and gameover; with its figures masked, statistiques (the
# statistics screen draws no frame-rate text).
composer_ecrans() {
    local images=$1/graphics/window haut=${BOUTON_HAUT/ /+} bas=${BOUTON_BAS/ /+}
    convert -size "$ECRAN_TAILLE" xc:black "$images/background.png" -composite \
        "$images/commencer.png" -geometry "+$haut" -composite \
        "$images/quitter.png" -geometry "+$bas" -composite ppm:"$2/menu.ppm"
    convert -size "$ECRAN_TAILLE" xc:black "$images/menu.png" -composite \
        "$images/continuer.png" -geometry "+$haut" -composite \
        "$images/retourmenu.png" -geometry "+$bas" -composite ppm:"$2/pause.ppm"
    convert -size "$ECRAN_TAILLE" xc:black "$images/intro.png" -composite ppm:"$2/intro.ppm"
    convert -size "$ECRAN_TAILLE" xc:black "$1/graphics/map/background.png" -composite \
        ppm:"$2/champ.ppm"
    convert -size "$ECRAN_TAILLE" xc:black "$images/gameover.png" -composite ppm:"$2/gameover.ppm"
    local e
    for e in menu pause intro champ gameover; do masquer "$2/$e.ppm" "$2/$e.ppm"; done
    convert -size "$ECRAN_TAILLE" xc:black "$images/stats.png" -composite ppm:"$2/statistiques.ppm"
    masquer_statistiques "$2/statistiques.ppm" "$2/statistiques.ppm"
}

# The share of the window's pixels, in percent, that $1 (a pixel count) makes.
pourcentage() { awk -v n="$1" -v p="$ECRAN_PIXELS" 'BEGIN { if (n == n + 0) printf "%.2f", n * 100 / p; else print 100 }'; }

# Moves the pointer over window $1 at the point "x y" $2: key presses go to
# the window under the pointer when no window manager hands out the focus.
# While a game runs ($PID_JEU), input to a game that died is the failure to
# tell (the scenario's fatal).
pointer() {
    [ -z "${PID_JEU:-}" ] || kill -0 "$PID_JEU" 2>/dev/null || fatal "the game ended before this input"
    local x y
    read -r x y <<<"$2"
    t xdotool mousemove --window "$1" "$x" "$y"
    sleep 0.1
}
cliquer() {
    pointer "$1" "$2"
    t xdotool click 1
}
# The key $2 in window $1, the pointer out of the way.
touche() {
    pointer "$1" "$POINT_NEUTRE"
    t xdotool key "$2"
}
