#!/usr/bin/env bash
# The card's own rules, before anything is written: a folder of names that
# FAT refuses or folds into one (colon, question mark, star, quote, angle
# brackets, pipe, backslash, a final space; Readme and README, notes and
# notes.) pasted onto the card is refused with one message, the card byte
# for byte as it was. Then 2,000 empty files with names of 60 bytes, whose
# directory entries alone take about 375 KiB, pasted onto the card with
# 100 KiB free: refused with "There is not enough free space.", the card
# as it was. The trees lie in the machine's memory, in /mnt/essai/, beside
# the card's folder /mnt/sd/.
. "$(dirname "$0")/commun.sh"

mkdir -p "$AJOUT$ESSAI/d-noms" "$AJOUT$ESSAI/d-lot"
for nom in 'co:lon' 'q?' 'st*r' 'qu"ote' 'lt<' 'gt>' 'pi|pe' 'back\slash' 'dot.' 'sp ' \
    notes notes. Readme README ok; do
    printf '%s\n' "$nom" >"$AJOUT$ESSAI/d-noms/$nom"
done
for i in $(seq 1000 2999); do
    : >"$AJOUT$ESSAI/d-lot/$i$(printf 'n%.0s' $(seq 1 56))"
done
ecrire_theme
demarrer
attendre_shell
attendre_premier_ecran

# Copy of the folder, then up to /mnt/ and Paste Into Folder on the card's
# folder, the card image compared before and after, both written out; then
# back into the test's folder.
# /mnt/ shows its two folders, no menu and no message (its path is too
# short for etat_normal's count of white pixels).
dans_mnt() {
    [ "$(compter fond_menu 0 0 320 240)" -eq 0 ] && [ "$(compter premier_plan 0 0 320 240)" -eq 0 ] &&
        icone_est 0 0 dossier && icone_est 0 1 dossier && icone_est 0 2 fond
}

coller_sur_la_carte() { # folder, message
    aller_a "$1"
    commande 3
    attendre "the menu to close after Copy" etat_normal
    touche alt
    mapfile -t ENTREES < <(entrees /mnt)
    attendre "the folder /mnt" dans_mnt
    touche up left left left
    attendre "the focus on the first entry" focus_en 0 0
    aller_a "$(basename "$CARTE_MONTAGE")"
    shell sync >/dev/null
    cp --sparse=always "$CARTE" "$CARTE.avant"
    commande 5
    attendre "the message" message_de ${#2}
    shell sync >/dev/null
    cmp -s "$CARTE" "$CARTE.avant" || { rm -f "$CARTE.avant"; echec "the refused paste of $1 changed the card"; }
    rm -f "$CARTE.avant"
    [ -z "$(shell "ls '$CARTE_MONTAGE' | grep '^$1\$' || true")" ] || echec "$1 is on the card"
    touche ctrl
    attendre "/mnt after the message" dans_mnt
    touche up left left left
    attendre "the focus on the first entry" focus_en 0 0
    aller_a "$(basename "$ESSAI")"
    touche ctrl
    mapfile -t ENTREES < <(entrees "$ESSAI")
    attendre "the test's folder" debut
}

coller_sur_la_carte d-noms "Some names cannot be stored here."

shell "libre=\$(df -k '$CARTE_MONTAGE' | awk 'NR == 2 { print \$4 }');
       dd if=/dev/zero of='$CARTE_MONTAGE/plein' bs=1k count=\$((libre - 100)) 2>/dev/null; sync" >/dev/null
libre=$(shell "df -k '$CARTE_MONTAGE' | awk 'NR == 2 { print \$4 }'")
[ "$libre" -lt 300 ] || echec "the card still has $libre KB free"
coller_sur_la_carte d-lot "There is not enough free space."
echo "$NOM_TEST: passed (the names refused; 2,000 empty files refused with $libre KB free; the card unchanged)"
