#!/usr/bin/env bash
# "Shut Down" and "Restart" replace the browser with poweroff and reboot,
# found along PATH, with no argument. The PATH given to the browser starts
# with stand-ins that only record how they were started (commun.sh refuses
# to go on unless both names resolve to them), so the machine's own
# commands are never reached.
. "$(dirname "$0")/commun.sh"

printf 'x\n' >"$RACINE/fichier.e00"
preparer

# Each run ends in the stand-in: the process ends with its status 0, having
# recorded its argument list and the browser's working directory.
verifier_temoin() { # command name
    local attendu="argc=1
argv[0]=$1
cwd=$TRAVAIL"
    attendre_que "the stand-in's record" test -s "$TEMOIGNAGE"
    verifier_releve "$TEMOIGNAGE" "the stand-in" "$attendu"
    [ ! -s "$TRAVAIL/erreurs" ] || echec "the browser wrote on its standard error"
}

# "Shut Down", reached with Down from "Open".
lancer
attendre "the first frame" debut_de "$RACINE"
commande 10
attendre_fin
[ "$STATUT" -eq 0 ] || echec "the run of 'Shut Down' ended with status $STATUT"
verifier_temoin poweroff

# "Restart", reached with Up from "Open".
rm -f "$TEMOIGNAGE"
lancer
attendre "the first frame of the second run" debut_de "$RACINE"
touche Shift_L
attendre "the menu" menu_sur 1
touche Up
attendre "Up from 'Open' to 'Restart'" menu_sur 11
touche Control_L
attendre_fin
[ "$STATUT" -eq 0 ] || echec "the run of 'Restart' ended with status $STATUT"
verifier_temoin reboot
