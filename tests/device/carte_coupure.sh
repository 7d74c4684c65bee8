#!/usr/bin/env bash
# The power cut just after the screen shows a result: a paste of a large
# file into a folder of the card (new the first time, over the last one
# after), and the delete of a folder, each followed by a SIGKILL of the
# emulator as soon as a screendump shows the paste's entry or the folder
# gone. The card image is then read on the host: fsck.vfat finds nothing
# beyond the dirty bit, the pasted file has the new content, the deleted
# folder stays gone, and the rest of the card is intact. All the trials run
# (VITRINE_DEVICE_ESSAIS of each, 5 by default) and the test reports how
# many kept everything, then fails if any lost something.
. "$(dirname "$0")/commun.sh"

ESSAIS=${VITRINE_DEVICE_ESSAIS:-5}
# More than the 20 MB that a card at 10 MB/s writes in two seconds.
TAILLE_MO=24
CARTE_TAILLE=128
essai_sur_carte
mkdir -p "$ARBRE/d-p" "$ARBRE/d-x/d-sous"
printf 'a\n' >"$ARBRE/d-p/a.txt"
head -c $((TAILLE_MO << 20)) /dev/urandom >"$ARBRE/gros.bin"
printf 'temoin\n' >"$ARBRE/temoin.txt"
# The folder to delete: small files and one of 2 MB.
remplir_d_x() { # folder
    local i
    for i in $(seq 1 20); do printf 'petit %d\n' "$i" >"$1/f$i.txt"; done
    head -c $((2 << 20)) /dev/urandom >"$1/d-sous/moyen.bin"
}
remplir_d_x "$ARBRE/d-x"
mkdir -p "$TRAVAIL/d-x-modele/d-sous"
remplir_d_x "$TRAVAIL/d-x-modele"
ecrire_theme

# The card's file as the host reads it: its digest, or "absent".
empreinte_sur_carte() { # path on the card
    sur_carte mtype "::$1" 2>/dev/null | md5sum | cut -d' ' -f1 | sed "s/^$(md5sum </dev/null | cut -d' ' -f1)\$/absent/"
}
temoin=$(md5sum <"$ARBRE/temoin.txt" | cut -d' ' -f1)
source_gros=$(md5sum <"$ARBRE/gros.bin" | cut -d' ' -f1)

# Boots, waits for the start directory. The browser's result then shows
# on the screen; ms since the last OK key is kept in DUREES.
DUREES=()
demarrer_sur_carte() {
    demarrer
    attendre_shell
    attendre_premier_ecran
}
resultat() { # description, command...
    local description=$1
    shift
    attendre "$description" "$@"
    DUREES+=($((($(date +%s%N) - DEPUIS_OK) / 1000000)))
}

# Everything that the trial must leave: prints what it lost.
pertes() { # digest the pasted file must have, or "-"; "present" or "absent" for d-x
    local lignes
    lignes=$(defauts_carte)
    [ -z "$lignes" ] || printf 'fsck.vfat: %s\n' "$lignes"
    [ "$(empreinte_sur_carte /essai/temoin.txt)" = "$temoin" ] || echo "temoin.txt changed"
    [ "$(empreinte_sur_carte /essai/gros.bin)" = "$source_gros" ] || echo "gros.bin changed"
    if [ "$1" != - ]; then
        local copie
        copie=$(empreinte_sur_carte /essai/d-p/gros.bin)
        [ "$copie" = "$1" ] || echo "d-p/gros.bin is $copie, not the pasted file $1"
    fi
    if [ "$2" = absent ] && sur_carte mdir -b ::/essai/d-x >/dev/null 2>&1; then
        echo "d-x came back: $(sur_carte mdir -b -/ ::/essai/d-x 2>/dev/null | wc -l) entries"
    fi
}

colles_intacts=0
effaces_intacts=0
for essai in $(seq 1 "$ESSAIS"); do
    # --- A paste of a new content, over the copy of the trial before.
    if [ "$essai" -gt 1 ]; then
        head -c $((TAILLE_MO << 20)) /dev/urandom >"$TRAVAIL/gros.bin"
        sur_carte mcopy -o "$TRAVAIL/gros.bin" ::/essai/gros.bin
        source_gros=$(md5sum <"$TRAVAIL/gros.bin" | cut -d' ' -f1)
    fi
    demarrer_sur_carte
    aller_a gros.bin
    commande 3
    attendre "the menu to close after Copy" etat_normal
    touche up left left left
    attendre "the focus on the first entry" focus_en 0 0
    aller_a d-p
    touche ctrl
    attendre "the folder d-p" eval 'etat_normal && icone_est 0 0 fichier && focus_en 0 0'
    commande 4
    DEPUIS_OK=$(date +%s%N)
    resultat "the pasted file in d-p" eval 'etat_normal && icone_est 0 1 fichier'
    couper_courant
    perdu=$(pertes "$source_gros" present)
    if [ -z "$perdu" ]; then
        colles_intacts=$((colles_intacts + 1))
    else
        echo "$NOM_TEST: paste $essai lost: $perdu" >&2
    fi

    # --- The delete of d-x, made again on the host where needed.
    sur_carte mdeltree ::/essai/d-x >/dev/null 2>&1 || true
    sur_carte mcopy -s -p -Q "$TRAVAIL/d-x-modele" ::/essai/d-x
    demarrer_sur_carte
    aller_a d-x
    commande 6
    DEPUIS_OK=$(date +%s%N)
    mapfile -t ENTREES < <(printf '%s\n' "${ENTREES[@]}" | grep -vx d-x)
    resultat "the grid without d-x" eval 'etat_normal && grille_montre 0'
    couper_courant
    perdu=$(pertes "$source_gros" absent)
    if [ -z "$perdu" ]; then
        effaces_intacts=$((effaces_intacts + 1))
    else
        echo "$NOM_TEST: delete $essai lost: $perdu" >&2
    fi
done

mediane() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
colles=("${DUREES[@]}")
durees_colles=() durees_effaces=()
for i in "${!colles[@]}"; do
    if ((i % 2 == 0)); then durees_colles+=("${colles[$i]}"); else durees_effaces+=("${colles[$i]}"); fi
done
echo "$NOM_TEST: pastes of $TAILLE_MO MB intact: $colles_intacts of $ESSAIS (result on screen" \
     "$(mediane "${durees_colles[@]}") ms after the key, median); deletes intact:" \
     "$effaces_intacts of $ESSAIS ($(mediane "${durees_effaces[@]}") ms)" >&2
[ "$colles_intacts" -eq "$ESSAIS" ] && [ "$effaces_intacts" -eq "$ESSAIS" ] ||
    echec "the power cuts lost files"
echo "$NOM_TEST: passed"
