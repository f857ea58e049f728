# The game as the end-to-end scenarios see it, sourced after scenario.sh by
# partie_debut: its screens composed from its own pictures and compared with
# screenshots, its intro, play and outro windows, its music recorded, its
# score and statistics texts read, and the game frozen to be stepped.
#
# A scenario's arguments: [--bureau] GAME CLOSE_HELPER [RUN_DIR]
#   --bureau      on a player's desktop of its own (openbox, PulseAudio),
#                 the sound checked as it reaches the server
#   GAME          the game executable, or a launcher that starts it
#   CLOSE_HELPER  fermer_fenetre, which sends a window a close request; the
#                 text reader (lecteur_texte), the thawing helper (degeler)
#                 and the screenshot helper (capture) are built beside it
#   RUN_DIR       working directory of the game (default: the sources)
# Without --bureau it uses $DISPLAY, or starts its own Xvfb when it is unset,
# and a scenario that records the game's sound starts a sound server of its
# own (PulseAudio with a null sink) for it.
# shellcheck shell=bash
# Variables set here are for the scenarios that source it.
# shellcheck disable=SC2034
# shellcheck disable=SC2015

partie_debut() {
    [ "${1:-}" = --bureau ] && BUREAU_DEMANDE=oui && shift
    arguments "GAME CLOSE_HELPER [RUN_DIR]" "$@"
    JEU=$(realpath "$1")
    FERMER=$(realpath "$2")
    DOSSIER_JEU=$(realpath "${3:-$SOURCES}")
    LECTEUR=$(dirname "$FERMER")/lecteur_texte
    DEGELER=$(dirname "$FERMER")/degeler
    CAPTURE_FENETRE=$(dirname "$FERMER")/capture
    local f
    for f in "$JEU" "$FERMER" "$LECTEUR" "$DEGELER" "$CAPTURE_FENETRE"; do
        [ -x "$f" ] || { echo "not an executable: $f" >&2; exit 2; }
    done
    [ -d "$DOSSIER_JEU" ] || { echo "no such folder: $DOSSIER_JEU" >&2; exit 2; }
    exiger xdotool xprop convert compare identify sox soxi python3
    if [ -n "${BUREAU_DEMANDE:-}" ]; then
        scenario_bureau
    else
        scenario_ecran
    fi
    IMAGES=$SOURCES/data/graphics/window
    local image
    for image in background.png menu.png intro.png commencer.png quitter.png continuer.png \
        retourmenu.png stats.png gameover.png; do
        [ -f "$IMAGES/$image" ] || fatal "missing picture data/graphics/window/$image"
    done
    [ -f "$SOURCES/data/graphics/map/background.png" ] ||
        fatal "missing picture data/graphics/map/background.png"
    composer_ecrans "$SOURCES/data" "$TMP"
    # The checks tell the screens apart by the share of differing pixels:
    # the menus must differ from each other by far more than 1%, and the
    # playfield, which the snake, the pickups and the score cover in part,
    # by far more than 10%.
    distincts menu pause 5
    distincts champ menu 30
    distincts champ pause 30
    distincts gameover champ 30
}

# --------------------------------------------------------------- screens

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

# How many pixels of the pictures $1 and $2 differ by more than 5% (fuzz):
# counted on the mask of those pixels that compare draws, since ImageMagick 7
# weighs each pixel of its AE count by how much it differs.
pixels_differents() {
    # compare's exit code says only whether they differ.
    { compare -fuzz 5% -compose src -highlight-color white -lowlight-color black \
        "$1" "$2" pgm:- 2>/dev/null || true; } | convert - -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

# The share of the window's pixels, in percent, that $1 (a pixel count) makes:
# 100 when it is not a count (a comparison that failed).
pourcentage() {
    awk -v n="$1" -v p="$ECRAN_PIXELS" 'BEGIN {
        if (n != "" && n == n + 0) printf "%.2f", n * 100 / p; else print 100 }'
}

