#!/usr/bin/env bash
# "Force execution" runs a regular file directly, in the browsed directory:
# a script without the ".sh" extension, which Control_L alone refuses for
# want of an application, and a file whose extension has an application,
# which the force flag overrides.
. "$(dirname "$0")/commun.sh"

OUTILS=$RACINE/outils
mkdir -p "$OUTILS" "$TRAVAIL/apps"
ecrire_programme "$OUTILS/lanceur" "$TRAVAIL/lanceur.txt"
ecrire_programme "$RACINE/direct.e03" "$TRAVAIL/direct.txt"
ecrire_programme "$TRAVAIL/apps/lecteur" "$TRAVAIL/lecteur.txt"
printf 'e03\t%s' "$TRAVAIL/apps/lecteur" >"$TRAVAIL/apps.txt"
preparer
lancer

attendre "the first frame" debut_de "$RACINE"
aller_a "$RACINE" outils
touche Control_L
attendre "the folder outils" debut_de "$OUTILS"

# Without the force flag the file named lanceur has the extension
# "lanceur", which no application opens.
MESSAGE="Could not open the file."
touche Control_L
attendre "the message for lanceur" message_de ${#MESSAGE}
touche Control_L
attendre "the grid of outils again" debut_de "$OUTILS"
[ ! -e "$TRAVAIL/lanceur.txt" ] || echec "Control_L ran lanceur"

commande 2
attendre_lancement "$TRAVAIL/lanceur.txt" "lanceur" "$OUTILS"
attendre_retour "$RACINE"

# The force flag wins over the application of the extension e03.
aller_a "$RACINE" direct.e03
commande 2
attendre_lancement "$TRAVAIL/direct.txt" "direct.e03" "$RACINE"
attendre_retour "$RACINE"
[ ! -e "$TRAVAIL/lecteur.txt" ] || echec "the application ran despite the force flag"

quitter
