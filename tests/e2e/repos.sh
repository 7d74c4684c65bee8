#!/usr/bin/env bash
# At rest the browser sleeps; a held key still repeats as the library makes
# it, and single presses all arrive; SIGTERM and SIGINT end it as Escape does
# with the status a shell gives for them; a display that goes away ends it
# with status 1 instead of leaving it spinning. Runs on whichever SDL 1.2 the
# library path gives (ctest runs the suite on both).
. "$(dirname "$0")/commun.sh"

# Forty rows of four files, each with an extension drawn from a fixed
# sequence: the icons of any three rows on screen tell which rows they are.
RANDOM=22
for i in $(seq 0 159); do
    : >"$RACINE/$(printf 'f%03d.e%02d' "$i" $((RANDOM % 16)))"
done
preparer

# The wake-ups of the browser's threads so far: context switches of every
# kind, as the kernel counts them.
reveils() {
    cat /proc/"$PID"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# The focus row in the table, from the rows on screen and the focus on them;
# fails while the screen shows none of them.
ligne_focus() {
    local premier r
    for premier in $(seq 0 37); do
        grille_montre "$RACINE" $((4 * premier)) || continue
        for r in 0 1 2; do
            if focus_en "$r" 0; then
                echo $((premier + r))
                return 0
            fi
        done
    done
    return 1
}

# Reads the focus row once two captures in a row agree on it.
lire_ligne() {
    local avant='' maintenant fin=$((SECONDS + ATTENTE))
    while :; do
        if capturer && maintenant=$(ligne_focus); then
            [ "$maintenant" != "$avant" ] || { echo "$maintenant"; return; }
            avant=$maintenant
        fi
        ((SECONDS < fin)) || echec "no focus row could be read"
        sleep 0.2
    done
}

# --- At rest: a few wake-ups at most (SDL's own wait, without the sleep
# before it, wakes about 100 times a second: 500 here).
lancer
attendre "the first frame" debut_de "$RACINE"
sleep 1
avant=$(reveils)
sleep 5
apres=$(reveils)
echo "$NOM_TEST: $((apres - avant)) wake-ups over 5 s at rest"
[ $((apres - avant)) -le 25 ] || echec "$((apres - avant)) wake-ups over 5 s at rest"

# --- Single presses, each 40 ms after the last: none lost.
bas=()
for _ in $(seq 20); do bas+=(Down); done
touche "${bas[@]}"
ligne=$(lire_ligne)
[ "$ligne" -eq 20 ] || echec "20 presses of Down moved the focus to row $ligne"

# --- A held key: 2 s of Down from row 20. The library repeats it once the
# first 500 ms are over and then every 100 ms, looking at its clock every
# 10 ms and drawing a frame after each: the first move after 600 to 620 ms,
# then one every 100 to 110 ms, about 14 moves. The bounds, with a margin,
# follow the hold as long as it lasted, from at least 2 s to the end of the
# keyup, which a loaded machine can delay.
w=$(fenetre)
timeout 10 xdotool windowfocus --sync "$w" 2>>"$TRAVAIL/xdotool.log"
debut=$(date +%s%N)
timeout 10 xdotool keydown Down 2>>"$TRAVAIL/xdotool.log"
sleep 2
timeout 10 xdotool keyup Down 2>>"$TRAVAIL/xdotool.log"
tenue=$((($(date +%s%N) - debut) / 1000000))
ligne=$(lire_ligne)
moins=$(((2000 - 700) / 120))
plus=$(((tenue - 500) / 100 + 2))
echo "$NOM_TEST: $((ligne - 20)) moves for Down held 2 s (at most $tenue ms)"
if [ $((ligne - 20)) -lt "$moins" ] || [ $((ligne - 20)) -gt "$plus" ]; then
    echec "Down held for 2 s ($tenue ms at most) moved the focus $((ligne - 20)) rows, not $moins to $plus"
fi

# --- SIGTERM ends the browser.
kill -TERM "$PID"
attendre_fin
[ "$STATUT" -eq 143 ] || echec "SIGTERM ended the browser with status $STATUT"
[ ! -s "$TRAVAIL/erreurs" ] || echec "the browser wrote on its standard error after SIGTERM"

# --- SIGINT, with a menu open: the same.
lancer
attendre "the first frame of the second run" debut_de "$RACINE"
touche Shift_L
attendre "the menu" menu_sur 1
kill -INT "$PID"
attendre_fin
[ "$STATUT" -eq 130 ] || echec "SIGINT ended the browser with status $STATUT"

# --- The X server ends under the browser: status 1, soon, without a spin.
lancer
attendre "the first frame of the third run" debut_de "$RACINE"
kill -TERM "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=
fin=$((SECONDS + 5))
while vivant && ((SECONDS < fin)); do
    sleep 0.05
done
vivant && echec "the browser still runs 5 s after its display ended"
attendre_fin
[ "$STATUT" -eq 1 ] || echec "the end of the display ended the browser with status $STATUT"
grep -q . "$TRAVAIL/erreurs" || echec "the browser said nothing when its display ended"