# The screens $1 and $2 differ in more than $3% of their pixels.
distincts() {
    local n
    n=$(pixels_differents "$TMP/$1.ppm" "$TMP/$2.ppm")
    vrai "$(pourcentage "$n")" '>' "$3" ||
        fatal "the $1 and $2 screens differ in only $n pixels: too alike to tell apart"
}

N_CAPTURE=0
CAPTURE=""
ECART=100
# A screenshot of window $1 into the file $2 (support/capture.cpp); given a
# screen $3 (a NAME.ppm composed above), prints the percentage of its pixels
# that differ from it, masked as that screen is.
photo() {
    local masques=()
    case "${3:-}" in
    "") ;;
    statistiques) masques=("$FIGURES_STATISTIQUES_HAUT" "$FIGURES_STATISTIQUES_BAS") ;;
    *) masques=("$TEXTE_FPS") ;;
    esac
    t "$CAPTURE_FENETRE" "$1" "$2" ${3:+"$TMP/$3.ppm"} "${masques[@]}" 2>/dev/null
}
# The next screenshot's file, in $CAPTURE.
nouvelle_capture() {
    N_CAPTURE=$((N_CAPTURE + 1))
    CAPTURE=$TMP/capture_$N_CAPTURE.ppm
}
# A screenshot of window $1 into a new $CAPTURE.
capturer() {
    nouvelle_capture
    photo "$1" "$CAPTURE"
}
# Screenshot of window $1 into $CAPTURE, then $ECART: the percentage of its
# pixels that differ from the screen $2 (masked as the screen is). One small
# process a look: a wait on a loaded machine still looks several times a
# second.
comparer() {
    ECART=100
    nouvelle_capture
    local e
    e=$(photo "$1" "$CAPTURE" "$2") || return 1
    ECART=$e
}

