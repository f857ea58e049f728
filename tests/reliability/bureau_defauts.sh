#!/usr/bin/env bash
# The real game on displays and sound setups a player may have, each case on
# a display of its own (and, where it needs one, a sound server or a window
# manager of its own), so that the cases can run beside other tests:
#   ecrans      an X server without GLX, an 8-bit, a 16-bit and a 640 x 480
#               display: one line and exit code 1 without OpenGL, no core
#               file; a game played on the 16-bit one; the window on the
#               small screen placed with its top-left corner on it
#   son_perdu   the sound server killed during a game: the game plays on,
#               silent, told in one line, its CPU a frame over 10 s within
#               1.5x of what it was before, exit code 0
#   lignes      stderr of a whole game with no sound device (no sound card
#               and no sound server, whether ALSA lists a device or none),
#               no asset folder and broken asset files: one line of the
#               game's per cause
#
# Usage: bureau_defauts.sh GAME PILOT CLOSE_HELPER RUN_DIR SCENARIO...
#   RUN_DIR  the folder whose data/ the game plays with (the repository root)
# With GARDER_CAPTURES=DIR, a picture of the 640 x 480 screen is left there.
# Needs xvfb, openbox, pulseaudio, pulseaudio-utils, wmctrl, xdotool, x11-utils.

# "check && ok ... || echec ..." is meant: ok only prints.
# shellcheck disable=SC2015
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
arguments "GAME PILOT CLOSE_HELPER RUN_DIR SCENARIO..." "$@"
JEU=$(realpath "$1")
PILOTE=$(realpath "$2")
FERMER=$(realpath "$3")
# Counts a window's frames, beside the close-request helper (support/trames.cpp).
TRAMES=$(dirname "$FERMER")/trames
DOSSIER_JEU=$(realpath "$4")
shift 4
# The displays of other sizes and depths than a desktop's are started here.
. "$SOURCES/tests/support/bureau.sh"
exiger Xvfb xdotool xprop xwininfo

# A working folder holding a copy of the asset folder (or none: $1 = sans).
JOUER=$TMP/jouer
preparer_dossier() {
    rm -rf "$JOUER"
    mkdir -p "$JOUER"
    [ "${1:-}" = sans ] && return
    # Hard links cannot reach another file system (a /tmp in memory, as
    # Debian 13 has it): then a copy, in place of the links made so far.
    cp -al "$DOSSIER_JEU/data" "$JOUER/data" 2>/dev/null ||
        { rm -rf "$JOUER/data" && cp -r "$DOSSIER_JEU/data" "$JOUER/data"; }
}

sans_core() {
    local n
    n=$(find "$JOUER" -maxdepth 1 -name 'core*' | wc -l)
    ((n == 0)) && ok "$1: no core file" || echec "$1: $n core file(s) left"
}

# Ends the last display started, and whatever was started on it since.
fin_ecran() {
    arreter_jeu
    bureau_fin
    BUREAU=$(mktemp -d)
    GESTIONNAIRE=""
}

# A short game through the pilot in $JOUER, the game's stderr into
# $TMP/erreurs.log: partie [--core] SOUND [VARIABLE=VALUE...], with core
# files allowed, the sound setting SOUND (son_du_jeu) and those environment
# settings. Sets SORTIE_PILOTE to what the pilot said and LIGNES to the
# number of lines on stderr; true when the game played through.
SORTIE_PILOTE=""
LIGNES=0
partie() {
    local core="" son code
    [ "${1:-}" = --core ] && core="ulimit -c unlimited;" && shift
    son=$1
    shift
    : >"$TMP/erreurs.log"
    SORTIE_PILOTE=$(cd "$JOUER" && son_du_jeu "$son" &&
        env "$@" "$PILOTE" partie --donnees "$DOSSIER_JEU/data" \
            -- bash -c "$core exec \"$JEU\" 2>\"$TMP/erreurs.log\"" 2>&1)
    code=$?
    LIGNES=$(wc -l <"$TMP/erreurs.log")
    return "$code"
}

# ------------------------------------------------------------ display kinds

