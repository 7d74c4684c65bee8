#!/usr/bin/env bash
# The first frame, moving the focus over the grid, and scrolling: fourteen
# files fill rows 0 to 2 and two slots of row 3, one row more than the
# screen shows.
. "$(dirname "$0")/commun.sh"

for i in $(seq 0 13); do
    printf 'contenu %d\n' "$i" >"$RACINE/$(printf 'f%02d.e%02d' "$i" "$i")"
done
preparer
lancer

# The first frame: the path at the top left, the first twelve entries in
# reading order with the icons of their extensions, the focus on the first.
attendre "the first frame" debut_de "$RACINE"
chemin_depart=$(fin_du_chemin)
longueur=${#RACINE}
# The text of the path "$RACINE/" ends about 7 pixels per byte from the left.
if [ "$chemin_depart" -lt $((longueur * 4)) ] || [ "$chemin_depart" -gt $((longueur * 10)) ]; then
    echec "the path text ends at x=$chemin_depart for a path of $((longueur + 1)) bytes"
fi

# Right moves along the row and stops at its last column: no wrap to the
# next row, so the Down that follows lands in column 3 of row 1.
touche Right
attendre "the focus on row 0, column 1" focus_en 0 1
touche Right Right
attendre "the focus on row 0, column 3" focus_en 0 3
touche Right Down
attendre "Right in the last column to do nothing" focus_en 1 3

# Left stops at column 0: the Up after it lands on row 0, column 0.
touche Left Left Left
attendre "the focus on row 1, column 0" focus_en 1 0
touche Left Up
attendre "Left in column 0 to do nothing" focus_en 0 0
verifier "the grid moved without a reason" grille_montre "$RACINE" 0

# Down to the last row on screen does not scroll yet.
touche Down Down
attendre "the focus on row 2" focus_en 2 0
verifier "the grid scrolled too early" grille_montre "$RACINE" 0

# One more Down leaves the rows on screen: the grid scrolls by one row, so
# that row 1 stands at the top and the last, short row at the bottom.
touche Down
attendre "the grid to scroll by one row" grille_montre "$RACINE" 4
verifier "the focus is not on the bottom row after scrolling" focus_en 2 0

# Down on the last row does nothing; Right goes to the row's second and last
# entry, and no further.
touche Down Right
attendre "the focus on the last entry" focus_en 2 1
touche Right Up
attendre "Right past the last entry to do nothing" focus_en 1 1
verifier "Up within the screen scrolled" grille_montre "$RACINE" 4

# Up twice more: the focus reaches row 0 of the table, and the grid scrolls
# back to show it.
touche Up
attendre "the focus on the top row on screen" focus_en 0 1
verifier "the grid scrolled before the focus left the screen" grille_montre "$RACINE" 4
touche Up
attendre "the grid to scroll back to row 0" grille_montre "$RACINE" 0
verifier "the focus is not on row 0, column 1" focus_en 0 1

# Down does nothing when the row below is too short to reach the focus
# column: from row 2, column 3, the row below holds two entries only.
touche Right Right Down Down
attendre "the focus on row 2, column 3" focus_en 2 3
touche Down Left
attendre "Down onto a short row to do nothing" focus_en 2 2
verifier "the grid scrolled onto a short row" grille_montre "$RACINE" 0

quitter
