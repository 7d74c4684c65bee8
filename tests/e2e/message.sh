#!/usr/bin/env bash
# Opening what cannot be opened: a file whose extension has no application,
# and a symbolic link (neither folder nor regular file). The message box
# covers the screen until Control_L acknowledges it, and meanwhile Escape
# and the arrows do nothing.
. "$(dirname "$0")/commun.sh"

printf 'texte\n' >"$RACINE/notes.e00"
printf 'autre\n' >"$RACINE/second.e01"
ln -s notes.e00 "$RACINE/lien"
mkdir "$RACINE/dossier"
# The only association is for another extension.
printf 'zzz\t%s' "$TRAVAIL/nulle/part" >"$TRAVAIL/apps.txt"
preparer
lancer

attendre "the first frame" debut_de "$RACINE"
MESSAGE="Could not open the file."

aller_a "$RACINE" notes.e00
k=$(position "$RACINE" notes.e00)
touche Control_L
attendre "the message box for notes.e00" message_de ${#MESSAGE}

# With the message pending, Escape does not end the browser and the arrows
# do not move the focus; the Control_L that clears the message does nothing
# else, so the focus is where it was.
touche Escape Right Down Left Shift_L
touche Control_L
attendre "the grid again after acknowledging" etat_normal
verifier "the grid changed behind the message" grille_montre "$RACINE" 0
verifier "the focus moved behind the message" focus_en $((k / 4)) $((k % 4))

# The link's icon is the unknown one; opening it is refused the same way.
touche Up Left Left Left
attendre "the focus back on the first entry" focus_en 0 0
aller_a "$RACINE" lien
verifier "the link does not show the unknown icon" \
    icone_est $(($(position "$RACINE" lien) / 4)) $(($(position "$RACINE" lien) % 4)) inconnu
touche Control_L
attendre "the message box for the link" message_de ${#MESSAGE}
touche Control_L
attendre "the grid after the second message" etat_normal

# The menu's "Open" on the link gives the message too, and closes the menu:
# once the message is acknowledged the normal state is back.
commande 1
attendre "the message box after 'Open' on the link" message_de ${#MESSAGE}
touche Control_L
attendre "the normal state after the menu's 'Open'" etat_normal
verifier "the focus left the link" \
    focus_en $(($(position "$RACINE" lien) / 4)) $(($(position "$RACINE" lien) % 4))

# Nothing was run and nothing written.
[ ! -s "$TRAVAIL/sortie" ] || echec "the browser wrote on its standard output"
[ "$(cat "$RACINE/notes.e00")" = texte ] || echec "notes.e00 changed"

quitter
