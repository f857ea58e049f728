#!/usr/bin/env bash
# What a player's desktop shows of the game, on a desktop of the scenario's
# own (openbox, PulseAudio with a null sink): the windows' icon and class,
# as the window manager took them in; another window taking the focus during
# play; the game minimised.
#
# Usage: bureau.sh [--bureau] GAME CLOSE_HELPER [RUN_DIR] (tests/support/partie.sh;
# the desktop is always its own)
set -uo pipefail
. "$(dirname "$0")/../support/scenario.sh"
. "$SOURCES/tests/support/partie.sh"
[ "${1:-}" = --bureau ] || set -- --bureau "$@"
partie_debut "$@"
exiger xwininfo xmessage

# True when window $1 shows the pause screen (under 1% of its pixels differing).
montre_pause() { comparer "$1" pause && vrai "$ECART" '<' 1; }

# Escape, with window $1 in the pause screen and the focus: play goes on,
# and the pause screen goes as soon as a loaded machine lets the game draw.
reprendre() {
    local fin
    fin=$(echeance 5)
    touche "$1" Escape
    while montre_pause "$1"; do
        avant_echeance "$fin" || { echec "Escape did not resume the game"; return; }
        sleep 0.1
    done
    ok "Escape resumes the game"
}

# The loudest sample (0 to 1) of $1 seconds of sound recorded from the
# server. The recording stops once it holds that much sound, not after that
# much time: on a loaded machine the recorder takes a while to start, and a
# second of wall time could hold a few milliseconds of sound, silent between
# two notes.
niveau() {
    local fichier=$TMP/extrait.wav octets
    bureau_enregistrer "$fichier" || return
    octets=$(awk -v s="$1" 'BEGIN { print int(44 + s * 176400) }')
    for _ in $(seq 300); do
        (($(stat -c %s "$fichier" 2>/dev/null || echo 0) >= octets)) && break
        sleep 0.05
    done
    bureau_fin_enregistrement
    sox "$fichier" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }'
}
# The loudest sample of the first second, out of up to $1, in which sound
# reaches the server: a stream resumed after a long pause takes a moment to
# flow again on a loaded machine.
niveau_son() {
    local n
    for _ in $(seq "$1"); do
        n=$(niveau 1)
        awk -v n="$n" 'BEGIN { exit !(n > 0.001) }' && break
    done
    echo "$n"
}

# The first icon's size the windows carry: the game's own, unless the build
# under test is another system's whose windows reach X through a layer that
# dresses them (ZORLANE_ICONE_X as "WIDTH HEIGHT"); their class is the
# driver's CLASSE_X.
ICONE_X=${ZORLANE_ICONE_X:-128 128}
# The icon and class of window $1, the $2 incarnation: on the window, and as
# the window manager read them when it took the window in (openbox keeps
# what it read in _OB_APP_*).
verifier_icone_classe() {
    local classe vue icone
    classe=$(bureau_classe "$1")
    [ "$classe" = "\"$CLASSE_X\", \"$CLASSE_X\"" ] && ok "the $2 window's WM_CLASS is $classe" ||
        echec "the $2 window's WM_CLASS is '$classe', not \"$CLASSE_X\", \"$CLASSE_X\""
    vue=$(t xprop -id "$1" _OB_APP_NAME _OB_APP_CLASS | sed 's/^[^=]*= //' | paste -sd, -)
    [ "$vue" = "\"$CLASSE_X\",\"$CLASSE_X\"" ] &&
        ok "the window manager took the $2 window in as $vue" ||
        echec "the window manager took the $2 window in as '$vue', not $CLASSE_X"
    icone=$(bureau_icone "$1")
    [ "$icone" = "$ICONE_X" ] && ok "the $2 window carries a ${ICONE_X/ /x} _NET_WM_ICON" ||
        echec "the $2 window's _NET_WM_ICON starts with '$icone', not $ICONE_X"
}

