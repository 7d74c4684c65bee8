#!/usr/bin/env bash
# Long work on the card, with progress=yes: a paste of 100 MB shows the
# message box and its bar within half a second of the key, and the bar
# moves at least twice a second until the result; keys pressed meanwhile
# change nothing afterwards. Then a paste onto the card filled up to less
# than the file's size is refused with the message, the card byte for byte
# as it was.

# Colours and lists of times are texts split into words on purpose.
# shellcheck disable=SC2086,SC2206
. "$(dirname "$0")/commun.sh"

CARTE_TAILLE=256
essai_sur_carte
mkdir -p "$ARBRE/d-p" "$ARBRE/d-q"
head -c $((100 << 20)) /dev/urandom >"$ARBRE/gros.bin"
head -c $((5 << 20)) /dev/urandom >"$ARBRE/cinq.bin"
# Entries enough for two Down presses to move the focus.
for i in $(seq 1 8); do printf '%d\n' "$i" >"$ARBRE/d-p/f$i.txt"; done
printf 'q\n' >"$ARBRE/d-q/q.txt"
ecrire_theme "$(texte_config "$ESSAI/" fonts/DejaVuSans.ttf "$THEME/essai")
progress=yes"
demarrer
attendre_shell
attendre_premier_ecran

copier_puis_entrer_dans_d_p gros.bin

# The paste, then screendumps as fast as QMP gives them, each with its
# time since the key, until the grid is back; Down, Down and A pressed
# while the work goes on, once the box shows or after 0.6 s.
commande 4
depuis=$(date +%s%N)
mkdir -p "$TRAVAIL/vues"
# The browser's 320 x 240 picture in a dump, as RGB bytes.
image_de() { # PPM file
    head -c $((15 + 230400)) "$1" | tail -c 230400
}
# What a dump shows at (5, 100), left of the grid: the menu's background,
# the box's foreground image, or the grid's background once it is over.
vue_en() { # PPM file
    local rgb=(${COULEUR[$2]})
    od -An -v -tu1 -j $((15 + (100 * 320 + 5) * 3)) -N3 "$1" |
        awk -v R="${rgb[0]}" -v G="${rgb[1]}" -v B="${rgb[2]}" -v t="$TOLERANCE" '
            function loin(a, b) { return a - b > t || b - a > t }
            { exit (loin($1, R) || loin($2, G) || loin($3, B)) }'
}
n=0 touches_faites=
while :; do
    vider "$TRAVAIL/vues/$n.ppm" || continue
    t=$((($(date +%s%N) - depuis) / 1000000))
    echo "$t $(image_de "$TRAVAIL/vues/$n.ppm" | md5sum | cut -c1-32)" >>"$TRAVAIL/vues/liste"
    if vue_en "$TRAVAIL/vues/$n.ppm" fond; then
        [ -n "$touches_faites" ] || echec "the paste ended before keys could be pressed during it"
        break
    fi
    n=$((n + 1))
    if [ -z "$touches_faites" ] && { [ "$t" -ge 600 ] || vue_en "$TRAVAIL/vues/$((n - 1)).ppm" premier_plan; }; then
        for cle in down down ctrl; do
            qmp "{\"execute\":\"send-key\",\"arguments\":{\"keys\":[{\"type\":\"qcode\",\"data\":\"$cle\"}],\"hold-time\":50}}"
        done
        touches_faites=$t
    fi
    [ "$t" -lt $((ATTENTE * 1000)) ] || echec "the paste did not end"
done
fin=$t

# Each distinct screen: the box (the foreground image over most of the
# screen) and its bar (the focus colour's pixels, which the box alone
# shows).
premiere='' derniere='' plus_long=0 barre_avant=-1 changement=''
# The list is only read here, by the loop and by grep.
# shellcheck disable=SC2094
while read -r t somme; do
    [ "$somme" != "${vue_avant:-}" ] || continue
    vue_avant=$somme
    i=$(grep -n -m1 " $somme\$" "$TRAVAIL/vues/liste" | cut -d: -f1)
    image_de "$TRAVAIL/vues/$((i - 1)).ppm" >"$CAPTURE"
    od -An -v -tu1 -w960 "$CAPTURE" >"$CAPTURE.txt"
    if [ "$(compter premier_plan 0 0 320 240)" -gt 30000 ]; then
        barre=$(compter focus 0 0 320 240)
        [ -n "$premiere" ] || { premiere=$t; changement=$t; }
        if [ "$barre" -ne "$barre_avant" ]; then
            [ $((t - changement)) -le "$plus_long" ] || plus_long=$((t - changement))
            changement=$t
            barre_avant=$barre
        fi
        derniere=$t
    fi
done <"$TRAVAIL/vues/liste"
echo "$NOM_TEST: 100 MB paste: the box from $premiere ms to $derniere ms after the key," \
     "its bar still at most $plus_long ms; keys pressed at $touches_faites ms;" \
     "result on screen at $fin ms; $n screendumps" >&2
[ -n "$premiere" ] || echec "no progress box during the paste"
[ "$premiere" -le 500 ] || echec "the progress box came $premiere ms after the key"
[ "$plus_long" -le 600 ] || echec "the bar stayed $plus_long ms without moving"

# The keys pressed during the work: the focus where it was, no menu, no
# message, and it stays so.
attendre "the folder d-p with the pasted file" eval 'etat_normal && focus_en 0 0'
sleep 1
verifier "keys pressed during the paste were acted on" eval 'capturer && etat_normal && focus_en 0 0'
[ "$(shell "ls '$ESSAI/d-p' | wc -l")" -eq 9 ] || echec "d-p does not hold its 8 files and the copy"
[ -n "$(navigateur)" ] || echec "the browser is gone"

# --- The card filled up to less than 5 MB: the paste of cinq.bin is
# refused, and nothing on the card changes.
shell "libre=\$(df -k '$CARTE_MONTAGE' | awk 'NR == 2 { print \$4 }');
       dd if=/dev/zero of='$CARTE_MONTAGE/plein' bs=1k count=\$((libre - 900)) 2>/dev/null; sync" >/dev/null
libre=$(shell "df -k '$CARTE_MONTAGE' | awk 'NR == 2 { print \$4 }'")
[ "$libre" -lt 5120 ] || echec "the card still has $libre KB free"
touche alt
mapfile -t ENTREES < <(entrees "$ESSAI")
attendre "the test's folder" eval 'etat_normal && grille_montre 0'
touche up left left left
attendre "the focus on the first entry" focus_en 0 0
aller_a cinq.bin
commande 3
attendre "the menu to close after Copy" etat_normal
touche up left left left
attendre "the focus on the first entry" focus_en 0 0
aller_a d-q
touche ctrl
attendre "the folder d-q" eval 'etat_normal && icone_est 0 0 fichier && icone_est 0 1 fond'
shell sync >/dev/null
cp --sparse=always "$CARTE" "$CARTE.avant"
commande 4
MESSAGE="There is not enough free space."
attendre "the message" message_de ${#MESSAGE}
shell sync >/dev/null
cmp -s "$CARTE" "$CARTE.avant" || { rm -f "$CARTE.avant"; echec "the refused paste changed the card ($libre KB free)"; }
rm -f "$CARTE.avant"
touche ctrl
attendre "d-q as it was after the message" eval 'etat_normal && icone_est 0 0 fichier && icone_est 0 1 fond'
echo "$NOM_TEST: passed (the paste of 5 MB refused with $libre KB free, the card unchanged)"
