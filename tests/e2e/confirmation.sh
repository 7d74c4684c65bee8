#!/usr/bin/env bash
# confirm-delete=yes: "Delete" asks first in the message box, with the
# entry's name cut as its label is and "A : Delete" for a hint. Any other
# key than A closes the box and the menu and deletes nothing; A deletes,
# but not a press of A held from the one that chose "Delete".
. "$(dirname "$0")/commun.sh"

DOSSIER="vieux 'dossier"
mkdir -p "$RACINE/$DOSSIER/sous" "$RACINE/garder"
printf 'z\n' >"$RACINE/$DOSSIER/sous/profond.e04"
printf 'g\n' >"$RACINE/garder/g.e01"
printf 'r\n' >"$RACINE/reste.e02"
preparer
printf '\nconfirm-delete=yes' >>"$TRAVAIL/config.txt"
lancer

# The question: a message line of n bytes, and a hint that reaches further
# right than "A : OK" does.
question_de() { # length in bytes
    message_de "$1" && [ "$(compter blanc 250 226 70 14)" -gt 10 ]
}
# Delete "vieux 'dos"?
LONGUEUR=20

attendre "the first frame" debut_de "$RACINE"
aller_a "$RACINE" "$DOSSIER"
k=$(position "$RACINE" "$DOSSIER")
commande 6
attendre "the question" question_de $LONGUEUR
touche Down
attendre "the menu and the box to close" etat_normal
verifier "the focus left the folder" focus_en $((k / 4)) $((k % 4))
[ -f "$RACINE/$DOSSIER/sous/profond.e04" ] || echec "the folder went although the answer was no"

commande 6
attendre "the question again" question_de $LONGUEUR
touche Control_L
attendre_que "the folder to be deleted" test ! -e "$RACINE/$DOSSIER"
attendre "the start directory re-read without the folder" debut_de "$RACINE"
[ -f "$RACINE/garder/g.e01" ] || echec "another folder went too"
quitter

# With the ok action on a key that repeats when held (the modifier keys do
# not): held on "Delete" well past the repeat's delay, it shows the question
# and leaves it standing; a fresh press answers it.
printf '\nkey-ok=return' >>"$TRAVAIL/config.txt"
lancer
attendre "the first frame again" debut_de "$RACINE"
aller_a "$RACINE" garder
touche Shift_L
attendre "the menu with 'Open' highlighted" menu_sur 1
touche Down Down Down Down Down
attendre "the menu strip on 'Delete'" menu_sur 6
timeout 10 xdotool windowfocus --sync "$(fenetre)" keydown Return 2>>"$TRAVAIL/xdotool.log"
sleep 1.5
timeout 10 xdotool keyup Return 2>>"$TRAVAIL/xdotool.log"
attendre "the question after Return was held" question_de 16
[ -d "$RACINE/garder" ] || echec "a held Return answered the question"
touche Return
attendre_que "garder to be deleted" test ! -e "$RACINE/garder"
# Keys pressed before the grid comes back are dropped: wait for it.
attendre "the start directory re-read without garder" debut_de "$RACINE"
quitter