# A display with no OpenGL at all: one line naming what is missing, exit code 1.
sans_opengl() {
    local quoi=$1 ecran=$2
    shift 2
    etape "$quoi"
    bureau_ecran "$ecran" "$@" || fatal "no display"
    preparer_dossier
    lancer --dans "$JOUER" --core --son muet
    attendre_fin 20
    [ "$CODE_FIN" = 1 ] && ok "$quoi: exit code 1" || echec "$quoi: exit code $CODE_FIN, not 1"
    local n
    n=$(wc -l <"$TMP/erreurs.log")
    ((n == 1)) && ok "$quoi: one line on stderr" || echec "$quoi: $n lines on stderr"
    grep -q "^zorlane: .*no OpenGL.*GLX" "$TMP/erreurs.log" &&
        ok "$quoi: $(head -n 1 "$TMP/erreurs.log")" || echec "$quoi: no line naming OpenGL"
    montrer_jeu
    sans_core "$quoi"
    fin_ecran
}

# Window $1, the $2 one, has its top-left corner on the screen; sets X and Y
# to that corner's place.
X=0
Y=0
sur_l_ecran() {
    read -r X Y <<<"$(bureau_position "$1")"
    ((X >= 0 && Y >= 0)) && ok "the $2 window at $X,$Y" || echec "the $2 window at $X,$Y"
}

ecrans() {
    sans_opengl "an X server without GLX" 1024x768x24 -extension GLX
    sans_opengl "an 8-bit display" 1024x768x8

    etape "a 16-bit display: a short game through the pilot"
    bureau_ecran 1024x768x16 || fatal "no display"
    preparer_dossier
    partie --core muet && ok "16 bits: $(grep '^game ended' <<<"$SORTIE_PILOTE")" ||
        echec "16 bits: the game did not play through: $(tail -n 5 <<<"$SORTIE_PILOTE")"
    ((LIGNES == 0)) && ok "16 bits: nothing on stderr" || { echec "16 bits: $LIGNES lines on stderr"; montrer_jeu; }
    sans_core "16 bits"
    fin_ecran

    etape "a 640 x 480 screen under a window manager: the window's top-left corner on it"
    bureau_ecran 640x480x24 || fatal "no display"
    bureau_openbox || fatal "no window manager"
    GESTIONNAIRE=openbox
    preparer_dossier
    lancer --dans "$JOUER" --son muet
    attendre_fenetre "$TITRE_JEU" toute 15 || fatal "no intro window"
    local intro=$FENETRE f haut
    sur_l_ecran "$intro" intro
    sleep 0.3
    touche "$intro" Escape
    attendre_fenetre "$TITRE_JEU" toute 10 "$intro" || fatal "no play window"
    f=$FENETRE
    sleep 0.5
    sur_l_ecran "$f" play
    # The window manager's frame (left, right, top, bottom) around it, title bar included.
    haut=$(t xprop -id "$f" _NET_FRAME_EXTENTS | awk -F'= ' 'NF > 1 { split($2, v, ", "); print v[3] }')
    [ -n "$haut" ] || echec "no _NET_FRAME_EXTENTS on the play window"
    ((Y - ${haut:-0} >= 0)) && ok "its title bar, $haut pixels high, on the screen" ||
        echec "its title bar, $haut pixels high, is off the screen"
    [ -n "${GARDER_CAPTURES:-}" ] && t import -window root "$GARDER_CAPTURES/640x480.png"
    t "$FERMER" "$f" || fatal "could not send the close request"
    attendre_fenetre "$TITRE_OUTRO" toute 10 || fatal "no outro window"
    sur_l_ecran "$FENETRE" outro
    attendre_fin 15
    [ "$CODE_FIN" = 0 ] && ok "exit code 0" || echec "exit code $CODE_FIN"
    fin_ecran
}

# ------------------------------------------------------- the sound server

