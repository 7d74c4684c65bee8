#!/usr/bin/env bash
# Running a program from the grid with Control_L. A ".sh" script runs in the
# browsed directory with no argument; a file with an associated application
# is handed to that application, which runs in its own folder. Each time the
# browser is gone while the program runs, and afterwards starts again by
# itself, in a new window that shows the start directory.
. "$(dirname "$0")/commun.sh"

JEUX=$RACINE/jeux
SCRIPT="g'o \$x.sh"
mkdir -p "$JEUX" "$TRAVAIL/apps"
ecrire_programme "$JEUX/$SCRIPT" "$TRAVAIL/script.txt"
printf 'n\n' >"$JEUX/note.e01"
printf 'film\n' >"$RACINE/film.e03"
ecrire_programme "$TRAVAIL/apps/lecteur" "$TRAVAIL/lecteur.txt"
printf 'e03\t%s' "$TRAVAIL/apps/lecteur" >"$TRAVAIL/apps.txt"
preparer
lancer

attendre "the first frame" debut_de "$RACINE"
chemin_racine=$(empreinte_chemin)

aller_a "$RACINE" jeux
touche Control_L
attendre "the folder jeux" debut_de "$JEUX"
aller_a "$JEUX" "$SCRIPT"
touche Control_L
attendre_lancement "$TRAVAIL/script.txt" "the script" "$JEUX"

attendre_retour "$RACINE"
[ "$(empreinte_chemin)" = "$chemin_racine" ] || echec "the path differs after the restart"

# The restarted browser works: it opens a file with its application.
aller_a "$RACINE" film.e03
touche Control_L
attendre_lancement "$TRAVAIL/lecteur.txt" "the application" "$TRAVAIL/apps" "$RACINE/film.e03"

attendre_retour "$RACINE"
[ "$(empreinte_chemin)" = "$chemin_racine" ] || echec "the path differs after the second restart"

quitter
