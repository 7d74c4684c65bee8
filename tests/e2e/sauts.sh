#!/usr/bin/env bash
# The page and letter jumps on their keys (Page Down, Page Up, Tab,
# Backspace), and full-name=yes: the focused entry's whole name. A sorted
# folder of three runs: 20 names in a, 9 in b, 3 long ones in C, eight full
# rows in all.
. "$(dirname "$0")/commun.sh"

for i in $(seq -w 0 19); do : >"$RACINE/a$i.e00"; done
for i in $(seq 0 8); do : >"$RACINE/b$i.e01"; done
LONG="Castlevania - Symphony of the Night"
for i in 0 1 2; do : >"$RACINE/$LONG $i.e02"; done
preparer
printf '\n%s' sort-order=name full-name=yes 'key-page-down=page down' 'key-page-up=page up' \
    key-next-letter=tab key-previous-letter=backspace >>"$TRAVAIL/config.txt"
lancer

# The icon colour of the entry in sorted reading order k.
couleur_de() { # k
    if [ "$1" -lt 20 ]; then echo e00
    elif [ "$1" -lt 29 ]; then echo e01
    elif [ "$1" -lt 32 ]; then echo e02
    else echo fond
    fi
}

# The grid shows the sorted entries from row r on, and the focus stands on
# screen slot (fr, fc).
vue_de() { # r fr fc
    local k
    for k in $(seq 0 11); do
        icone_est $((k / 4)) $((k % 4)) "$(couleur_de $(($1 * 4 + k)))" || return 1
    done
    focus_en "$2" "$3"
}

attendre "the first frame" vue_de 0 0 0

# A page: the focus and the grid move by three rows.
touche Next
attendre "Page Down to move a screen" vue_de 3 0 0

# The next letter: the first b, row 5, shows already; then the first C,
# row 7, at the bottom of the screen.
touche Tab
attendre "Tab to reach the first b" vue_de 3 2 0
touche Tab
# The whole name of 41 bytes, centred under the second icon (x = 120),
# moved right to the screen's left edge: 287 pixels by the estimate. A
# label would keep 10 bytes, from x = 85 to about 160.
nom_entier_en_bas() {
    for k in $(seq 0 11); do
        icone_est $((k / 4)) $((k % 4)) "$(couleur_de $((20 + k)))" || return 1
    done
    [ "$(compter focus 0 216 6 17)" -gt 20 ] && [ "$(compter focus 200 216 50 17)" -gt 200 ] &&
        [ "$(compter focus 0 56 320 17)" -eq 0 ] && [ "$(compter focus 0 136 320 17)" -eq 0 ]
}
attendre "Tab to reach the first C, its whole name on show" nom_entier_en_bas
# At the last run nothing moves.
touche Tab
sleep 0.3
verifier "Tab past the last run moved the focus" nom_entier_en_bas

# Back to the first b, then a page up twice: the second stops at row 0.
touche BackSpace
attendre "Backspace to reach the first b" vue_de 5 0 0
touche Prior
attendre "Page Up to move a screen" vue_de 2 0 0
touche Prior
attendre "Page Up to stop at row 0" vue_de 0 0 0

# With the menu open the jumps do nothing.
touche Shift_L
attendre "the menu" menu_sur 1
touche Next Tab
sleep 0.3
verifier "a jump key moved the menu's strip" menu_sur 1
touche Shift_L
attendre "the grid as it was" vue_de 0 0 0

quitter
