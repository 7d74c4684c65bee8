#!/usr/bin/env bash
# Copy, Paste Into Folder, Paste and Delete on the device's memory card,
# checked through the serial line's shell; then Restart, which reboots the
# machine for real (the emulator, told not to reboot, ends with status 0).
. "$(dirname "$0")/commun.sh"

essai_sur_carte
mkdir -p "$ARBRE/d-un" "$ARBRE/d-deux"
printf 'original\n' >"$ARBRE/doc.txt"
printf 'autre\n' >"$ARBRE/autre.txt"
printf 'dedans\n' >"$ARBRE/d-deux/dedans.txt"
ecrire_theme
demarrer
attendre_shell
attendre_premier_ecran

existe() { [ "$(shell "cat '$1' 2>/dev/null || echo absent")" = "$2" ]; }

retour_au_debut() {
    touche up left left left
    attendre "the focus on the first entry" focus_en 0 0
}

# Copy records the entry only; Paste Into Folder copies it into d-un.
aller_a doc.txt
commande 3
attendre "the menu to close after Copy" etat_normal
retour_au_debut
aller_a d-un
commande 5
attendre_que "the copy in d-un" existe "$ESSAI/d-un/doc.txt" original

# Paste inside d-deux copies it again: the clipboard still names it.
retour_au_debut
aller_a d-deux
touche ctrl
attendre "the folder d-deux" eval 'etat_normal && icone_est 0 0 fichier && icone_est 0 1 fond'
commande 4
attendre_que "the copy in d-deux" existe "$ESSAI/d-deux/doc.txt" original
attendre "d-deux with the copy" eval 'etat_normal && icone_est 0 1 fichier && icone_est 0 2 fond'
touche alt
attendre "the start directory" debut

# Delete removes doc.txt, and only it; the grid shows one entry less.
aller_a doc.txt
commande 6
attendre_que "doc.txt to go" existe "$ESSAI/doc.txt" absent
verifier "Delete removed another entry" existe "$ESSAI/autre.txt" autre
verifier "Delete removed the copy in d-un" existe "$ESSAI/d-un/doc.txt" original
mapfile -t ENTREES < <(entrees "$ESSAI")
[ ${#ENTREES[@]} -eq 3 ] || echec "the tree holds ${#ENTREES[@]} entries after Delete"
attendre "the grid without doc.txt" eval 'etat_normal && grille_montre 0'

# Restart: the guest's own reboot ends the machine.
retour_au_debut
commande 11
attendre_fin_qemu
[ "$QEMU_STATUT" -eq 0 ] || echec "the emulator ended with status $QEMU_STATUT after Restart"
tr -d '\r' <"$SERIE" | grep -q 'reboot: Restarting system' || echec "the kernel did not restart"
echo "$NOM_TEST: passed"
