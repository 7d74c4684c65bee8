#!/usr/bin/env bash
# A .sh program opened from the browser runs on the console, tty1, in its
# own folder, and the browser comes back by itself on its start directory.
# Escape ends the browser without a word on its log (a failure always
# leaves its line there), and the start-up script starts it again.
. "$(dirname "$0")/commun.sh"

mkdir -p "$AJOUT$ESSAI/d-prog"
cat >"$AJOUT$ESSAI/d-prog/marque.sh" <<'FIN'
#!/bin/sh
echo "marque.sh runs on $(tty)"
{ echo "tty=$(tty)"; echo "pwd=$(pwd)"; } >/tmp/marque.part
mv /tmp/marque.part /tmp/marque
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
attendre_que "the program's mark" eval '[ "$(shell "cat /tmp/marque 2>/dev/null")" != "" ]'
marque=$(shell "cat /tmp/marque")
[ "$marque" = "tty=/dev/tty1
pwd=$ESSAI/d-prog" ] || echec "the program left: $marque"
attendre "the start directory after the program" debut
[ "$(navigateur)" = "$pid" ] || echec "the browser came back as process '$(navigateur)' instead of $pid"

# Escape: the process ends, a new one shows the start directory.
touche esc
attendre_que "a new browser process" eval 'p=$(navigateur); [ -n "$p" ] && [ "$p" != "$pid" ]'
attendre "the start directory after Escape" debut
journal=$(shell "cat /tmp/vitrine.log")
[ -z "$journal" ] || echec "the browser wrote on its log: $journal"
echo "$NOM_TEST: passed"
