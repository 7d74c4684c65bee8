#!/usr/bin/env bash
# "Copy", "Paste Into Folder", "Paste" and "Delete" on real files whose
# names hold characters that the shell treats specially: the copies land
# where they should, the deleted entry goes with its contents, nothing else
# is touched, and the grid shows the result; a paste that cp fails shows
# a message.
. "$(dirname "$0")/commun.sh"

DOC="d 'o\$c.e00"
DOSSIER_HOSTILE="v;x 'y"
printf 'original\n' >"$RACINE/$DOC"
mkdir "$RACINE/boite" "$RACINE/autre" "$RACINE/$DOSSIER_HOSTILE" "$RACINE/$DOSSIER_HOSTILE/sous"
printf 'x\n' >"$RACINE/boite/x.e01"
printf 'y\n' >"$RACINE/autre/y.e02"
printf 'z\n' >"$RACINE/$DOSSIER_HOSTILE/sous/profond.e04"
# What an unquoted "rm -R -f .../v;x 'y" would remove.
printf 'v\n' >"$RACINE/v"
preparer
lancer

arbre() { (cd "$RACINE" && find . | LC_ALL=C sort); }
arbre_depart=$(arbre)

attendre "the first frame" debut_de "$RACINE"

retour_au_debut() {
    touche Up Up Left Left Left
    attendre "the focus on the first entry" focus_en 0 0
}

# "Copy" only records the entry: the menu closes and no file appears.
aller_a "$RACINE" "$DOC"
commande 3
k=$(position "$RACINE" "$DOC")
attendre "the menu to close after 'Copy'" etat_normal
verifier "the focus moved after 'Copy'" focus_en $((k / 4)) $((k % 4))
[ "$(arbre)" = "$arbre_depart" ] || echec "'Copy' changed the tree"

# "Paste Into Folder" on boite puts the copy inside it, and keeps the focus
# on boite.
retour_au_debut
aller_a "$RACINE" boite
commande 5
attendre_que "the copy inside boite" test -f "$RACINE/boite/$DOC"
k=$(position "$RACINE" boite)
attendre "the grid after 'Paste Into Folder'" etat_normal
verifier "the focus left boite after the paste" focus_en $((k / 4)) $((k % 4))
verifier "the start directory shows other entries" grille_montre "$RACINE" 0
[ "$(cat "$RACINE/boite/$DOC")" = original ] || echec "the copy in boite has other contents"

# The grid of boite shows the copy.
touche Control_L
attendre "boite with the copy" debut_de "$RACINE/boite"
touche Alt_L
attendre "the start directory" debut_de "$RACINE"

# "Paste" in another folder copies the same entry again: the clipboard
# still names it.
aller_a "$RACINE" autre
touche Control_L
attendre "the folder autre" debut_de "$RACINE/autre"
commande 4
attendre_que "the copy in autre" test -f "$RACINE/autre/$DOC"
attendre "autre re-read with the copy" debut_de "$RACINE/autre"
[ "$(cat "$RACINE/autre/$DOC")" = original ] || echec "the copy in autre has other contents"

# "Delete" removes the copy in autre; the focus goes back to the first
# entry.
aller_a "$RACINE/autre" "$DOC"
commande 6
attendre_que "the copy in autre to be deleted" test ! -e "$RACINE/autre/$DOC"
attendre "autre re-read without the copy" debut_de "$RACINE/autre"
[ "$(ls -A "$RACINE/autre")" = y.e02 ] || echec "autre holds: $(ls -A "$RACINE/autre")"

# "Delete" on a folder removes it with everything inside, and only it.
touche Alt_L
attendre "the start directory" debut_de "$RACINE"
aller_a "$RACINE" "$DOSSIER_HOSTILE"
commande 6
attendre_que "the folder to be deleted" test ! -e "$RACINE/$DOSSIER_HOSTILE"
attendre "the start directory re-read without the folder" debut_de "$RACINE"

attendu=$( (
    echo "$arbre_depart" | grep -v "^\./v;x"
    echo "./boite/$DOC"
) | LC_ALL=C sort)
[ "$(arbre)" = "$attendu" ] || echec "the tree is not as expected:
$(diff <(echo "$attendu") <(arbre))"
[ "$(cat "$RACINE/$DOC")" = original ] || echec "the copied file changed"
[ "$(cat "$RACINE/v")" = v ] || echec "the file v changed"

# The copied file deleted behind the browser's back: a paste fails, and the
# screen says so, in the folder that holds the file as well as elsewhere.
rm "$RACINE/$DOC"
MESSAGE="The paste did not finish."
commande 4
attendre "the message after a paste of a file gone" message_de ${#MESSAGE}
touche Control_L
attendre "the start directory after the message" debut_de "$RACINE"
aller_a "$RACINE" autre
touche Control_L
attendre "the folder autre" debut_de "$RACINE/autre"
commande 4
attendre "the message after a paste of a file gone" message_de ${#MESSAGE}
touche Control_L
attendre "autre after the message" debut_de "$RACINE/autre"
[ "$(ls -A "$RACINE/autre")" = y.e02 ] || echec "autre holds: $(ls -A "$RACINE/autre")"
# cp's own reason goes to the browser's standard error, once a paste; the
# browser adds nothing there.
if [ "$(grep -c "^cp: cannot stat '" "$TRAVAIL/erreurs")" -ne 2 ] ||
    [ "$(wc -l <"$TRAVAIL/erreurs")" -ne 2 ]; then
    echec "the standard error is not cp's two lines"
fi
: >"$TRAVAIL/erreurs"

quitter
