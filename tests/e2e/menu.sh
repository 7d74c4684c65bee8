#!/usr/bin/env bash
# The menu: Shift_L opens it on "Open", Down and Up run through its eight
# entries in a ring, Shift_L and Alt_L close it, Escape does nothing in it.
# The commands that need a folder or a regular file leave it open on the
# wrong kind, and "Open" enters a folder.
. "$(dirname "$0")/commun.sh"

mkdir "$RACINE/sous"
printf 'x\n' >"$RACINE/sous/dedans.e05"
printf 'y\n' >"$RACINE/fichier.e01"
printf 'z\n' >"$RACINE/autre.e02"
preparer
lancer

attendre "the first frame" debut_de "$RACINE"
chemin_racine=$(empreinte_chemin)

# Opening: the menu background and the strip on "Open".
touche Shift_L
attendre "the menu to open on 'Open'" menu_sur 1

# Down runs through the entries' codes in their order and back to the
# first; Up the other way.
for code in "${MENU_CODES[@]:1}" "${MENU_CODES[0]}"; do
    touche Down
    attendre "Down to the entry of code $code" menu_sur "$code"
done
for ((rang = ${#MENU_CODES[@]} - 1; rang >= 0; rang--)); do
    touche Up
    attendre "Up to the entry of code ${MENU_CODES[rang]}" menu_sur "${MENU_CODES[rang]}"
done

# Escape does nothing in the menu: the browser is still there and the Down
# after it moves the strip.
touche Escape Down
attendre "Escape to leave the menu open" menu_sur 2

# Shift_L closes it, and the grid shows again as it was.
touche Shift_L
attendre "Shift_L to close the menu" debut_de "$RACINE"

# It opens again on "Open", whatever was highlighted before.
touche Shift_L
attendre "the menu to open again on 'Open'" menu_sur 1

# Alt_L closes it too, without going to the parent directory.
touche Alt_L
attendre "Alt_L to close the menu" debut_de "$RACINE"
[ "$(empreinte_chemin)" = "$chemin_racine" ] || echec "Alt_L in the menu changed the directory"

# "Force execution" on a folder and "Paste Into Folder" on a regular file do
# nothing and leave the menu open: the Down after Control_L moves the strip.
aller_a "$RACINE" sous
commande 2
touche Down
attendre "the menu to stay open after 'Force execution' on a folder" menu_sur 3
touche Shift_L
attendre "the menu closed" etat_normal

touche Up Left Left Left
attendre "the focus on the first entry" focus_en 0 0
aller_a "$RACINE" fichier.e01
commande 5
touche Down
attendre "the menu to stay open after 'Paste Into Folder' on a file" menu_sur 6
touche Alt_L
attendre "the menu closed" etat_normal
verifier "the grid changed" grille_montre "$RACINE" 0
[ "$(ls -A "$RACINE/sous")" = dedans.e05 ] || echec "sous changed: $(ls -A "$RACINE/sous")"

# "Open" on a folder enters it, with the menu closed and the focus on its
# first entry.
touche Up Left Left Left
attendre "the focus on the first entry" focus_en 0 0
aller_a "$RACINE" sous
commande 1
attendre "'Open' to enter sous" debut_de "$RACINE/sous"
[ "$(empreinte_chemin)" != "$chemin_racine" ] || echec "the path did not change in sous"

quitter