# CPU of process $1 over $2 seconds, as "PERCENT MS FRAMES": in percent of a
# core, in milliseconds a frame of its window $3, and the frames counted. A
# game kept waiting by a busy machine draws fewer frames, at the same cost
# each: the cost a frame is what tells a climb, the percentage what a player
# sees of it. MS is "none" where no frame came.
cpu_sur() {
    local a b hz n
    hz=$(getconf CLK_TCK)
    a=$(bureau_cpu "$1")
    n=$(t "$TRAMES" "$3" "$2") || n=0
    b=$(bureau_cpu "$1")
    awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$2" -v n="$n" 'BEGIN {
        ms = "none"
        if (n > 0) ms = sprintf("%.2f", (b - a) * 1000 / hz / n)
        printf "%.1f %s %d\n", (b - a) * 100 / hz / s, ms, n }'
}
# Whether the cost a frame $2 (ms) is within 1.5 times $1's, as printed by cpu_sur.
dans_la_tolerance() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && b <= 1.5 * a) }'
}
# The CPU of the game ($JEU_PID) over 10 s in the pause menu of its window
# $1, with the sound server there: AVANT_TRAME, the cost a frame that the
# measures after the server went away are held to; printed into FIGURES too.
JEU_PID=""
AVANT_TRAME=""
FIGURES=()
cpu_avant() {
    local c n
    read -r c AVANT_TRAME n < <(cpu_sur "$JEU_PID" 10 "$1")
    ok "CPU in the pause menu with the sound server: $c % of a core, $AVANT_TRAME ms a frame ($n frames)"
    FIGURES+=("CPU before: $c %, $AVANT_TRAME ms a frame")
}
# The same measure, $1 saying when, against AVANT_TRAME within 1.5 times.
cpu_contre_avant() {
    local c ms n
    read -r c ms n < <(cpu_sur "$JEU_PID" 10 "$2")
    FIGURES+=("CPU $1: $c %, $ms ms a frame")
    dans_la_tolerance "$AVANT_TRAME" "$ms" &&
        ok "CPU in the pause menu $1: $c % of a core, $ms ms a frame ($n frames), within 1.5 times $AVANT_TRAME ms" ||
        echec "CPU in the pause menu $1: $c % of a core, $ms ms a frame ($n frames), more than 1.5 times $AVANT_TRAME ms"
}

# From the pause menu of play window $1, back to the start menu and out
# through the outro: exit code 0; then the display ends.
sortir_par_le_menu() {
    cliquer "$1" "$POINT_RETOUR"
    sleep 0.5
    touche "$1" Escape
    attendre_fenetre "$TITRE_OUTRO" toute 10 || fatal "no outro after Escape in the menu"
    touche "$FENETRE" Escape
    attendre_fin 15
    [ "$CODE_FIN" = 0 ] && ok "exit code 0" || echec "exit code $CODE_FIN"
    fin_ecran
}

son_perdu() {
    etape "the sound server killed during a game"
    scenario_bureau
    preparer_dossier
    lancer --dans "$JOUER" --son serveur
    # The game itself (JEU_PID), not the timeout around it, is the process measured.
    entrer_en_jeu
    local f=$FENETRE
    sleep 0.5
    cliquer "$f" "$POINT_COMMENCER"
    sleep 0.5
    # The slowest snake, paused: the same screen and work before and after.
    ralentir "$f"
    sleep 1
    [ -n "$(bureau_flux)" ] && ok "the game plays to the server: $(bureau_flux | tr '\n' ' ')" ||
        echec "no stream of the game's on the server"
    touche "$f" Escape
    sleep 1
    cpu_avant "$f"
    touche "$f" Escape
    sleep 0.5
    kill "$PID_PULSE"
    wait "$PID_PULSE" 2>/dev/null
    ok "sound server killed during play"
    sleep 1
    kill -0 "$JEU_PID" 2>/dev/null || fatal "the game ended with the sound server"
    touche "$f" Escape
    sleep 1
    cpu_contre_avant "after the loss" "$f"
    [ "$(grep -c '^zorlane: the audio device was lost' "$TMP/erreurs.log")" = 1 ] &&
        ok "one line says the sound went away" || echec "not one line about the lost sound"
    local n
    n=$(wc -l <"$TMP/erreurs.log")
    ((n == 1)) && ok "one line on stderr in all" || echec "$n lines on stderr"
    montrer_jeu
    # Play goes on: back to the game, then out through the menu.
    touche "$f" Escape
    sleep 1
    kill -0 "$JEU_PID" 2>/dev/null && ok "the game plays on, silent" || fatal "the game ended"
    touche "$f" Escape
    sleep 0.3
    sortir_par_le_menu "$f"
}

# ------------------------------------------------- the sound server back

# The desktop's sound is its server alone: ALSA is given no card (a machine
# with one would have the game play to it while the server is away).
SANS_CARTE=ALSA_CONFIG_PATH=$SOURCES/tests/support/alsa_sans_carte.conf

# The game's lines so far that begin "zorlane: $1".
lignes_jeu() { grep -c "^zorlane: $1" "$TMP/erreurs.log"; }
PERDU="the audio device was lost"
REVENU="the audio device is back"

