#!/usr/bin/env bash
# End-to-end test: starts the real game on an X display and plays it with real
# key presses and mouse clicks (xdotool), checking each screen on screenshots
# against the game's own pictures, the window's title and decorations, the
# music (recorded through OpenAL Soft's wave output, or as it reaches a sound
# server) and the exit code.
#
# Usage: e2e.sh GAME CLOSE_HELPER SOURCE_DIR [RUN_DIR [SCENARIO...]]
#   GAME          the game executable, or a launcher that starts it
#   CLOSE_HELPER  fermer_fenetre, which sends a window a close request
#   SOURCE_DIR    the repository root, holding data/ with the pictures to compare
#   RUN_DIR       working directory of the game (default: SOURCE_DIR)
#   SCENARIO      parcours, fermeture, quitter, partie_score, ramasser, fin_de_partie
#                 (default: all of them)
# Uses $DISPLAY, or starts its own Xvfb when it is unset. With E2E_SON=pulse
# the game plays to the PulseAudio server of $PULSE_SERVER and the recording
# is taken from its sink "test"'s monitor (tests/e2e/bureau.sh sets them up).

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 GAME CLOSE_HELPER SOURCE_DIR [RUN_DIR [SCENARIO...]]" >&2
    exit 2
fi
JEU=$(realpath "$1")
FERMER=$(realpath "$2")
SOURCES=$(realpath "$3")
DOSSIER_JEU=$(realpath "${4:-$SOURCES}")
shift $(($# < 4 ? $# : 4))
SCENARIOS=("$@")
[ ${#SCENARIOS[@]} -eq 0 ] && SCENARIOS=(parcours fermeture quitter partie_score ramasser fin_de_partie)
# The text reader and the thawing helper are built beside the close helper.
LECTEUR=$(dirname "$FERMER")/lecteur_texte
DEGELER=$(dirname "$FERMER")/degeler
for f in "$JEU" "$FERMER" "$LECTEUR" "$DEGELER"; do
    [ -x "$f" ] || { echo "not an executable: $f" >&2; exit 2; }
done
[ -d "$DOSSIER_JEU" ] || { echo "no such folder: $DOSSIER_JEU" >&2; exit 2; }

IMAGES=$SOURCES/data/graphics/window
CHAMP=$SOURCES/data/graphics/map/background.png

TMP=$(mktemp -d)
PID_JEU=""
PID_XVFB=""

nettoyer() {
    [ -n "${PID_PARTIE:-}" ] && kill -CONT "$PID_PARTIE" 2>/dev/null
    arreter_jeu
    fin_enregistrement
    if [ -n "$PID_XVFB" ]; then
        kill "$PID_XVFB" 2>/dev/null
        wait "$PID_XVFB" 2>/dev/null
    fi
    rm -rf "$TMP"
}
trap nettoyer EXIT

. "$SOURCES/tests/support/scenario.sh"
# A failure that leaves nothing sensible to check afterwards.
fatal() {
    echo "FAILED: $*" >&2
    if [ -s "$TMP/jeu.log" ]; then
        echo "game output:" >&2
        sed 's/^/  /' "$TMP/jeu.log" >&2
    fi
    exit 1
}

for outil in xdotool xprop import convert compare identify sox soxi python3; do
    command -v "$outil" >/dev/null || fatal "$outil is not installed"
done
for image in background.png menu.png intro.png commencer.png quitter.png continuer.png \
    retourmenu.png; do
    [ -f "$IMAGES/$image" ] || fatal "missing picture data/graphics/window/$image"
done
[ -f "$CHAMP" ] || fatal "missing picture data/graphics/map/background.png"

if [ -z "${DISPLAY:-}" ]; then
    command -v Xvfb >/dev/null || fatal "no DISPLAY and no Xvfb"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$TMP/affichage" 2>"$TMP/xvfb.log" &
    PID_XVFB=$!
    for _ in $(seq 50); do
        [ -s "$TMP/affichage" ] && break
        sleep 0.1
    done
    [ -s "$TMP/affichage" ] || fatal "Xvfb did not start: $(cat "$TMP/xvfb.log")"
    DISPLAY=":$(cat "$TMP/affichage")"
    export DISPLAY
    echo "started Xvfb on $DISPLAY"
fi

# ---------------------------------------------------------------- screens

# The screens the game should show, composed from its own pictures over black.
composer_ecrans "$SOURCES/data" "$TMP"

# Prints "x y" of the pixel of picture $1 nearest its centre whose alpha is
# $2 (255: opaque, 0: fully transparent); nothing when there is none.
pixel_alpha() {
    local l h
    read -r l h < <(identify -format '%w %h\n' "$1" | head -n 1)
    convert "$1" -alpha extract -depth 8 txt:- | awk -v cible="$2" -v cx=$((l / 2)) -v cy=$((h / 2)) '
        /^[0-9]/ {
            split($1, p, /[,:]/)
            v = $2; gsub(/[()]/, "", v); split(v, c, ",")
            if (c[1] + 0 != cible) next
            d = (p[1] - cx) ^ 2 + (p[2] - cy) ^ 2
            if (!trouve || d < meilleur) { trouve = 1; meilleur = d; x = p[1]; y = p[2] }
        }
        END { if (trouve) print x, y }'
}
# Window point "x y" of the pixel with alpha $2 of button $1 standing at "$3".
point_bouton() {
    local p
    p=$(pixel_alpha "$IMAGES/$1.png" "$2")
    [ -n "$p" ] || return 1
    decaler "$3" "$p"
}
# The checks tell the screens apart by the share of differing pixels: the
# menus must differ from each other by far more than 1%, and the playfield,
# which the snake, the pickups and the score cover in part, by far more than 10%.
distincts() {
    local n
    n=$(compare -metric AE -fuzz 5% "$TMP/$1.ppm" "$TMP/$2.ppm" null: 2>&1)
    vrai "$(pourcentage "$n")" '>' "$3" ||
        fatal "the $1 and $2 screens differ in only $n pixels: too alike to tell apart"
}
distincts menu pause 5
distincts champ menu 30
distincts champ pause 30

COMMENCER=$(point_bouton commencer 255 "$BOUTON_HAUT") || fatal "commencer.png has no opaque pixel"
QUITTER=$(point_bouton quitter 255 "$BOUTON_BAS") || fatal "quitter.png has no opaque pixel"
CONTINUER=$(point_bouton continuer 255 "$BOUTON_HAUT") || fatal "continuer.png has no opaque pixel"
RETOUR=$(point_bouton retourmenu 255 "$BOUTON_BAS") || fatal "retourmenu.png has no opaque pixel"
COMMENCER_TRANSPARENT=$(point_bouton commencer 0 "$BOUTON_HAUT") || COMMENCER_TRANSPARENT=""

N_CAPTURE=0
CAPTURE=""
ECART=100
# Screenshot of window $1 into $CAPTURE, then $ECART: the percentage of its
# pixels that differ from the screen $2 (menu, pause or intro).
comparer() {
    N_CAPTURE=$((N_CAPTURE + 1))
    CAPTURE=$TMP/capture_$N_CAPTURE.ppm
    ECART=100
    t import -window "$1" "$CAPTURE" 2>/dev/null || return 1
    masquer "$CAPTURE" "$CAPTURE"
    local n
    n=$(compare -metric AE -fuzz 5% "$CAPTURE" "$TMP/$2.ppm" null: 2>&1)
    ECART=$(pourcentage "$n")
}

# Waits up to $3 seconds for window $1 to show screen $2 (under 1% of the
# pixels differing).
attendre_ecran() {
    local debut
    debut=$(maintenant)
    while vrai "$(depuis "$debut")" '<' "$3"; do
        comparer "$1" "$2" && vrai "$ECART" '<' 1 && return 0
        sleep 0.1
    done
    echo "  (last screenshot: $ECART% of the pixels differ from the $2 screen)" >&2
    return 1
}

# Waits up to $2 seconds for window $1 to show the playfield: its backdrop
# with under 10% of the pixels covered by the snake, the pickups and the score.
attendre_jeu() {
    local debut
    debut=$(maintenant)
    while vrai "$(depuis "$debut")" '<' "$2"; do
        comparer "$1" champ && vrai "$ECART" '<' 10 && return 0
        sleep 0.1
    done
    echo "  (last screenshot: $ECART% of the pixels differ from the playfield's backdrop)" >&2
    return 1
}

# ----------------------------------------------------------------- windows

# The fields of _MOTIF_WM_HINTS: flags, functions, decorations, ...
motif() {
    t xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null |
        awk -F'= ' '/=/ { n = split($2, v, ", "); print v[2], v[3]; exit }'
}

FENETRE=""
# Waits up to $3 seconds for a mapped window titled exactly $1 whose
# decorations are zero ($2 = sans) or not (avec), and sets $FENETRE to its id.
attendre_fenetre() {
    local debut id f d
    debut=$(maintenant)
    while vrai "$(depuis "$debut")" '<' "$3"; do
        for id in $(t xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            [ "$(t xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] || continue
            read -r f d < <(motif "$id")
            [ -n "$d" ] || continue
            if { [ "$2" = sans ] && ((d == 0)); } || { [ "$2" = avec ] && ((d != 0)); }; then
                FENETRE=$id
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

verifier_taille() {
    local g
    g=$(t xdotool getwindowgeometry "$1" | awk '/Geometry/ { print $2 }')
    [ "$g" = "$ECRAN_TAILLE" ] && ok "the $2 window is $ECRAN_TAILLE" ||
        echec "the $2 window is '$g', not $ECRAN_TAILLE"
}


# ------------------------------------------------------------------- game

# Starts the game with its sound recorded into $TMP/sortie.wav: through OpenAL
# Soft's wave output, or from the sound server's monitor from now on.
PID_ENREGISTREMENT=""
lancer_enregistre() {
    T_ENREGISTREMENT=""
    if [ "${E2E_SON:-}" = pulse ]; then
        rm -f "$TMP/sortie.wav"
        parecord --device=test.monitor --file-format=wav --format=s16le --channels=2 \
            --rate=44100 "$TMP/sortie.wav" &
        PID_ENREGISTREMENT=$!
        # The recording's time 0, from what it holds once it flows: 44100
        # frames of 4 bytes a second after a 44-byte header.
        local octets=0
        for _ in $(seq 100); do
            octets=$(stat -c %s "$TMP/sortie.wav" 2>/dev/null || echo 0)
            ((octets > 44)) && break
            sleep 0.05
        done
        ((octets > 44)) || fatal "the recording from the sound server does not start"
        T_ENREGISTREMENT=$(awk -v t="$(maintenant)" -v o="$octets" 'BEGIN { printf "%.3f", t - (o - 44) / 176400 }')
        lancer env ALSOFT_DRIVERS=pulse
        return
    fi
    printf 'drivers=wave\ndither=false\n[wave]\nfile=%s\n' "$TMP/sortie.wav" >"$TMP/alsoft.conf"
    lancer env ALSOFT_DRIVERS=wave ALSOFT_CONF="$TMP/alsoft.conf"
}
# The recording from the sound server ends with the game; parecord completes
# its file when asked to stop.
fin_enregistrement() {
    [ -n "$PID_ENREGISTREMENT" ] || return 0
    kill -INT "$PID_ENREGISTREMENT" 2>/dev/null
    wait "$PID_ENREGISTREMENT" 2>/dev/null
    PID_ENREGISTREMENT=""
}

lancer() {
    : >"$TMP/jeu.log"
    # The game is ended if it runs for long; a scenario that waits and
    # tries again on a loaded machine can take two minutes.
    (cd "$DOSSIER_JEU" && exec timeout 240 "$@" "$JEU") >>"$TMP/jeu.log" 2>&1 &
    PID_JEU=$!
}

# Waits for the game to end after $1 and checks its exit code; the game must
# have run at least $2 seconds since the time stamp $3.
attendre_fin() {
    local debut code
    debut=$(maintenant)
    for _ in $(seq 150); do
        kill -0 "$PID_JEU" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$PID_JEU" 2>/dev/null && fatal "the game is still running 15 s after $1"
    wait "$PID_JEU"
    code=$?
    PID_JEU=""
    ((code == 0)) || fatal "the game ended with exit code $code after $1"
    ok "the game ended with exit code 0, $(depuis "$debut") s after $1"
    if [ -n "${2:-}" ]; then
        vrai "$(depuis "$3")" '>=' "$2" && ok "the outro ran out by itself" ||
            echec "the game ended $(depuis "$3") s after the outro appeared: no time for its fade"
    fi
}

# The borderless intro window with the game's title; sets $INTRO and $T_INTRO.
attendre_intro() {
    attendre_fenetre "$TITRE_JEU" sans 15 || fatal "no borderless intro window titled '$TITRE_JEU'"
    INTRO=$FENETRE
    T_INTRO=$(maintenant)
    ok "borderless intro window titled '$TITRE_JEU'"
}

# The play window, with title bar and close button, the game's title; sets $JEU_F.
attendre_fenetre_jeu() {
    attendre_fenetre "$TITRE_JEU" avec "$1" ||
        fatal "no play window titled '$TITRE_JEU' with a title bar"
    JEU_F=$FENETRE
    local f d
    read -r f d < <(motif "$JEU_F")
    ok "play window titled '$TITRE_JEU', with decorations $d"
    (((f & 0x20) != 0)) && ok "the play window has a close button" ||
        echec "the play window offers no close button (window manager functions $f)"
    verifier_taille "$JEU_F" play
}

# The intro of a game just started, cut short by Escape, then the start menu.
passer_intro() {
    attendre_intro
    sleep 0.3
    touche "$INTRO" Escape
    attendre_fenetre_jeu 5
    verifier_ecran "$JEU_F" menu "after the intro"
}

# The borderless outro window titled ZORLANE; sets $OUTRO and $T_OUTRO.
attendre_outro() {
    attendre_fenetre "$TITRE_OUTRO" sans 10 || fatal "no borderless outro window titled '$TITRE_OUTRO'"
    OUTRO=$FENETRE
    T_OUTRO=$(maintenant)
    ok "borderless outro window titled '$TITRE_OUTRO'"
    verifier_taille "$OUTRO" outro
}

# Window $1 shows screen $2 after what $3 says.
verifier_ecran() {
    attendre_ecran "$1" "$2" 5 || fatal "$3: the $2 screen does not show"
    ok "$3: $2 screen, as composed from its pictures"
}
verifier_jeu() {
    attendre_jeu "$1" 5 || fatal "$2: the playfield does not show"
    ok "$2: playfield ($ECART% of its backdrop covered)"
}

# The stretches of sound in the recording, one "start end" line (seconds)
# each; gaps shorter than PONT 50-ms bins (0.3 s) are bridged. A sound
# server's stream runs short now and then on a loaded machine, leaving gaps
# of silence of up to a second in its recording: bridged too.
PONT=6
[ "${E2E_SON:-}" = pulse ] && PONT=20
plages_sonores() {
    sox "$TMP/sortie.wav" -t dat -c 1 - 2>/dev/null | awk -v pont="$PONT" '
        !/^;/ { v = $2 < 0 ? -$2 : $2; b = int($1 / 0.05); if (v > m[b]) m[b] = v; if (b > n) n = b }
        END {
            debut = -1
            for (i = 0; i <= n + 7; i++) {
                if (i <= n && m[i] > 0.001) { if (debut < 0) debut = i; fin = i; continue }
                if (debut >= 0 && i - fin > pont) { printf "%.2f %.2f\n", debut * 0.05, (fin + 1) * 0.05; debut = -1 }
            }
        }'
}
# Seconds between the time stamps $1 and $2.
duree() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
# True when $1 and $2 differ by at most $3.
proches() { awk -v a="$1" -v b="$2" -v m="$3" 'BEGIN { d = a - b; exit !(d <= m && -d <= m) }'; }

# ------------------------------------------------------------- scenarios

# Through every menu with the mouse and Escape, recording the sound; then the
# music heard is checked against the moments play started, paused, resumed
# and went back to the menu.
parcours() {
    parcourir_menus
    verifier_musique
}

# Sets T_JEU, T_PAUSE, T_REPRISE and T_RETOUR for the music check.
parcourir_menus() {
    etape "intro cut short by a click, start menu, play, pause menu, back to the menu, quit"
    lancer_enregistre

    attendre_intro
    verifier_taille "$INTRO" intro
    sleep 0.3
    cliquer "$INTRO" "20 20"
    attendre_fenetre_jeu 5
    vrai "$(depuis "$T_INTRO")" '<' 3.5 && ok "a click cut the intro short" ||
        echec "the intro went on after a click"
    verifier_ecran "$JEU_F" menu "after the intro"

    if [ -n "$COMMENCER_TRANSPARENT" ]; then
        cliquer "$JEU_F" "$COMMENCER_TRANSPARENT"
        sleep 0.5
        verifier_ecran "$JEU_F" menu "click on a transparent pixel ($COMMENCER_TRANSPARENT) of the start button"
    fi
    pointer "$JEU_F" "$COMMENCER"
    t xdotool mousedown 1
    sleep 0.5
    verifier_ecran "$JEU_F" menu "mouse button held down over the start button"
    T_JEU=$(maintenant)
    t xdotool mouseup 1
    # Keypad plus slows the snake down: at its slowest it stays on the field
    # through what follows.
    for _ in 1 2 3 4 5 6 7 8; do touche "$JEU_F" KP_Add; done
    verifier_jeu "$JEU_F" "mouse button released over the start button"
    sleep 2

    touche "$JEU_F" Escape
    T_PAUSE=$(maintenant)
    verifier_ecran "$JEU_F" pause "Escape during play"
    sleep 2
    touche "$JEU_F" Escape
    T_REPRISE=$(maintenant)
    verifier_jeu "$JEU_F" "Escape in the pause menu"
    touche "$JEU_F" Escape
    verifier_ecran "$JEU_F" pause "Escape during play"
    cliquer "$JEU_F" "$CONTINUER"
    verifier_jeu "$JEU_F" "click on the resume button"
    touche "$JEU_F" Escape
    verifier_ecran "$JEU_F" pause "Escape during play"
    T_RETOUR=$(maintenant)
    cliquer "$JEU_F" "$RETOUR"
    verifier_ecran "$JEU_F" menu "click on the back-to-menu button"

    touche "$JEU_F" Escape
    attendre_outro
    attendre_ecran "$OUTRO" intro 4 && ok "the outro shows the intro picture" ||
        echec "the outro does not show the intro picture"
    attendre_fin "Escape in the start menu" 3.5 "$T_OUTRO"
}

verifier_musique() {
    etape "music, from the recording of the game's sound output"
    fin_enregistrement
    [ -s "$TMP/sortie.wav" ] || fatal "no recording: is OpenAL Soft's wave output available?"
    # The recording starts when the game opens its sound device, just after
    # the intro window appears: times are compared with that and with the
    # first sound heard.
    local plages s1 e1 s2 fin jeu pause reprise retour
    mapfile -t plages < <(plages_sonores)
    echo "sound heard (seconds in the recording): ${plages[*]:-none}"
    ((${#plages[@]} >= 2)) || fatal "expected the music to play twice, paused in between"
    read -r s1 e1 <<<"${plages[0]}"
    read -r s2 _ <<<"${plages[1]}"
    read -r _ fin <<<"${plages[${#plages[@]} - 1]}"
    # A sound server's recording starts before the game; OpenAL Soft's wave
    # output when the game opens its device, just after the intro window.
    jeu=$(duree "${T_ENREGISTREMENT:-$T_INTRO}" "$T_JEU")
    pause=$(duree "$T_JEU" "$T_PAUSE")
    reprise=$(duree "$T_JEU" "$T_REPRISE")
    retour=$(duree "$T_JEU" "$T_RETOUR")
    echo "seconds into the recording: play $jeu; after play started:" \
        "pause $pause, resume $reprise, back to the menu $retour"
    vrai "$s1" '>=' "$(awk -v j="$jeu" 'BEGIN { print j - 0.5 }')" &&
        ok "silent through the intro and the start menu" ||
        echec "sound at $s1 s in the recording, before the start button ($jeu s)"
    proches "$(duree "$s1" "$e1")" "$pause" 0.6 && ok "the music stops with the pause menu" ||
        echec "the music played $(duree "$s1" "$e1") s; the pause menu came $pause s after the start"
    proches "$(duree "$s1" "$s2")" "$reprise" 0.6 && ok "the music comes back when play resumes" ||
        echec "the music came back $(duree "$s1" "$s2") s after it started; play resumed after $reprise s"
    vrai "$(duree "$s1" "$fin")" '<=' "$(awk -v r="$retour" 'BEGIN { print r + 0.6 }')" &&
        ok "silent after going back to the start menu" ||
        echec "sound until $(duree "$s1" "$fin") s after the start; back to the menu after $retour s"
}

# Lets the intro run out, then closes the window the way a window manager does.
fermeture() {
    etape "intro left to run out, close request during play"
    lancer
    attendre_intro
    attendre_ecran "$INTRO" intro 6 && ok "the intro shows its picture" ||
        echec "the intro does not show its picture"
    attendre_fenetre_jeu 8
    vrai "$(depuis "$T_INTRO")" '>=' 3.5 && ok "the intro ran out by itself" ||
        echec "the intro ended after $(depuis "$T_INTRO") s without any input"
    verifier_ecran "$JEU_F" menu "after the intro"
    cliquer "$JEU_F" "$COMMENCER"
    # Slowed down: at its starting speed the snake leaves the field within
    # five seconds, which the look at the playfield can take on a loaded
    # machine, and the close request would find the game over.
    pointer "$JEU_F" "$POINT_NEUTRE"
    t xdotool key KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add
    verifier_jeu "$JEU_F" "click on the start button"
    sleep 0.5
    t "$FERMER" "$JEU_F" || fatal "could not send the close request"
    attendre_outro
    sleep 0.5
    touche "$OUTRO" Escape
    attendre_fin "a close request during play (outro cut short by Escape)"
}

# Escape through the intro, then the quit button.
quitter() {
    etape "intro cut short by Escape, quit button"
    lancer
    attendre_intro
    sleep 0.3
    touche "$INTRO" Escape
    attendre_fenetre_jeu 5
    vrai "$(depuis "$T_INTRO")" '<' 3.5 && ok "Escape cut the intro short" ||
        echec "the intro went on after Escape"
    verifier_ecran "$JEU_F" menu "after the intro"
    cliquer "$JEU_F" "$QUITTER"
    attendre_outro
    attendre_fin "a click on the quit button"
}

# ------------------------------------------------ score and statistics
# The score text and the statistics figures are read off the screenshots by
# support/lecteur_texte, which draws each candidate text as the game draws it
# (its font, size, colour and place) and names the one the screen shows: the
# game's own figures, which a reading can neither drop nor invent.

# Screenshots whose reading failed are kept in the build's tests folder, and
# the failure names them.
GARDE=${ZORLANE_GARDE:-$(dirname "$ZORLANE_ECRAN")/echecs}
# Keeps screenshot $1 as $2 (a name) in $GARDE; prints the kept file's path.
garder() {
    local nom
    nom=$GARDE/$(date +%Y%m%d-%H%M%S)-$$-$2.png
    mkdir -p "$GARDE" && convert "$1" "$nom" && realpath "$nom"
}

# The texts each figure may show, as the game writes them: whole points,
# the multiplier in steps of a quarter, whole seconds, cells.
mapfile -t POINTS < <(seq 0 5000 | sed 's/$/ points/')
mapfile -t MULTIPLICATEURS < <(awk 'BEGIN { for (k = 0; k <= 60; k++) printf "%g X\n", 1 + k / 4 }')
mapfile -t SECONDES < <(seq 0 900 | sed 's/$/ secs/')
mapfile -t CELLULES < <(seq 1 400)
# The score text's two lines, each read alone ("\n" is a line break for the reader).
mapfile -t LIGNES_SCORE < <(seq 0 5000 | sed 's/^/SCORE : /')
mapfile -t LIGNES_COMBO < <(awk 'BEGIN { for (k = 0; k <= 60; k++) printf "\\n\\nCOMBO : %g\n", 1 + k / 4 }')

# The text reader on screenshot $1, its box $2, then its other arguments;
# prints the candidate the screen shows, nothing when it shows none of them.
lire() {
    local capture=$1
    shift
    convert "$capture" -depth 8 "$TMP/lecture.png" || return 1
    (cd "$SOURCES" && t "$LECTEUR" "$TMP/lecture.png" "$@") 2>>"$TMP/lecteur.log"
}
# The statistics figure of rank $3 (0 score, 1 multiplier, 2 duration, 5
# length) in the box $2 of screenshot $1, among the candidates that follow.
lire_statistique() {
    local capture=$1 boite=$2 rang=$3
    shift 3
    lire "$capture" "$boite" statistiques "$rang" "$IMAGES/stats.png" "$@"
}
# The score text of play in screenshot $1: sets SCORE_LU and COMBO_LU to its
# figures, each empty when it shows none of them.
lire_score() {
    SCORE_LU=$(lire "$1" "$TEXTE_SCORE" score "${LIGNES_SCORE[@]}")
    SCORE_LU=${SCORE_LU#SCORE : }
    COMBO_LU=$(lire "$1" "$TEXTE_SCORE" score "${LIGNES_COMBO[@]}")
    COMBO_LU=${COMBO_LU##*COMBO : }
}

HUD_LU=""
# Waits up to $2 seconds for window $1 to show the score text of a game just
# started, SCORE : 0 and COMBO : 1; what it read last is left in $HUD_LU.
lire_hud() {
    local debut
    debut=$(maintenant)
    HUD_LU=""
    while vrai "$(depuis "$debut")" '<' "$2"; do
        N_CAPTURE=$((N_CAPTURE + 1))
        CAPTURE=$TMP/capture_$N_CAPTURE.ppm
        if t import -window "$1" "$CAPTURE" 2>/dev/null; then
            # The two texts looked for alone first, which is quick; every
            # score and multiplier only to say what the screen shows instead.
            [ -n "$(lire "$CAPTURE" "$TEXTE_SCORE" score "SCORE : 0")" ] &&
                [ -n "$(lire "$CAPTURE" "$TEXTE_SCORE" score '\n\nCOMBO : 1')" ] && return 0
            lire_score "$CAPTURE"
            HUD_LU="SCORE : ${SCORE_LU:-?}, COMBO : ${COMBO_LU:-?}"
        fi
        sleep 0.2
    done
    return 1
}

# Starts a game from the start menu of window $1 and checks its score text;
# $2 says which game. The snake is slowed down at once: at its starting
# speed it leaves the field in under five seconds, which a loaded machine
# can spend on the checks, and the game would end before the scenario's next
# step. A pickup taken in the first moments changes the text: then the game
# is left through the pause menu, which puts the pickups elsewhere, and
# started again, up to three times.
commencer_partie() {
    local essai
    for essai in 1 2 3; do
        T_AVANT_PARTIE=$(maintenant)
        cliquer "$1" "$COMMENCER"
        T_PARTIE=$(maintenant)
        pointer "$1" "$POINT_NEUTRE"
        t xdotool key KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add
        verifier_jeu "$1" "$2: click on the start button"
        if lire_hud "$1" 3; then
            ok "$2: the score text reads SCORE : 0 and COMBO : 1"
            return 0
        fi
        ((essai < 3)) || break
        echo "  (the score text reads '$HUD_LU': back to the menu and started again)"
        touche "$1" Escape
        verifier_ecran "$1" pause "Escape during play"
        cliquer "$1" "$RETOUR"
        verifier_ecran "$1" menu "click on the back-to-menu button"
    done
    echec "$2: the score text reads '$HUD_LU', not SCORE : 0, COMBO : 1" \
        "(screenshot kept: $(garder "$CAPTURE" score))"
}


# Waits up to $2 seconds for window $1 to show the statistics backdrop (under
# 1% of the pixels differing outside the figures); leaves it in $CAPTURE.
# The screen opened between $T_PAS_ENCORE (when the last screenshot that did
# not show it was asked for) and $T_VU (when the one that did was taken): on
# a loaded machine a screenshot and its comparison take a while.
attendre_statistiques() {
    local debut n avant
    debut=$(maintenant)
    T_PAS_ENCORE=$debut
    while vrai "$(depuis "$debut")" '<' "$2"; do
        N_CAPTURE=$((N_CAPTURE + 1))
        CAPTURE=$TMP/capture_$N_CAPTURE.ppm
        avant=$(maintenant)
        if t import -window "$1" "$CAPTURE" 2>/dev/null; then
            T_VU=$(maintenant)
            masquer_statistiques "$CAPTURE" "$TMP/masquee.ppm"
            n=$(compare -metric AE -fuzz 5% "$TMP/masquee.ppm" "$TMP/statistiques.ppm" null: 2>&1)
            ECART=$(pourcentage "$n")
            vrai "$ECART" '<' 1 && return 0
        fi
        T_PAS_ENCORE=$avant
        sleep 0.2
    done
    echo "  (last screenshot: $ECART% of the pixels differ from the statistics backdrop)" >&2
    return 1
}

# In a game just started in window $1, runs the snake into itself: slowed to
# its slowest, grown by three cells with F1 (ten in all), then up, right and
# down, which brings the head back onto its fifth cell. Each turn falls in a
# step of its own: the game is frozen between steps, as keys timed against
# its steps by the clock alone came too late on a loaded machine and two
# turns fell in one step.
perdre_partie() {
    pointer "$1" "$POINT_NEUTRE"
    t xdotool key KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add F1 F1 F1
    trouver_partie
    geler
    # Its next step overdue, the game steps as soon as it is thawed.
    sleep 0.5
    un_pas "$TOUCHE_HAUT"
    un_pas "$TOUCHE_DROITE"
    un_pas "$TOUCHE_BAS"
    degeler
}

# What a failure says of a statistics figure that none of its texts matches
# on the screenshot $CAPTURE, which it keeps.
illisible() { echo "none of the texts it may show (screenshot kept: $(garder "$CAPTURE" statistiques))"; }

# A game lost by running into itself, its statistics, then the next game.
partie_score() {
    etape "score text, a game lost by self-collision, statistics screen, the next game"
    [ -f "$IMAGES/stats.png" ] || fatal "missing picture data/graphics/window/stats.png"
    lancer
    passer_intro

    # Pickups lie at random places: one in the snake's short way would change
    # its figures. The game is played again then, up to three times.
    local essai score multiplicateur longueur duree plus_tot plus_tard
    for essai in 1 2 3; do
        commencer_partie "$JEU_F" "game $essai"
        perdre_partie "$JEU_F"
        # The game-over picture fades in and out for seconds before it, and
        # a loaded machine takes a while over the screen's first frame.
        attendre_statistiques "$JEU_F" 20 ||
            fatal "no statistics screen after the game-over picture"
        # The game lasted from the start click to the screen's opening.
        plus_tard=$(awk -v a="$T_AVANT_PARTIE" -v b="$T_VU" 'BEGIN { printf "%.2f", b - a }')
        plus_tot=$(awk -v a="$T_PARTIE" -v b="$T_PAS_ENCORE" 'BEGIN { printf "%.2f", b - a }')
        ok "self-collision: the statistics screen shows its backdrop"
        score=$(lire_statistique "$CAPTURE" "$LECTURE_STAT_SCORE" 0 "${POINTS[@]}")
        multiplicateur=$(lire_statistique "$CAPTURE" "$LECTURE_STAT_MULTIPLICATEUR" 1 \
            "${MULTIPLICATEURS[@]}")
        duree=$(lire_statistique "$CAPTURE" "$LECTURE_STAT_DUREE" 2 "${SECONDES[@]}")
        longueur=$(lire_statistique "$CAPTURE" "$LECTURE_STAT_LONGUEUR" 5 "${CELLULES[@]}")
        echo "statistics read: '$score' '$multiplicateur' '$duree' length '$longueur'"
        if [ "$score" = "0 points" ] && [ "$multiplicateur" = "1 X" ] && [ "$longueur" = 10 ]; then
            break
        fi
        ((essai < 3)) || break
        echo "  (not the figures of a game without pickups: played again)"
        touche "$JEU_F" a
        verifier_ecran "$JEU_F" menu "a key on the statistics screen"
    done
    [ "$score" = "0 points" ] && ok "the statistics show 0 points" ||
        echec "the statistics show '${score:-$(illisible)}', not 0 points"
    [ "$multiplicateur" = "1 X" ] && ok "the statistics show a multiplier of 1 X" ||
        echec "the statistics show '${multiplicateur:-$(illisible)}', not 1 X"
    [ "$longueur" = 10 ] && ok "the statistics show the snake's length, 10" ||
        echec "the statistics show a length of '${longueur:-$(illisible)}', not 10"
    # The duration is read as the screen opens, whose first frame then takes
    # up to a second to load and draw; it is shown truncated.
    if [[ "$duree" =~ ^([0-9]+)\ secs$ ]] && vrai "${BASH_REMATCH[1]}" '<=' "$plus_tard" &&
        vrai "${BASH_REMATCH[1]}" '>=' "$(awk -v e="$plus_tot" 'BEGIN { print int(e - 1) }')"; then
        ok "the statistics show the game's duration, ${BASH_REMATCH[1]} secs" \
            "(the screen opened between $plus_tot and $plus_tard s after the start)"
    else
        echec "the statistics show a duration of '${duree:-none of 0 to 900 secs}'; the screen" \
            "opened between $plus_tot and $plus_tard s after the start (screenshot kept:" \
            "$(garder "$CAPTURE" statistiques_duree))"
    fi

    sleep 0.5
    attendre_statistiques "$JEU_F" 1 && ok "the statistics screen waits for the player" ||
        echec "the statistics screen went away without input"
    touche "$JEU_F" a
    verifier_ecran "$JEU_F" menu "a key on the statistics screen"
    commencer_partie "$JEU_F" "the next game"

    t "$FERMER" "$JEU_F" || fatal "could not send the close request"
    attendre_outro
    touche "$OUTRO" Escape
    attendre_fin "a close request during play"
}

# ------------------------------------------------- pickups and game over

REPERER=$SOURCES/tests/support/reperer.py
# The pictures reperer.py looks for, read once for all its calls.
export REPERER_CACHE=$TMP/reperer.cache

# The game itself (under timeout), frozen while the test looks at the field:
# the window keeps its last picture, and the game's clocks run on.
PID_PARTIE=""
geler() { kill -STOP "$PID_PARTIE"; }
degeler() { kill -CONT "$PID_PARTIE"; }
# Sets PID_PARTIE to the game started as $PID_JEU: the child of the timeout
# that wraps it.
trouver_partie() {
    PID_PARTIE=$(cat "/proc/$PID_JEU/task/$PID_JEU/children") || fatal "the game's process is gone"
    PID_PARTIE=${PID_PARTIE// /}
}

# One step of the slowest snake, frozen before and after. The keys $1 (may
# be empty) are pressed while it is frozen (xdotool returns once the display
# server has taken them) and wait in its queue; thawed, it reads them in its
# first frame and then takes its step, long overdue, so that they steer this
# very step. It runs until its window has told six frames' damage (its first
# frames after a thaw tell up to three at once; the frame after the step
# takes what lies under the head), however late a loaded machine lets them
# come, but never as long as the half second to its next step; then it stays
# frozen until that half second has run out.
un_pas() {
    # shellcheck disable=SC2086
    [ -n "$1" ] && t xdotool key $1
    "$DEGELER" "$PID_PARTIE" "$JEU_F" 6 0.45
    geler
    sleep 0.55
}

# Reads the screenshot $1 with reperer.py (the head heading $2, if given, and
# not planning for the pickups listed in the file $3): sets $TETE ("x y" of
# the head's corner), $OBJETS (one "kind x y" line per pickup), $CORPS
# (cells of the snake's body) and $CHEMIN ("kind x y keys..." or "aucun").
lire_champ() {
    local sortie
    sortie=$(python3 "$REPERER" "$1" "$SOURCES/data" "${@:2}") || fatal "reperer.py failed on $1"
    TETE=$(awk '$1 == "tete" { print $2, $3 }' <<<"$sortie")
    OBJETS=$(awk '$1 == "objet" { print $2, $3, $4 }' <<<"$sortie")
    CORPS=$(awk '$1 == "cellules" { print $2 }' <<<"$sortie")
    CHEMIN=$(awk '$1 == "chemin" { $1 = ""; sub(/^ /, ""); print }' <<<"$sortie")
}
nombre_objets() { [ -z "$OBJETS" ] && echo 0 || wc -l <<<"$OBJETS"; }

# Three pickups at the start of play; the head steered onto one makes the
# snake longer, raises the score and bites, on a recording without music (the
# game runs on without its music files).
ramasser() {
    etape "three pickups at the start of play; the head steered onto one"
    local dossier=$TMP/sans_musique
    mkdir -p "$dossier"
    cp -r "$DOSSIER_JEU/data" "$dossier/"
    rm -f "$dossier"/data/sounds/bgm*.ogg
    DOSSIER_JEU=$dossier lancer_enregistre

    passer_intro
    # Pickups land anywhere, over the snake and over each other: one that
    # lies almost wholly under another, or that hides the head, cannot be
    # seen. The game is then left and started again, which lays the field
    # anew, up to three times.
    local depart
    for depart in 1 2 3; do
        cliquer "$JEU_F" "$COMMENCER"
        pointer "$JEU_F" "$POINT_NEUTRE"
        # The slowest snake: a step every half second.
        t xdotool key KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add
        verifier_jeu "$JEU_F" "click on the start button"
        t import -window "$JEU_F" "$TMP/depart.ppm" 2>/dev/null
        lire_champ "$TMP/depart.ppm"
        { [ "$(nombre_objets)" -eq 3 ] && [ -n "$TETE" ]; } || ((depart == 3)) && break
        echo "  ($(nombre_objets) pickup(s) seen, ${TETE:+a head}${TETE:-no head}: one may lie" \
            "under another; back to the menu and started again)"
        touche "$JEU_F" Escape
        verifier_ecran "$JEU_F" pause "Escape during play"
        cliquer "$JEU_F" "$RETOUR"
        verifier_ecran "$JEU_F" menu "click on the back-to-menu button"
    done
    [ "$(nombre_objets)" -eq 3 ] && ok "three pickups on the field at the start of play" ||
        echec "$(nombre_objets) pickup(s) found at the start of play, not 3:" \
            "${OBJETS//$'\n'/; } (screenshot kept: $(garder "$TMP/depart.ppm" depart))"
    [ -n "$TETE" ] || fatal "no head found on the playfield (screenshot kept:" \
        "$(garder "$TMP/depart.ppm" depart))"
    trouver_partie
    geler

    local cap=$TOUCHE_GAUCHE essai cible touches k n avant pris="" t_vieux age
    local capture=$TMP/ramasser.ppm
    # Pickups blink before they go, out of sight half the time: a pickup
    # gone from under the head is taken for sure while it is young enough to
    # be shown steadily; older, only if the snake grew. Every pickup seen is
    # kept in vieux.txt: one that is not there came after the last
    # screenshot, which showed the game frozen, so after the game was thawed
    # again ($t_vieux).
    local stable
    stable=$(awk -v v="$OBJET_VIE" -v c="$OBJET_CLIGNOTEMENT" 'BEGIN { print v - c }')
    echo "$OBJETS" >"$TMP/vieux.txt"
    for essai in $(seq 10); do
        # Fresh pickups, six at a time, until one lies on a short way for
        # the head.
        t import -window "$JEU_F" "$capture" 2>/dev/null
        lire_champ "$capture"
        echo "$OBJETS" >>"$TMP/vieux.txt"
        t_vieux=$(maintenant)
        un_pas "F2 F2 F2 F2 F2 F2"
        t import -window "$JEU_F" "$capture" 2>/dev/null
        lire_champ "$capture" "$cap" "$TMP/vieux.txt"
        if [ -z "$TETE" ]; then
            # A pickup drawn over the head hides it: a step on, and another try.
            echo "  no head found (under a pickup?): one step on"
            un_pas ""
            continue
        fi
        echo "head at $TETE heading $cap; pickups: ${OBJETS//$'\n'/; }; way: $CHEMIN"
        [ "$CHEMIN" = aucun ] && continue
        read -r -a touches <<<"$CHEMIN"
        cible="${touches[*]:0:3}"
        touches=("${touches[@]:3}")
        # The game's clocks run on while the test looks, slowly on a loaded
        # machine: the head must be able to reach the pickup before it goes,
        # with 0.7 s for each step (0.55 s of waits and the key presses).
        if ((${#touches[@]} > 12)) || ! vrai "$(depuis "$t_vieux")" '<' \
            "$(awk -v s="$OBJET_VIE" -v n=${#touches[@]} 'BEGIN { print s - (n + 1) * 0.7 }')"; then
            echo "  too far (${#touches[@]} steps, $(depuis "$t_vieux") s after the pickup" \
                "may have come): more pickups"
            continue
        fi
        avant=$CORPS
        # Its score text is read once the walk is over, when time no longer counts.
        cp "$capture" "$TMP/avant.ppm"
        # The step the snake has started goes on ahead, then one key a step.
        n=${#touches[@]}
        un_pas ""
        for ((k = 0; k < n; k++)); do
            un_pas "${touches[k]}"
        done
        ((n > 0)) && cap=${touches[n - 1]}
        # The frozen game shows the pickups as they were by now at the latest.
        age=$(depuis "$t_vieux")
        t import -window "$JEU_F" "$capture" 2>/dev/null
        lire_champ "$capture"
        if grep -qx "$cible" <<<"$OBJETS"; then
            echo "  the pickup $cible is still there; head at $TETE"
            continue
        fi
        if ! vrai "$age" '<' "$stable" && ((CORPS <= avant)); then
            echo "  the pickup $cible is gone, $age s old at most, and the snake did not grow:" \
                "it may have blinked or gone on the way; another try"
            continue
        fi
        pris=${cible%% *}
        ok "the head took the pickup $cible (kind x y) after $((n + 1)) steps"
        ((CORPS > avant)) && ok "the snake is longer: $avant -> $CORPS cells behind the head" ||
            echec "the snake did not grow: $avant -> $CORPS cells behind the head" \
                "(screenshot kept: $(garder "$capture" ramasser))"
        # The take comes in the frame after the step onto the pickup, and the
        # score text shows it from its next refresh on: the first frame of
        # the next step. The target lies a step away from the edges, so this
        # one more step stays on the field.
        un_pas ""
        t import -window "$JEU_F" "$capture" 2>/dev/null
        lire_score "$TMP/avant.ppm"
        verifier_points "$SCORE_LU" "$pris" "$capture"
        break
    done
    [ -n "$pris" ] || { degeler; fatal "no pickup taken in $essai tries"; }

    # Sent to the frozen game, Escape waits in its queue: thawed, it pauses
    # before it takes another step.
    touche "$JEU_F" Escape
    degeler
    verifier_ecran "$JEU_F" pause "Escape during play"
    cliquer "$JEU_F" "$RETOUR"
    verifier_ecran "$JEU_F" menu "click on the back-to-menu button"
    touche "$JEU_F" Escape
    attendre_outro
    touche "$OUTRO" Escape
    attendre_fin "Escape in the start menu"

    # Frozen, the game writes no sound either, so the recording cannot be
    # timed against the take; without music, though, any sound in it is a
    # pickup's, and the bite is told from the cortex effect by its length.
    etape "the bite, from the recording of the game's sound output"
    fin_enregistrement
    [ -s "$TMP/sortie.wav" ] || fatal "no recording: is OpenAL Soft's wave output available?"
    local son=croc plages p debut fin longueur trouve=""
    [ "$pris" = 6 ] && son=cortex
    longueur=$(soxi -D "$dossier/data/sounds/$son.wav")
    mapfile -t plages < <(plages_sonores)
    echo "sound heard (seconds in the recording): ${plages[*]:-none}; $son.wav lasts $longueur s"
    for p in "${plages[@]}"; do
        read -r debut fin <<<"$p"
        proches "$(duree "$debut" "$fin")" "$longueur" 0.15 && trouve="$debut $fin"
    done
    # A sound server records in real time: a game frozen while its effect
    # sounds leaves that effect cut into pieces, or cut short, in the
    # recording. There it is enough that the effect reached the server.
    if [ "${E2E_SON:-}" = pulse ] && [ -z "$trouve" ] && ((${#plages[@]} > 0)); then
        ok "$son.wav reached the sound server when the pickup was taken (${plages[*]})"
        return
    fi
    [ -n "$trouve" ] && ok "$son.wav sounds when the pickup is taken ($trouve)" ||
        echec "no sound as long as $son.wav in the recording"
}

# The score text on the screenshot $3, after the pickup of kind $2 was taken
# with the score at $1: every pickup adds points but soldes5 (kind 7), which
# multiplies the score, and so leaves a score of 0 as it was.
verifier_points() {
    lire_score "$3"
    if [ -z "$1" ] || [ -z "$SCORE_LU" ]; then
        echec "the score text reads '${1:-?}' before the take and '${SCORE_LU:-?}' after:" \
            "none of the scores 0 to 5000 (screenshot kept: $(garder "$3" score))"
    elif [ "$2" = 7 ] && ((SCORE_LU >= $1)); then
        ok "the score text reads $SCORE_LU after the take, from $1: the score multiplied"
    elif ((SCORE_LU > $1)); then
        ok "the score rises with the pickup: $1 -> $SCORE_LU"
    else
        echec "the score did not rise with the pickup: $1 -> $SCORE_LU" \
            "(screenshot kept: $(garder "$3" score))"
    fi
}

# A game left to run off the field: the game-over picture, then the
# statistics screen, then the start menu.
fin_de_partie() {
    etape "the snake leaves the field: game over, statistics, start menu"
    distincts gameover champ 30
    lancer
    passer_intro
    cliquer "$JEU_F" "$COMMENCER"
    verifier_jeu "$JEU_F" "click on the start button"
    # The fastest snake: 30 steps left off the field in a few seconds.
    pointer "$JEU_F" "$POINT_NEUTRE"
    t xdotool key KP_Subtract KP_Subtract KP_Subtract
    attendre_ecran "$JEU_F" gameover 15 && ok "the game-over picture shows once the head leaves the field" ||
        fatal "no game-over picture after the snake ran off the field"
    verifier_statistiques
    verifier_ecran "$JEU_F" menu "after the game's end"
    touche "$JEU_F" Escape
    attendre_outro
    touche "$OUTRO" Escape
    attendre_fin "Escape in the start menu after a game"
}

# The statistics screen after the game-over picture: its picture with the six
# figures written over its right half (masked here); any key goes on to the
# start menu.
verifier_statistiques() {
    masquer "$TMP/statistiques.ppm" "$TMP/statistiques_fps.ppm"
    local debut n
    debut=$(maintenant)
    while vrai "$(depuis "$debut")" '<' 8; do
        if comparer "$JEU_F" menu && vrai "$ECART" '<' 1; then
            echec "the start menu came back without the statistics screen"
            return 0
        fi
        masquer_statistiques "$CAPTURE" "$CAPTURE"
        n=$(compare -metric AE -fuzz 5% "$CAPTURE" "$TMP/statistiques_fps.ppm" null: 2>&1)
        if vrai "$(pourcentage "$n")" '<' 1; then
            ok "the statistics screen follows the game-over picture"
            touche "$JEU_F" space
            return 0
        fi
        sleep 0.1
    done
    echec "no statistics screen after the game-over picture"
}

DEBUT=$(maintenant)
for s in "${SCENARIOS[@]}"; do
    case "$s" in
    parcours | fermeture | quitter | partie_score | ramasser | fin_de_partie) "$s" ;;
    *) fatal "unknown scenario $s" ;;
    esac
done

if ((ECHECS != 0)); then
    echo "$ECHECS check(s) failed" >&2
    [ -s "$TMP/jeu.log" ] && sed 's/^/  game: /' "$TMP/jeu.log" >&2
    exit 1
fi
echo "all end-to-end checks passed in $(depuis "$DEBUT") s"
