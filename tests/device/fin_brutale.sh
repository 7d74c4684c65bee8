#!/usr/bin/env bash
# Whatever ends the browser, the next one that the start-up script starts
# takes the console. SIGKILL, SIGHUP and SIGSEGV, one after another, each
# end a browser that holds the console in graphics mode, its keyboard raw
# and the terminal switch locked; after each, the next browser shows its
# start directory and takes keys; and one left with Escape after them is
# started again as well.
. "$(dirname "$0")/commun.sh"

for i in $(seq 1 6); do printf '%d\n' "$i" >"$AJOUT$ESSAI/f$i.txt"; done
ecrire_theme
demarrer
attendre_shell
attendre_premier_ecran
pid=$(navigateur)
[ -n "$pid" ] || echec "no browser process on the machine"

for signal in KILL HUP SEGV; do
    # The focus off the first entry, so that the dead browser's last frame,
    # which stays on the screen until another is drawn, cannot pass for the
    # next one's first.
    touche right
    attendre "the focus moved before SIG$signal" focus_en 0 1
    shell "kill -$signal $pid" >/dev/null
    # shellcheck disable=SC2016 # evaluated at each try
    attendre_que "a new browser after SIG$signal" eval 'p=$(navigateur); [ -n "$p" ] && [ "$p" != "$pid" ]'
    pid=$(navigateur)
    attendre "the start directory after SIG$signal" debut
done
touche right
attendre "the keys taken after the last restart" focus_en 0 1
[ "$(navigateur)" = "$pid" ] || echec "the browser ended after its first key"

# Left with Escape, the browser gives the console back as it found it
# (the terminal a dead one had), and the next one starts on it as well.
touche esc
# shellcheck disable=SC2016 # evaluated at each try
attendre_que "a new browser after Escape" eval 'p=$(navigateur); [ -n "$p" ] && [ "$p" != "$pid" ]'
attendre "the start directory after Escape" debut
touche right
attendre "the keys taken after Escape" focus_en 0 1
echo "$NOM_TEST: passed"
