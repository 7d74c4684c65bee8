#!/usr/bin/env bash
# The power cut just after the screen shows a result: a paste of a large
# file into a folder of the card (new the first time, over an older one
# after), and the delete of a folder, each followed by a SIGKILL of the
# emulator as soon as a screendump shows the paste's entry or the folder
# gone. The card image is then read on the host: fsck.vfat finds nothing
# beyond what any cut leaves, the pasted file has the new content, the
# deleted folder stays gone, and the rest of the card is intact. Each trial
# boots on a card made anew, so that one loss does not spoil the next
# trial. All the trials run (VITRINE_DEVICE_ESSAIS of each, 5 by default)
# and the test reports how many kept everything, then fails if any lost
# something.
. "$(dirname "$0")/commun.sh"

ESSAIS=${VITRINE_DEVICE_ESSAIS:-5}
# More than the 20 MB that a card at 10 MB/s writes in two seconds.
TAILLE_MO=24
CARTE_TAILLE=128
essai_sur_carte
mkdir -p "$ARBRE/d-p"
printf 'a\n' >"$ARBRE/d-p/a.txt"
printf 'temoin\n' >"$ARBRE/temoin.txt"
ecrire_theme

# The digest of a file of the card, read on the host, or "absent".
empreinte_sur_carte() { # path on the card
    local copie=$TRAVAIL/lu
    if sur_carte mcopy -n "::$1" "$copie" 2>/dev/null; then
        md5sum <"$copie" | cut -d' ' -f1
    else
        echo absent
    fi
    rm -f "$copie"
}
empreinte() { md5sum <"$1" | cut -d' ' -f1; }

# Boots on a new card made from ARBRE and waits for the start directory.
demarrer_sur_carte() {
    rm -f "$CARTE"
    demarrer
    attendre_shell
    attendre_premier_ecran
}

# The result on screen: its time since the OK key goes to the named list.
resultat() { # list, description, command...
    local -n liste=$1
    local description=$2
    shift 2
    attendre "$description" "$@"
    liste+=($((($(date +%s%N) - depuis_ok) / 1000000)))
}

# What the trial lost, one line each: fsck.vfat's findings, and every file
# whose digest is not the one given (path on the card, digest or "absent").
pertes() { # (path digest)...
    local lignes
    lignes=$(defauts_carte)
    [ -z "$lignes" ] || printf 'fsck.vfat: %s\n' "$lignes"
    while [ $# -gt 0 ]; do
        [ "$(empreinte_sur_carte "$1")" = "$2" ] || echo "$1 is $(empreinte_sur_carte "$1"), not $2"
        shift 2
    done
}

bilan() { # paste or delete, trial, losses
    if [ -z "$3" ]; then
        eval "intacts_$1=\$((intacts_$1 + 1))"
    else
        echo "$NOM_TEST: $1 $2 lost:" >&2
        printf '%s\n' "$3" | sed 's/^/    /' >&2
    fi
}

intacts_paste=0 intacts_delete=0 durees_paste=() durees_delete=()
temoin=$(empreinte "$ARBRE/temoin.txt")
for essai in $(seq 1 "$ESSAIS"); do
    # --- The paste of a new gros.bin into d-p, over the one before there.
    [ ! -f "$ARBRE/gros.bin" ] || mv "$ARBRE/gros.bin" "$ARBRE/d-p/gros.bin"
    head -c $((TAILLE_MO << 20)) /dev/urandom >"$ARBRE/gros.bin"
    demarrer_sur_carte
    copier_puis_entrer_dans_d_p gros.bin
    commande 4
    depuis_ok=$(date +%s%N)
    resultat durees_paste "the pasted file in d-p" eval 'etat_normal && icone_est 0 1 fichier'
    couper_courant
    gros=$(empreinte "$ARBRE/gros.bin")
    bilan paste "$essai" "$(pertes /essai/d-p/gros.bin "$gros" /essai/gros.bin "$gros" \
                                   /essai/temoin.txt "$temoin")"

    # --- The delete of d-x, a folder of small files and one of 2 MB.
    mkdir -p "$ARBRE/d-x/d-sous"
    for i in $(seq 1 20); do printf 'petit %d\n' "$i" >"$ARBRE/d-x/f$i.txt"; done
    head -c $((2 << 20)) /dev/urandom >"$ARBRE/d-x/d-sous/moyen.bin"
    demarrer_sur_carte
    aller_a d-x
    commande 6
    depuis_ok=$(date +%s%N)
    mapfile -t ENTREES < <(printf '%s\n' "${ENTREES[@]}" | grep -vx d-x)
    resultat durees_delete "the grid without d-x" eval 'etat_normal && grille_montre 0'
    couper_courant
    bilan delete "$essai" "$(pertes /essai/d-x/f1.txt absent /essai/d-x/d-sous/moyen.bin absent \
                                    /essai/gros.bin "$gros" /essai/temoin.txt "$temoin")"
    rm -rf "$ARBRE/d-x"
done

mediane() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "$NOM_TEST: pastes of $TAILLE_MO MB intact: $intacts_paste of $ESSAIS (result on screen" \
     "$(mediane "${durees_paste[@]}") ms after the key, median); deletes intact:" \
     "$intacts_delete of $ESSAIS ($(mediane "${durees_delete[@]}") ms)" >&2
if [ "$intacts_paste" -ne "$ESSAIS" ] || [ "$intacts_delete" -ne "$ESSAIS" ]; then
    echec "the power cuts lost files"
fi
echo "$NOM_TEST: passed"
