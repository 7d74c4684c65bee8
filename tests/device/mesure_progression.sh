#!/usr/bin/env bash
# Not a test: the figures of docs/performance.md on what measuring
# progress costs. On the emulated card, the time from the OK key of Paste
# to the grid back on the screen, with progress=no and progress=yes, for a
# file of 100 MB and for a folder of 2,000 small files: MESURES runs of
# each (twice 3 by default, the two settings taking turns), the copy
# removed, the card written out and the guest's cache dropped before each
# run, and the browser's own processor time during each. Prints the
# medians.
#   bash tests/device/mesure_progression.sh mipsel|arm64

# Colours and lists of times are texts split into words on purpose.
# shellcheck disable=SC2086,SC2206
. "$(dirname "$0")/commun.sh"

MESURES=${VITRINE_DEVICE_MESURES:-3}
DUREE_MACHINE=1500
CARTE_TAILLE=512
essai_sur_carte
mkdir -p "$ARBRE/d-p" "$ARBRE/d-petits"
printf 'a\n' >"$ARBRE/d-p/a.txt"
head -c $((100 << 20)) /dev/urandom >"$ARBRE/gros.bin"
for i in $(seq 1 2000); do printf 'petit fichier %d\n' "$i" >"$ARBRE/d-petits/f$i.txt"; done
ecrire_theme "$(texte_config "$ESSAI/" fonts/DejaVuSans.ttf "$THEME/essai")
progress=no"
demarrer
attendre_shell
attendre_premier_ecran

# The colour at (5, 100), left of the grid, in a fresh screendump.
fond_en_5_100() {
    vider "$TRAVAIL/m.ppm" || return 1
    local rgb=(${COULEUR[fond]})
    od -An -v -tu1 -j $((15 + (100 * 320 + 5) * 3)) -N3 "$TRAVAIL/m.ppm" |
        awk -v R="${rgb[0]}" -v G="${rgb[1]}" -v B="${rgb[2]}" -v t="$TOLERANCE" '
            function loin(a, b) { return a - b > t || b - a > t }
            { exit (loin($1, R) || loin($2, G) || loin($3, B)) }'
}

# The browser's processor time so far, in ms (user and system).
temps_navigateur() {
    shell "awk '{ print (\$14 + \$15) * 10 }' /proc/\$(pidof vitrine)/stat"
}
# Pastes it into a d-p without it; prints the time in ms, then the
# browser's processor time during it: on the machine's one processor, the
# time measuring took from the copy.
une_collee() { # entry
    # The source read from the card each time, not from the guest's cache.
    shell "rm -rf '$ESSAI/d-p/$1'; sync; echo 3 >/proc/sys/vm/drop_caches" >/dev/null
    local avant depuis duree
    avant=$(temps_navigateur)
    commande 4
    depuis=$(date +%s%N)
    until fond_en_5_100; do :; done
    duree=$((($(date +%s%N) - depuis) / 1000000))
    attendre "the grid after the paste" etat_normal
    echo "$duree/$(($(temps_navigateur) - avant))"
}
# The browser started again with the setting: Escape ends it, the start-up
# script starts it again with the theme changed meanwhile.
reglage() { # no or yes
    shell "sed -i 's/^progress=.*/progress=$1/' '$THEME/config.txt'" >/dev/null
    touche esc
    sleep 2
    attendre "the start directory with progress=$1" debut
}

declare -A temps
for entree in gros.bin d-petits; do
    for valeur in no yes no yes; do
        reglage "$valeur"
        copier_puis_entrer_dans_d_p "$entree"
        for _ in $(seq 1 "$MESURES"); do
            temps[$entree,$valeur]+=" $(une_collee "$entree")"
        done
        touche alt
        attendre "the start directory" debut
    done
done
# The median of one field of "time/processor" pairs.
mediane() { # pairs, field (1 or 2)
    printf '%s\n' $1 | cut -d/ -f"$2" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
for entree in gros.bin d-petits; do
    a=$(mediane "${temps[$entree,no]}" 1) b=$(mediane "${temps[$entree,yes]}" 1)
    echo "$NOM_TEST: $ARCH $entree (ms, paste/browser's processor time):" \
         "progress=no$(printf ' %s' ${temps[$entree,no]}), median $a/$(mediane "${temps[$entree,no]}" 2);" \
         "progress=yes$(printf ' %s' ${temps[$entree,yes]}), median $b/$(mediane "${temps[$entree,yes]}" 2);" \
         "ratio of the medians $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", b / a }')"
done
