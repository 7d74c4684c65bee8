#!/usr/bin/env bash
# A theme that names a missing image: each start of the browser fails with
# its one line, which the start-up script sends to /tmp/vitrine.log, and the
# script's loop waits between starts instead of spinning.
. "$(dirname "$0")/commun.sh"

ecrire_theme
sed -i "s|^background-image=.*|background-image=$THEME/essai/absent.bmp|" "$AJOUT$THEME/config.txt"
demarrer
attendre_shell
lignes() { shell "cat /tmp/vitrine.log 2>/dev/null | wc -l"; }
# shellcheck disable=SC2016 # evaluated at each try
attendre_que "the browser's line in the log" eval '[ "$(lignes)" -ge 1 ]'
avant=$(lignes)
sleep 6
apres=$(lignes)
# One start per second at most, and at least one more start.
[ $((apres - avant)) -ge 1 ] || echec "the browser was not started again ($avant then $apres lines)"
[ $((apres - avant)) -le 7 ] || echec "the start-up script spins: $((apres - avant)) starts in 6 s"
journal=$(shell "sort -u /tmp/vitrine.log")
[ "$(printf '%s\n' "$journal" | wc -l)" -eq 1 ] || echec "the log holds different lines: $journal"
[[ $journal == *'(): '*absent.bmp* ]] || echec "the log's line does not name the image: $journal"
echo "$NOM_TEST: passed ($journal)"
