#!/usr/bin/env bash
# The jumps on the keys the demo theme gives them, as the device's keyboard
# sends them (Page Down, Page Up, Tab, Backspace), and full-name=yes: a
# sorted folder of three runs, 20 names in a, 9 in b and 3 long ones in C,
# eight full rows in all.
. "$(dirname "$0")/commun.sh"

LONG="Castlevania - Symphony of the Night"
triees=()
for i in $(seq -w 1 20); do triees+=("a$i.txt"); done
for i in $(seq 1 9); do triees+=("b$i.sh"); done
for i in 0 1 2; do triees+=("$LONG $i.txt"); done
for nom in "${triees[@]}"; do printf 'x\n' >"$ARBRE/$nom"; done
ecrire_theme "$(texte_config "$ESSAI/" fonts/DejaVuSans.ttf "$THEME/essai")
sort-order=name
full-name=yes
key-page-down=page down
key-page-up=page up
key-next-letter=tab
key-previous-letter=backspace"
demarrer
attendre_shell
# The grid's order is the sorted one, not the folder's.
ENTREES=("${triees[@]}")
attendre_premier_ecran

touche pgdn
attendre "Page Down to move a screen" eval 'grille_montre 12 && focus_en 0 0'
touche tab
attendre "Tab to reach the first b" eval 'grille_montre 12 && focus_en 2 0'
# The first C, row 7, at the bottom of the screen: its whole name of 41
# bytes, moved right to the screen's left edge, reaches past x = 200.
nom_entier_en_bas() {
    grille_montre 20 && [ "$(compter focus 0 216 6 17)" -gt 20 ] &&
        [ "$(compter focus 200 216 50 17)" -gt 200 ]
}
touche tab
attendre "Tab to reach the first C, its whole name on show" nom_entier_en_bas
touche backspace
attendre "Backspace to reach the first b" eval 'grille_montre 20 && focus_en 0 0'
touche pgup
attendre "Page Up to move a screen" eval 'grille_montre 8 && focus_en 0 0'
touche pgup
attendre "Page Up to stop at row 0" debut
echo "$NOM_TEST: passed"
