#!/usr/bin/env bash
# A .sh program opened from the browser runs on the console, tty1, in its
# own folder, and the browser comes back by itself on its start directory.
# Escape ends the browser without a word on its log (a failure always
# leaves its line there), and the start-up script starts it again, also
# when it is still held as the browser comes back after a program.
. "$(dirname "$0")/commun.sh"
# qemu's PS/2 keyboard does not repeat a held key as a real one does: the
# kernel's own repeat stands in for it.
[ "$ARCH" != mipsel ] || ARGUMENTS_NOYAU=atkbd.softrepeat=1

mkdir -p "$AJOUT$ESSAI/d-prog"
cat >"$AJOUT$ESSAI/d-prog/marque.sh" <<'FIN'
#!/bin/sh
echo "marque.sh runs on $(tty)"
{ echo "tty=$(tty)"; echo "pwd=$(pwd)"; } >/tmp/marque.part
mv /tmp/marque.part /tmp/marque
# Held back while the test holds a key down.
while [ -e /tmp/retenir ]; do sleep 0.1; done
FIN
chmod 755 "$AJOUT$ESSAI/d-prog/marque.sh"
printf 'x\n' >"$AJOUT$ESSAI/fichier.txt"
ecrire_theme
demarrer
attendre_shell
attendre_premier_ecran
pid=$(navigateur)
[ -n "$pid" ] || echec "no browser process on the machine"

aller_a d-prog
touche ctrl
attendre "the folder d-prog" eval 'etat_normal && icone_est 0 0 sh && focus_en 0 0'
touche ctrl
# shellcheck disable=SC2016 # evaluated at each try
attendre_que "the program's mark" eval '[ "$(shell "cat /tmp/marque 2>/dev/null")" != "" ]'
marque=$(shell "cat /tmp/marque")
[ "$marque" = "tty=/dev/tty1
pwd=$ESSAI/d-prog" ] || echec "the program left: $marque"
attendre "the start directory after the program" debut
[ "$(navigateur)" = "$pid" ] || echec "the browser came back as process '$(navigateur)' instead of $pid"

# Escape: the process ends, a new one shows the start directory.
touche esc
# shellcheck disable=SC2016 # evaluated at each try
attendre_que "a new browser process" eval 'p=$(navigateur); [ -n "$p" ] && [ "$p" != "$pid" ]'
attendre "the start directory after Escape" debut

# Escape held down while the program runs and until the browser is back:
# the console repeats it, and the restarted browser takes the repeat for a
# press, as it would a new one. The start-up script brings it back, and
# once the key is up the browser stays and takes keys again.
echap() { # true (down) or false (up)
    qmp "{\"execute\":\"input-send-event\",\"arguments\":{\"events\":[{\"type\":\"key\",\"data\":{\"down\":$1,\"key\":{\"type\":\"qcode\",\"data\":\"esc\"}}}]}}"
}
pid=$(navigateur)
aller_a d-prog
touche ctrl
attendre "the folder d-prog again" eval 'etat_normal && icone_est 0 0 sh && focus_en 0 0'
shell "rm /tmp/marque; touch /tmp/retenir"
touche ctrl
# shellcheck disable=SC2016 # evaluated at each try
attendre_que "the program's mark again" eval '[ "$(shell "cat /tmp/marque 2>/dev/null")" != "" ]'
echap true
shell "rm /tmp/retenir"
# shellcheck disable=SC2016 # evaluated at each try
attendre_que "the held Escape ending the browser" eval 'p=$(navigateur); [ -n "$p" ] && [ "$p" != "$pid" ]'
echap false
attendre "the start directory once Escape is up" debut
pid=$(navigateur)
touche right
attendre "the focus moved once Escape is up" focus_en 0 1
[ "$(navigateur)" = "$pid" ] || echec "the browser ended after Escape was up"
journal=$(shell "cat /tmp/vitrine.log")
[ -z "$journal" ] || echec "the browser wrote on its log: $journal"
echo "$NOM_TEST: passed"
