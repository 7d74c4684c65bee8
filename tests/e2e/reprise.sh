#!/usr/bin/env bash
# resume=yes: after a program started three folders down, the browser comes
# back in that folder with the focus on the program, whether it ran directly
# or through apps.txt; the place it is given is on its command line.
. "$(dirname "$0")/commun.sh"

TROIS=$RACINE/un/deux/trois
SCRIPT="j'eu \$x.sh"
mkdir -p "$TROIS" "$TRAVAIL/apps"
for nom in a.e00 b.e01 c.e02 d.e04 e.e05 film.e03; do
    printf 'x\n' >"$TROIS/$nom"
done
ecrire_programme "$TROIS/$SCRIPT" "$TRAVAIL/script.txt"
ecrire_programme "$TRAVAIL/apps/lecteur" "$TRAVAIL/lecteur.txt"
printf 'e03\t%s' "$TRAVAIL/apps/lecteur" >"$TRAVAIL/apps.txt"
preparer
printf '\nresume=yes' >>"$TRAVAIL/config.txt"
lancer

attendre "the first frame" debut_de "$RACINE"
dossier=$RACINE
for nom in un deux trois; do
    aller_a "$dossier" "$nom"
    touche Control_L
    dossier=$dossier/$nom
    attendre "the folder $nom" debut_de "$dossier"
done
chemin_trois=$(empreinte_chemin)

# The grid shows the folder from its first row, the focus on that entry.
revenu_sur() { # directory name
    local k
    k=$(position "$1" "$2")
    etat_normal && grille_montre "$1" 0 && focus_en $((k / 4)) $((k % 4))
}

# After a launch: the browser again, given the entry's path as its one
# argument, in trois with the focus on the entry.
attendre_reprise() { # name
    attendre_que "the browser to start again" est_le_navigateur
    attendre_que "the browser's new window" a_une_fenetre
    local arguments
    arguments=$(tr '\0' '\n' <"/proc/$PID/cmdline")
    [ "$arguments" = "$VITRINE
$TROIS/$1" ] || echec "the browser came back with the arguments:
$arguments"
    attendre "trois with the focus on $1" revenu_sur "$TROIS" "$1"
    [ "$(empreinte_chemin)" = "$chemin_trois" ] || echec "the path is not trois's after $1"
}

aller_a "$TROIS" "$SCRIPT"
touche Control_L
attendre_lancement "$TRAVAIL/script.txt" "the script" "$TROIS"
attendre_reprise "$SCRIPT"

# From the place resumed, the focus moves on as usual.
touche Up Up Left Left Left
attendre "the focus on the first entry" focus_en 0 0
aller_a "$TROIS" film.e03
touche Control_L
attendre_lancement "$TRAVAIL/lecteur.txt" "the application" "$TRAVAIL/apps" "$TROIS/film.e03"
attendre_reprise film.e03

quitter