# Waits up to $4 seconds for the game's $2nd line beginning "zorlane: $1";
# sets DELAI to the seconds from the time stamp $3 to when it was seen.
DELAI=""
attendre_ligne() {
    local fin
    fin=$(echeance "$4")
    while avant_echeance "$fin"; do
        if (($(lignes_jeu "$1") >= $2)); then
            DELAI=$(duree "$3" "$EPOCHREALTIME")
            return 0
        fi
        en_cours || fatal "the game ended"
        sleep 0.05
    done
    return 1
}

# The same wait in the background, for a line that may come while the
# scenario does something else: the moment it was seen goes into $TMP/vu.
# GUETTEUR is the watcher, to wait for.
GUETTEUR=""
guetter_ligne() {
    rm -f "$TMP/vu"
    (attendre_ligne "$@" && echo "$EPOCHREALTIME" >"$TMP/vu") &
    GUETTEUR=$!
}

# After lancer: the intro window, the game's process in JEU_PID, the intro
# cut short by Escape; FENETRE is then the play window.
entrer_en_jeu() {
    attendre_fenetre "$TITRE_JEU" toute 15 || fatal "no intro window"
    local intro=$FENETRE
    JEU_PID=$(processus_jeu) && [ -n "$JEU_PID" ] || fatal "the game's process is not found"
    sleep 0.3
    touche "$intro" Escape
    attendre_fenetre "$TITRE_JEU" toute 10 "$intro" || fatal "no play window"
}

# The server goes away ($1: TERM, stopped; KILL, crashed), $2 saying how;
# the game must say so in its $3rd "lost" line, and only then.
perdre_serveur() {
    local t
    bureau_fin_enregistrement
    t=$EPOCHREALTIME
    bureau_pulse_fin "$1"
    attendre_ligne "$PERDU" "$3" "$t" 20 || fatal "no line about the lost sound 20 s after the server $2"
    FIGURES+=("lost line $DELAI s after the server $2")
    ok "the server $2: the game says so $DELAI s later"
    sleep 0.5
    (($(lignes_jeu "$PERDU") == $3)) && ok "one line says so" ||
        echec "$(lignes_jeu "$PERDU") lines about the lost sound, not $3"
    kill -0 "$JEU_PID" 2>/dev/null || fatal "the game ended with the sound server"
}

# The server comes back on the same socket, its sound recorded into
# $TMP/$1.wav from before (bureau_pulse_revient), right after the command
# that follows $2, if any; the game must say so in its $2nd "back" line. Sets
# T_SERVEUR to when the socket opened.
T_SERVEUR=""
revenir_serveur() {
    local fichier=$1 n=$2
    shift 2
    (($(lignes_jeu "$REVENU") == n - 1)) &&
        ok "nothing said about the sound back while the server was away" ||
        echec "the game said its sound was back while the server was away"
    guetter_ligne "$REVENU" "$n" "$EPOCHREALTIME" 25
    bureau_pulse_revient "$TMP/$fichier.wav" "$@" || fatal "the sound server does not start again"
    T_SERVEUR=$PRISE_OUVERTE
    wait "$GUETTEUR"
    [ -s "$TMP/vu" ] || fatal "no line about the sound back 20 s after the server came back"
    DELAI=$(duree "$T_SERVEUR" "$(cat "$TMP/vu")")
    FIGURES+=("back line $DELAI s after the server came back")
    ok "the server back: the game says so $DELAI s later"
}

# The music in the recording $TMP/$1.wav, which began at DEBUT_ENREGISTREMENT,
# from the time stamp $2 on, and nothing before it (allowing $3 seconds):
# sets DELAI to when it came after $2 (at most that, when the recording began
# with it).
musique_depuis() {
    local depuis premier
    depuis=$(duree "$DEBUT_ENREGISTREMENT" "$2")
    premier=$(bureau_premier_son "$TMP/$1.wav")
    DELAI=""
    [ -n "$premier" ] || { echec "no music in the recording $1"; return 1; }
    DELAI=$(duree "$depuis" "$premier")
    vrai "$premier" '>=' "$(awk -v d="$depuis" -v m="$3" 'BEGIN { print d - m }')" &&
        ok "silent until then" || echec "sound at $premier s in the recording, $DELAI s after it"
    vrai "$premier" '>' 0 || DELAI="at most $DELAI"
    ok "the music heard: $DELAI s after it"
}

