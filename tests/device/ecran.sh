#!/usr/bin/env bash
# The browser as the device starts it: the first screen after the two fades,
# the focus, scrolling by a row, a folder entered and left, the menu, a
# message and its acknowledgement; then Shut Down, which powers the machine
# off for real: the emulator ends by itself, with status 0.
. "$(dirname "$0")/commun.sh"

mkdir -p "$AJOUT$ESSAI/d-alpha" "$AJOUT$ESSAI/d-beta"
printf 'un\n' >"$AJOUT$ESSAI/d-beta/un.txt"
printf '#!/bin/sh\n' >"$AJOUT$ESSAI/d-beta/deux.sh"
for i in $(seq 1 10); do printf '%d\n' "$i" >"$AJOUT$ESSAI/f$i.txt"; done
# No application is associated with this extension.
printf 'x\n' >"$AJOUT$ESSAI/rien.zzz"
ecrire_theme
demarrer
attendre_shell
[ ${#ENTREES[@]} -eq 13 ] || echec "the tree holds ${#ENTREES[@]} entries instead of 13"
attendre_premier_ecran
chemin_depart=$(empreinte_chemin)

touche right
attendre "the focus on row 0, column 1" focus_en 0 1
touche left down down
attendre "the focus on row 2" focus_en 2 0
verifier "the grid scrolled too early" grille_montre 0
touche down
attendre "the grid to scroll by one row" grille_montre 4
verifier "the focus is not on the bottom row" focus_en 2 0
touche up up up
attendre "the grid to scroll back" debut

# A folder: Ctrl enters it, the path changes, Alt goes back up.
aller_a d-beta
depart=("${ENTREES[@]}")
mapfile -t ENTREES < <(entrees "$ESSAI/d-beta")
touche ctrl
attendre "the folder's two entries" eval 'etat_normal && grille_montre 0 && focus_en 0 0'
[ "$(empreinte_chemin)" != "$chemin_depart" ] || echec "the path did not change in d-beta"
ENTREES=("${depart[@]}")
touche alt
attendre "the start directory again" debut
[ "$(empreinte_chemin)" = "$chemin_depart" ] || echec "the path is not the start directory's"

# The menu opens on "Open", Down moves its strip, Shift closes it.
touche shift
attendre "the menu" menu_sur 1
touche down down
attendre "the strip on 'Copy'" menu_sur 3
touche shift
attendre "the grid after the menu" debut

# A file with no application: the message until Ctrl acknowledges it.
aller_a rien.zzz
touche ctrl
MESSAGE="Could not open the file."
attendre "the message box" message_de ${#MESSAGE}
touche ctrl
attendre "the grid after the acknowledgement" etat_normal
touche up up up left left left
attendre "the start directory" debut

# Shut Down: the guest's own poweroff ends the machine.
commande 10
attendre_fin_qemu
[ "$QEMU_STATUT" -eq 0 ] || echec "the emulator ended with status $QEMU_STATUT after Shut Down"
tr -d '\r' <"$SERIE" | grep -q 'reboot: Power down' || echec "the kernel did not power down"
echo "$NOM_TEST: passed"
