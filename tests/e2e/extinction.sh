#!/usr/bin/env bash
# screen-off: after the set time without a key the window shows a black
# frame, and the browser still sleeps; the next press, held long enough to
# repeat, brings the same frame back and moves nothing; the press after it
# acts. The shortest time the setting takes, 10, with a second of 300 ms
# (VITRINE_TEST_SECOND_MS, which only tests give): 3 s.
. "$(dirname "$0")/commun.sh"

for i in $(seq 0 7); do : >"$RACINE/$(printf 'f%d.e%02d' "$i" "$i")"; done
preparer
printf '\n%s' screen-off=10 >>"$TRAVAIL/config.txt"
lancer env VITRINE_TEST_SECOND_MS=300

# The wake-ups of the browser's threads so far, as tests/e2e/repos.sh counts
# them.
reveils() {
    cat /proc/"$PID"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

noir() {
    [ "$(analyser nombre 0 0 320 240 0 0 0)" -eq 76800 ]
}

attendre "the first frame" debut_de "$RACINE"
premiere=$(analyser empreinte 0 0 320 240)
attendre "the screen to go off" noir

# Off, the browser sleeps as it did on.
sleep 0.5
avant=$(reveils)
sleep 2
apres=$(reveils)
echo "$NOM_TEST: $((apres - avant)) wake-ups over 2 s with the screen off"
[ $((apres - avant)) -le 10 ] || echec "$((apres - avant)) wake-ups over 2 s with the screen off"
if ! capturer || ! noir; then
    echec "the screen came back on by itself"
fi

# Down held for 1.2 s wakes the screen; neither it nor its repeats (from
# 500 ms on) move the focus.
w=$(fenetre)
timeout 10 xdotool windowfocus --sync "$w" keydown Down 2>>"$TRAVAIL/xdotool.log"
sleep 1.2
timeout 10 xdotool keyup Down 2>>"$TRAVAIL/xdotool.log"
attendre "the first press to bring the frame back" debut_de "$RACINE"
[ "$(analyser empreinte 0 0 320 240)" = "$premiere" ] ||
    echec "the frame that came back is not the one that went off"

# The next press acts.
touche Down
attendre "the second press to move the focus" focus_en 1 0

# The time counts again from that press: off, then on again for Escape.
attendre "the screen to go off again" noir
touche Down
attendre "the screen to come back on" focus_en 1 0
quitter