# Twice in one game, the sound server goes away and comes back on its
# socket: stopped during play and started again during play, then crashed in
# the pause menu and started again there, where no music is wanted until play
# resumes. The slowest snake walks the field for some fourteen seconds before
# it reaches the wall it heads for, so the measures are made in the pause
# menu, and the snake turns each time play resumes.
son_revenu() {
    etape "the sound server goes away and comes back, twice in one game"
    exiger sox
    scenario_bureau
    preparer_dossier
    bureau_enregistrer "$TMP/debut.wav" || fatal "the recording from the sound server does not start"
    lancer --dans "$JOUER" --son serveur "$SANS_CARTE"
    entrer_en_jeu
    local f=$FENETRE t
    sleep 0.5
    t=$EPOCHREALTIME
    cliquer "$f" "$POINT_COMMENCER"
    ralentir "$f"
    sleep 2
    touche "$f" Escape
    bureau_fin_enregistrement
    musique_depuis debut "$t" 0.5
    sleep 1
    cpu_avant "$f"

    etape "stopped during play, started again during play"
    touche "$f" Escape
    sleep 0.3
    perdre_serveur TERM stopped 1
    touche "$f" Escape
    sleep 1
    cpu_contre_avant "with the server away" "$f"
    # Play resumes, the snake turned, as the server comes back.
    revenir_serveur retour1 1 touche "$f" Escape Down
    sleep 3
    touche "$f" Escape
    bureau_fin_enregistrement
    musique_depuis retour1 "$T_SERVEUR" 0.3
    FIGURES+=("music $DELAI s after the server came back")
    sleep 1
    cpu_contre_avant "with the server back" "$f"

    etape "crashed in the pause menu, started again there, play resumed"
    perdre_serveur KILL crashed 2
    sleep 1
    cpu_contre_avant "with the server away again" "$f"
    revenir_serveur retour2 2
    cpu_contre_avant "with the server back again" "$f"
    t=$EPOCHREALTIME
    touche "$f" Escape Left
    sleep 3
    touche "$f" Escape
    bureau_fin_enregistrement
    musique_depuis retour2 "$t" 0.3
    FIGURES+=("music $DELAI s after play resumed")

    n=$(wc -l <"$TMP/erreurs.log")
    ((n == 4)) && ok "four lines on stderr in all, one per change" || echec "$n lines on stderr"
    [ "$(sed 's/^zorlane: the audio device \(was lost\|is back\).*/\1/' "$TMP/erreurs.log" | paste -sd,)" = \
        "was lost,is back,was lost,is back" ] || echec "the lines do not alternate lost and back"
    montrer_jeu
    etape "figures: ${FIGURES[*]/%/;}"
    sortir_par_le_menu "$f"
}

# The sound server crashed, and its socket then taken by something that
# takes connections and speaks no sound server's protocol (a socket kept by
# the session's service manager while the server it starts fails, say): the
# game tries the device at each answer, in vain, for longer than two tries
# take, and plays on silent with its one line; the real server back on the
# socket, the sound comes back with the second line.
son_imposteur() {
    etape "the sound server's socket taken by something that is no sound server"
    exiger sox python3
    scenario_bureau
    preparer_dossier
    lancer --dans "$JOUER" --son serveur "$SANS_CARTE"
    entrer_en_jeu
    local f=$FENETRE t prise=$BUREAU/pulse/native imposteur
    sleep 0.5
    cliquer "$f" "$POINT_COMMENCER"
    ralentir "$f"
    sleep 1
    touche "$f" Escape
    perdre_serveur KILL crashed 1
    python3 -c '
import os, socket, sys
chemin = sys.argv[1]
if os.path.exists(chemin):
    os.unlink(chemin)
prise = socket.socket(socket.AF_UNIX)
prise.bind(chemin)
prise.listen(16)
while True:
    prise.accept()[0].close()
' "$prise" &
    imposteur=$!
    BUREAU_PIDS+=("$imposteur")
    sleep 12
    kill -0 "$JEU_PID" 2>/dev/null && ok "the game plays on through tries in vain" ||
        fatal "the game ended while the socket answered in vain"
    [ "$(wc -l <"$TMP/erreurs.log")" = 1 ] && ok "still its one line on stderr" ||
        echec "$(wc -l <"$TMP/erreurs.log") lines on stderr: $(tail -n 3 "$TMP/erreurs.log")"
    kill "$imposteur"
    wait "$imposteur" 2>/dev/null
    rm -f "$prise"
    revenir_serveur imposteur 1
    t=$EPOCHREALTIME
    touche "$f" Escape Down
    sleep 3
    touche "$f" Escape
    bureau_fin_enregistrement
    musique_depuis imposteur "$t" 0.3
    [ "$(wc -l <"$TMP/erreurs.log")" = 2 ] && ok "two lines on stderr in all" ||
        echec "$(wc -l <"$TMP/erreurs.log") lines on stderr"
    montrer_jeu
    sortir_par_le_menu "$f"
}