# Waits up to $3 seconds for window $1 to show screen $2 (under 1% of the
# pixels differing). The last screenshot is kept for the failure, unless $4
# is "discret": the caller then has another way on.
attendre_ecran() {
    local debut
    debut=$(maintenant)
    while vrai "$(depuis "$debut")" '<' "$3"; do
        comparer "$1" "$2" && vrai "$ECART" '<' 1 && return 0
        sleep 0.1
    done
    [ "${4:-}" = discret ] && return 1
    echo "  (last screenshot: $ECART% of the pixels differ from the $2 screen; kept:" \
        "$(garder "$CAPTURE" "pas_$2"))" >&2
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
    echo "  (last screenshot: $ECART% of the pixels differ from the playfield's backdrop; kept:" \
        "$(garder "$CAPTURE" pas_champ))" >&2
    return 1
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

# --------------------------------------------------------------- windows

verifier_taille() {
    local g
    g=$(t xdotool getwindowgeometry "$1" | awk '/Geometry/ { print $2 }')
    [ "$g" = "$ECRAN_TAILLE" ] && ok "the $2 window is $ECRAN_TAILLE" ||
        echec "the $2 window is '$g', not $ECRAN_TAILLE"
}

# The borderless intro window with the game's title; sets $INTRO, $T_INTRO
# (when it was seen) and $T_AVANT_INTRO (a moment before its fade began: the
# game fades it in once it shows it dressed). How long the intro lasted is
# told from T_AVANT_INTRO to T_JEU_VU: the play window came after the intro
# ended, and was seen once found, however slow the looks around them were.
attendre_intro() {
    attendre_fenetre "$TITRE_JEU" sans 15 || fatal "no borderless intro window titled '$TITRE_JEU'"
    INTRO=$FENETRE
    T_AVANT_INTRO=$AVANT_FENETRE
    T_INTRO=$(maintenant)
    ok "borderless intro window titled '$TITRE_JEU'"
}
duree_intro() { duree "$T_AVANT_INTRO" "$T_JEU_VU"; }

# The play window, with title bar and close button, the game's title, within
# $1 seconds; sets $JEU_F, and $T_JEU_VU to when it was found.
attendre_fenetre_jeu() {
    attendre_fenetre "$TITRE_JEU" avec "$1" ||
        fatal "no play window titled '$TITRE_JEU' with a title bar"
    JEU_F=$FENETRE
    T_JEU_VU=$VU_FENETRE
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

# The borderless outro window titled ZORLANE, looked for right after what
# asks for it; sets $OUTRO, and $T_OUTRO to the time the search began. The
# outro began after that time; how late the search saw it says nothing of it.
attendre_outro() {
    T_OUTRO=$(maintenant)
    attendre_fenetre "$TITRE_OUTRO" sans 10 ||
        fatal "no borderless outro window titled '$TITRE_OUTRO' in the" \
            "$(depuis "$T_OUTRO") s after it was asked for"
    OUTRO=$FENETRE
    ok "borderless outro window titled '$TITRE_OUTRO'"
    verifier_taille "$OUTRO" outro
}

# The outro after what $1 says, cut short by Escape, and the game's end.
quitter_par_outro() {
    attendre_outro
    sleep 0.3
    touche "$OUTRO" Escape
    verifier_fin "$1"
}

# From the pause menu of window $1 back to the start menu.
retour_menu() {
    touche "$1" Escape
    verifier_ecran "$1" pause "Escape during play"
    cliquer "$1" "$POINT_RETOUR"
    verifier_ecran "$1" menu "click on the back-to-menu button"
}

# A game started from the start menu of window $1, the snake at its slowest:
# at its starting speed it leaves the field in under five seconds, which a
# loaded machine can spend on the checks. $2 says which game.
commencer_lent() {
    T_AVANT_PARTIE=$(maintenant)
    cliquer "$1" "$POINT_COMMENCER"
    T_PARTIE=$(maintenant)
    ralentir "$1"
    verifier_jeu "$1" "${2:+$2: }click on the start button"
}

# ----------------------------------------------------------------- sound

# Starts the game with its sound recorded into $TMP/sortie.wav, with the
# settings lancer takes: the game plays to a sound server's null sink, the
# desktop's or, on a bare display, one started here, and what reaches it is
# recorded from its monitor from now on. T_ENREGISTREMENT is the recording's
# time 0.
T_ENREGISTREMENT=""
lancer_enregistre() {
    if [ -z "${PID_PULSE:-}" ]; then
        exiger pulseaudio pactl parecord
        declare -F bureau_fin >/dev/null || . "$SOURCES/tests/support/bureau.sh"
        bureau_pulse || fatal "no sound server"
        echo "started a sound server on $PULSE_SERVER"
    fi
    bureau_enregistrer "$TMP/sortie.wav" || fatal "the recording from the sound server does not start"
    T_ENREGISTREMENT=$DEBUT_ENREGISTREMENT
    lancer --son serveur "$@"
}
# The recording ends with the game; the recorder completes its file when
# asked to stop.
fin_enregistrement() { bureau_fin_enregistrement; }

# The stretches of sound in the recording, one "start end" line (seconds)
# each; gaps of up to PONT 50-ms bins (a second) are bridged: a sound
# server's stream runs short now and then on a loaded machine, leaving gaps
# of silence of up to a second in its recording.
plages_sonores() {
    local pont=20
    sox "$TMP/sortie.wav" -t dat -c 1 - 2>/dev/null | awk -v pont="$pont" '
        !/^;/ { v = $2 < 0 ? -$2 : $2; b = int($1 / 0.05); if (v > m[b]) m[b] = v; if (b > n) n = b }
        END {
            debut = -1
            for (i = 0; i <= n + 7; i++) {
                if (i <= n && m[i] > 0.001) { if (debut < 0) debut = i; fin = i; continue }
                if (debut >= 0 && i - fin > pont) { printf "%.2f %.2f\n", debut * 0.05, (fin + 1) * 0.05; debut = -1 }
            }
        }'
}

# ----------------------------------------------------------------- texts
# The score text and the statistics figures are read off the screenshots by
# lecteur_texte, which draws each candidate text as the game draws it (its
# font, size, colour and place) and names the one the screen shows: the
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

# Each figure read from the input, with the texts that the game writes
# around it ($1 before, $2 after; "\n" is a line break for the reader).
entourer() { AVANT=$1 APRES=$2 awk '{ print ENVIRON["AVANT"] $0 ENVIRON["APRES"] }'; }
# The texts each figure may show, as the game writes them: whole points,
# the multiplier in steps of a quarter, whole seconds, cells.
quarts() { awk 'BEGIN { for (k = 0; k <= 60; k++) printf "%g\n", 1 + k / 4 }'; }
mapfile -t POINTS < <(seq 0 5000 | entourer "$AVANT_STAT_SCORE" "$APRES_STAT_SCORE")
mapfile -t MULTIPLICATEURS < <(quarts | entourer "$AVANT_STAT_MULTIPLICATEUR" "$APRES_STAT_MULTIPLICATEUR")
mapfile -t SECONDES < <(seq 0 900 | entourer "$AVANT_STAT_DUREE" "$APRES_STAT_DUREE")
mapfile -t CELLULES < <(seq 1 400 | entourer "$AVANT_STAT_LONGUEUR" "$APRES_STAT_LONGUEUR")
# The score text's two lines, each read alone: the score's, up to the line
# break that follows it, and the combo's, after the line breaks before it.
FIN_LIGNE_SCORE=${HUD_AVANT_COMBO%%\\n*}
DEBUT_LIGNE_COMBO=\\n${HUD_AVANT_COMBO#*\\n}
mapfile -t LIGNES_SCORE < <(seq 0 5000 | entourer "$HUD_AVANT_SCORE" "$FIN_LIGNE_SCORE")
mapfile -t LIGNES_COMBO < <(quarts | entourer "$DEBUT_LIGNE_COMBO" "$HUD_APRES_COMBO")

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
    lire "$capture" "$boite" statistiques "$rang" "$SOURCES/data/$IMAGE_STATISTIQUES" "$@"
}
# The score text of play in screenshot $1: sets SCORE_LU and COMBO_LU to its
# figures, each empty when it shows none of them.
lire_score() {
    SCORE_LU=$(lire "$1" "$TEXTE_SCORE" score "${LIGNES_SCORE[@]}")
    SCORE_LU=${SCORE_LU#"$HUD_AVANT_SCORE"}
    SCORE_LU=${SCORE_LU%"$FIN_LIGNE_SCORE"}
    COMBO_LU=$(lire "$1" "$TEXTE_SCORE" score "${LIGNES_COMBO[@]}")
    COMBO_LU=${COMBO_LU#"$DEBUT_LIGNE_COMBO"}
    COMBO_LU=${COMBO_LU%"$HUD_APRES_COMBO"}
}

# -------------------------------------------------------- a frozen game
# The game itself (under timeout), frozen while the test looks at the field:
# the window keeps its last picture, and the game's clocks run on.

geler() { kill -STOP "$PID_PARTIE"; }
degeler() { kill -CONT "$PID_PARTIE"; }
# Sets PID_PARTIE to the game started as $PID_JEU.
trouver_partie() { PID_PARTIE=$(processus_jeu) || fatal "the game's process is gone"; }

# One step of the slowest snake, frozen before and after. The keys $1 (may
# be empty) are pressed while it is frozen (xdotool returns once the display
# server has taken them) and wait in its queue; thawed, it reads them in its
# first frame and then takes its step, long overdue, so that they steer this
# very step. It runs until its window has told six frames' damage (its first
# frames after a thaw tell up to three at once; the frame after the step
# takes what lies under the head), however late a loaded machine lets them
# come, but never as long as the half second to its next step, and never
# less than its first frame, which holds the step; then it stays frozen
# until that half second has run out.
un_pas() {
    # shellcheck disable=SC2086
    [ -n "$1" ] && touche "$JEU_F" $1
    dessiner 6 0.45
    sleep 0.55
}
# Thaws the frozen game until it has drawn $1 frames, for at most $2 seconds
# but never before it has drawn its first, and freezes it again (degeler.cpp).
dessiner() {
    "$DEGELER" "$PID_PARTIE" "$JEU_F" "$1" "$2"
    (($? != 3)) || { degeler; fatal "the game, thawed, drew no frame"; }
}