etape "icon and WM_CLASS of the intro, play and outro windows"
lancer --son serveur
attendre_intro
verifier_icone_classe "$INTRO" intro
sleep 0.3
touche "$INTRO" Escape
attendre_fenetre "$TITRE_JEU" avec 10 "$INTRO" || fatal "no play window after Escape in the intro"
jeu=$FENETRE
verifier_icone_classe "$jeu" play
read -r x y <<<"$(bureau_position "$jeu")"
ok "the play window stands at $x,$y"

etape "another window takes the focus during play"
commencer_lent "$jeu"
sleep 1
montre_pause "$jeu" && fatal "the pause screen shows before the focus went"
son=$(niveau 1)
awk -v n="$son" 'BEGIN { exit !(n > 0.001) }' && ok "the music reaches the server during play (peak $son)" ||
    echec "no music reaches the server during play (peak '$son')"
# Another client's window, which the window manager hands the focus to.
# Times count from its start; each look at the focus costs a call of xdotool.
debut=$(maintenant)
xmessage -geometry +0+0 "another window" 2>/dev/null &
AUTRE=$!
BUREAU_PIDS+=("$AUTRE")
for _ in $(seq 200); do
    [ "$(bureau_focus)" != "$jeu" ] && break
    sleep 0.01
done
focus=$(depuis "$debut")
# Screenshots taken one after the other, each compared with the pause screen
# by the helper that takes it (a few milliseconds) and read afterwards, so
# that the time between two of them is that of a look alone.
for i in $(seq 12); do
    # When the screenshot was asked for.
    depuis "$debut" >"$TMP/instant$i"
    photo "$jeu" "$TMP/rafale$i.ppm" pause >"$TMP/ecart$i" || echo 100 >"$TMP/ecart$i"
done
ecoule=""
precedent=$focus
for i in $(seq 12); do
    if vrai "$(cat "$TMP/ecart$i")" '<' 1; then
        ecoule="between $precedent and $(cat "$TMP/instant$i") s"
        break
    fi
    precedent=$(cat "$TMP/instant$i")
done
if [ -z "$ecoule" ]; then
    for _ in $(seq 20); do
        montre_pause "$jeu" && ecoule="after $(depuis "$debut") s" && break
    done
fi
[ -n "$ecoule" ] && ok "the focus went $focus s after the other window started; the pause screen shows $ecoule" ||
    fatal "no pause screen after another window took the focus"
[ "$(bureau_focus)" != "$jeu" ] && ok "the focus is elsewhere" || echec "the game still has the focus"
son=$(niveau 2)
awk -v n="$son" 'BEGIN { exit !(n < 0.001) }' && ok "silence reaches the server in the pause (peak $son)" ||
    echec "sound reaches the server in the pause (peak '$son')"
sleep 20
en_cours && ok "the game is alive 20 s later" || fatal "the game ended in the pause"
montre_pause "$jeu" && ok "the pause screen still shows" || echec "the pause screen went away"
kill "$AUTRE" 2>/dev/null
# Where the other window stood, the game's window is blank until the game
# draws again, which a loaded machine may delay (a game that played on would
# still be caught: Escape would pause it below).
activer "$jeu"
sleep 0.3
attendre_ecran "$jeu" pause 5 && ok "the focus back, the pause screen waits for the player" ||
    echec "the pause screen went away with the focus back"
reprendre "$jeu"
son=$(niveau_son 4)
awk -v n="$son" 'BEGIN { exit !(n > 0.001) }' && ok "the music is back (peak $son)" ||
    echec "no music after resuming (peak '$son')"

etape "the game minimised during play, then brought back"
t xdotool windowminimize --sync "$jeu" 2>/dev/null || echec "could not minimise the game"
sleep 3
en_cours || fatal "the game ended while minimised"
activer "$jeu"
sleep 0.5
attendre_ecran "$jeu" pause 5 && ok "brought back, it shows the pause screen" ||
    echec "brought back, it does not show the pause screen"
reprendre "$jeu"

etape "quitting: the outro window too"
t "$FERMER" "$jeu" || fatal "could not send the close request"
attendre_outro
verifier_icone_classe "$OUTRO" outro
attendre_fin 15 || fatal "the game still runs 15 s after the close request"
((CODE_FIN == 0)) && ok "exit code 0" || echec "exit code $CODE_FIN"

bilan desktop