# No sound server yet when the game starts (nor a sound card): one line; the
# desktop's server starts while the start menu shows, and the sound is taken,
# silent until play starts its music.
son_tardif() {
    etape "no sound server at the start, one comes during the game"
    exiger sox
    scenario_bureau
    bureau_pulse_fin
    preparer_dossier
    lancer --dans "$JOUER" --son aucun PULSE_SERVER="$PULSE_SERVER"
    entrer_en_jeu
    local f=$FENETRE t
    [ "$(wc -l <"$TMP/erreurs.log")" = 1 ] && [ "$(lignes_jeu "no audio device")" = 1 ] &&
        ok "one line: $(head -n 1 "$TMP/erreurs.log")" || echec "not one line about no sound device"
    revenir_serveur tardif 1
    sleep 1.5
    t=$EPOCHREALTIME
    cliquer "$f" "$POINT_COMMENCER"
    ralentir "$f"
    sleep 3
    touche "$f" Escape
    bureau_fin_enregistrement
    musique_depuis tardif "$t" 0.3
    FIGURES+=("music $DELAI s after play started")
    [ "$(wc -l <"$TMP/erreurs.log")" = 2 ] && ok "two lines on stderr in all" ||
        echec "$(wc -l <"$TMP/erreurs.log") lines on stderr"
    montrer_jeu
    etape "figures: ${FIGURES[*]/%/;}"
    sortir_par_le_menu "$f"
}

# ------------------------------------------------------- stderr line counts

# Breaks file $1 of the working folder's data: $2 = vide (empty), tronque
# (cut in half) or hasard (random bytes).
casser() {
    local cible=$JOUER/data/$1 original=$DOSSIER_JEU/data/$1
    local taille
    taille=$(stat -c %s "$original")
    rm -f "$cible"
    case "$2" in
    vide) : >"$cible" ;;
    tronque) head -c $((taille / 2)) "$original" >"$cible" ;;
    hasard) head -c "$taille" /dev/urandom >"$cible" ;;
    esac
}

lignes() {
    bureau_ecran 1024x768x24 || fatal "no display"
    local quoi attendu motif son
    while IFS='|' read -r quoi attendu motif son; do
        etape "$quoi"
        preparer_dossier
        [ "$quoi" = "no asset folder" ] && preparer_dossier sans
        if [[ "$quoi" == broken* ]]; then
            casser sounds/bgm.ogg hasard
            casser graphics/window/menu.png tronque
            casser sounds/croc.wav vide
            casser icon.png hasard
        fi
        partie "$son" || echec "$quoi: the game did not play through: $(tail -n 5 <<<"$SORTIE_PILOTE")"
        ((LIGNES == attendu)) && ok "$quoi: $LIGNES line(s) on stderr" ||
            echec "$quoi: $LIGNES lines on stderr, not $attendu"
        [ "$(grep -c "^zorlane: $motif" "$TMP/erreurs.log")" = "$attendu" ] ||
            echec "$quoi: not $attendu line(s) of the game's saying '$motif'"
        montrer_jeu
    done <<EOF
no sound device: no sound card, no sound server|1|no audio device|aucun
no sound device listed: the audio library's own silent one|1|no audio device|rien
no asset folder|1|no asset folder|muet
broken music, picture, sound and icon|4|cannot read the|muet
everything there|0|.|muet
EOF
    fin_ecran
}

for s in "$@"; do
    case "$s" in
    ecrans) ecrans ;;
    son_perdu) son_perdu ;;
    son_revenu) son_revenu ;;
    son_tardif) son_tardif ;;
    son_imposteur) son_imposteur ;;
    lignes) lignes ;;
    *) fatal "unknown scenario $s" ;;
    esac
done

bilan desktop
