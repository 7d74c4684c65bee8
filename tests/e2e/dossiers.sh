#!/usr/bin/env bash
# Entering a folder with Control_L and going back up with Alt_L: the path at
# the top and the grid follow, and the focus lands on the first entry.
. "$(dirname "$0")/commun.sh"

mkdir -p "$RACINE/alpha" "$RACINE/beta" "$RACINE/alpha/ga"
printf 'a\n' >"$RACINE/alpha/un.e00"
printf 'b\n' >"$RACINE/alpha/deux.e01"
printf 'c\n' >"$RACINE/alpha/ga/trois.e02"
printf 'd\n' >"$RACINE/quatre.e03"
printf 'e\n' >"$RACINE/beta/cinq.e04"
# Hidden names are not shown.
printf 'f\n' >"$RACINE/alpha/.cache"
preparer
lancer

attendre "the first frame" debut_de "$RACINE"
chemin_racine=$(empreinte_chemin)
fin_racine=$(fin_du_chemin)

aller_a "$RACINE" alpha
touche Control_L
attendre "the folder alpha" debut_de "$RACINE/alpha"
[ "$(empreinte_chemin)" != "$chemin_racine" ] || echec "the path did not change in alpha"
fin_alpha=$(fin_du_chemin)
[ "$fin_alpha" -gt $((fin_racine + 10)) ] ||
    echec "the path in alpha ends at x=$fin_alpha, the start path at x=$fin_racine"

# One level deeper, then back up twice.
aller_a "$RACINE/alpha" ga
touche Control_L
attendre "the folder alpha/ga" debut_de "$RACINE/alpha/ga"
[ "$(fin_du_chemin)" -gt $((fin_alpha + 10)) ] || echec "the path in ga is not longer"

touche Alt_L
attendre "Alt_L back to alpha" debut_de "$RACINE/alpha"
[ "$(fin_du_chemin)" -eq "$fin_alpha" ] || echec "the path in alpha changed on the way back"

# The focus lands on the parent's first entry, not on the folder left.
touche Right
attendre "the focus on alpha's second entry" focus_en 0 1
touche Alt_L
attendre "Alt_L back to the start directory" debut_de "$RACINE"
[ "$(empreinte_chemin)" = "$chemin_racine" ] || echec "the path differs from the first frame"

# Another folder of the same level.
aller_a "$RACINE" beta
touche Control_L
attendre "the folder beta" debut_de "$RACINE/beta"
touche Alt_L
attendre "Alt_L back from beta" debut_de "$RACINE"
[ "$(empreinte_chemin)" = "$chemin_racine" ] || echec "the path differs after beta"

quitter
