#!/usr/bin/env bash
# At rest on its first screen the browser sleeps: its wake-ups (context
# switches of all its threads) and CPU ticks over 10 s, read on the machine
# through the serial shell beside a sleep process read the same way. Then
# SIGTERM ends it as Escape does: the console is back in text mode, its
# keyboard out of raw mode.
#
# VITRINE_REPOS_DUREE sets the seconds at rest (the figures of
# docs/performance.md take 30).
. "$(dirname "$0")/commun.sh"

DUREE=${VITRINE_REPOS_DUREE:-10}
for i in $(seq 1 6); do printf '%d\n' "$i" >"$AJOUT$ESSAI/f$i.txt"; done
ecrire_theme
demarrer
attendre_shell
attendre_premier_ecran
pid=$(navigateur)
[ -n "$pid" ] || echec "no browser process on the machine"

# Wake-ups and CPU ticks (user and system) of a process, over all its threads.
releve() { # pid
    shell "cat /proc/$1/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ { n += \$2 } END { printf \"%d \", n }'; cat /proc/$1/task/*/stat | awk '{ t += \$14 + \$15 } END { print t }'"
}

shell "sleep $((DUREE + 20)) >/dev/null 2>&1 & echo \$! >/tmp/dormeur" >/dev/null
dormeur=$(shell "cat /tmp/dormeur")
sleep 2
read -r n0 t0 < <(releve "$pid")
read -r s0 u0 < <(releve "$dormeur")
sleep "$DUREE"
read -r n1 t1 < <(releve "$pid")
read -r s1 u1 < <(releve "$dormeur")
shell "kill $dormeur" >/dev/null
hz=$(shell "getconf CLK_TCK 2>/dev/null || echo 100")
echo "$NOM_TEST: at rest over $DUREE s: $((n1 - n0)) wake-ups, $(((t1 - t0) * 1000 / hz)) ms of CPU;" \
    "a sleep beside it: $((s1 - s0)) wake-ups, $(((u1 - u0) * 1000 / hz)) ms" >&2
# SDL's own wait wakes about 95 times a second here.
[ $((n1 - n0)) -le $((2 * DUREE)) ] || echec "$((n1 - n0)) wake-ups over $DUREE s at rest"

# The start-up script starts the browser again a second after it ends: held
# still meanwhile, so that the console can be read as the browser left it.
script=$(shell "cat /proc/$pid/stat | cut -d' ' -f4")
shell "kill -STOP $script; kill -TERM $pid" >/dev/null
fini() {
    local etat
    etat=$(shell "sed -n 's/^State:[[:space:]]*//p' /proc/$pid/status 2>/dev/null | cut -c1")
    [ -z "$etat" ] || [ "$etat" = Z ]
}
attendre_que "the browser to end on SIGTERM" fini
# The console is back in text mode: it draws its text over the browser's
# last frame, and where its mode differs from the browser's (mipsel: the
# browser's 320 x 240 shows double-scanned as 320 x 480) it has its own mode
# again. Its keyboard gives text: a line typed on it reads as that line.
qmp "{\"execute\":\"screendump\",\"arguments\":{\"filename\":\"$TRAVAIL/console.ppm\"}}"
mode=$(head -c 15 "$TRAVAIL/console.ppm" | sed -n 2p)
case $mode in
"") echec "no screen dump after SIGTERM" ;;
"320 480" | "320 240") attendre "the console's text over the browser's frame" eval '! debut' ;;
esac
touche a b ret
ligne=$(shell "timeout 5 head -n 1 /dev/tty1 || true")
shell "kill -CONT $script" >/dev/null
[ "$ligne" = ab ] || echec "the console's keyboard gave '$ligne' for a, b and Return after SIGTERM"
attendre "the start-up script to start the browser again" debut
