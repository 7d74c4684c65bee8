# shellcheck shell=bash
# Sourced by every device test: boots the emulated handheld of
# scripts/device-image, presses its keys through the emulator's QMP socket,
# reads its screen through QMP screendumps and runs commands in the shell on
# its serial line.
#
# A test adds a theme of its own to the image: a second gzip'd cpio archive
# after the image's initramfs, which the kernel unpacks over the first. It
# replaces the installed theme's config.txt and icons.txt with ones naming
# solid-colour images, so that a pixel tells which image it comes from,
# keeps the theme's own font (fonts/DejaVuSans.ttf, a relative path), and
# starts the browser in /mnt/essai/, a tree of the test's own, or in
# /mnt/sd/essai/ on the machine's memory card, a FAT32 image of the test's
# own. Everything else is the image as a device owner would have it.
#
# Every wait has a deadline, and the emulator runs under timeout; the test
# stops only the emulator it started, by its process id.

# shellcheck disable=SC2086,SC2206 # colours are "R G B" texts, split into three arguments on purpose
set -euo pipefail

PROJET=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$PROJET/scripts/device.sh"
ARCH=${1:-mipsel}
IMAGE=$PROJET/build/device-$ARCH
NOM_TEST=$(basename "$0" .sh)
# Seconds that one wait may last; the boot itself takes a few.
ATTENTE=${VITRINE_DEVICE_ATTENTE:-60}
PAUSE_CAPTURE=0.2
PAUSE_ATTENTE=0.2
THEME=/usr/local/share/vitrine
ESSAI=/mnt/essai
# Kernel arguments a test adds to the machine's.
ARGUMENTS_NOYAU=
# Seconds after which the emulator is stopped, whatever it does.
DUREE_MACHINE=300
# The memory card, mounted on CARTE_MONTAGE by the start-up script: made at
# the first boot, CARTE_TAILLE MB, holding what the test put in CARTE_ARBRE.
CARTE_MONTAGE=/mnt/sd
CARTE_TAILLE=64

appareil_qemu "$ARCH" "$IMAGE" || exit 1
for outil in "${APPAREIL_QEMU[0]}" socat cpio gzip /usr/bin/convert od awk md5sum timeout; do
    command -v "$outil" >/dev/null || { echo "$NOM_TEST: missing tool $outil" >&2; exit 1; }
done
if [ ! -f "$IMAGE/initrd.gz" ] || [ ! -f "$IMAGE/vmlinuz" ]; then
    echo "$NOM_TEST: no image in $IMAGE (scripts/device-image $ARCH)" >&2
    exit 1
fi

TRAVAIL=$(mktemp -d /tmp/vitd-XXXXXX)
AJOUT=$TRAVAIL/ajout
CAPTURE=$TRAVAIL/capture.rgb
SERIE=$TRAVAIL/serie.log
mkdir -p "$AJOUT$THEME/essai" "$AJOUT$ESSAI"
CARTE_ARBRE=$TRAVAIL/carte
# A name of the test's own; demarrer makes the card.
CARTE=$(mktemp "$(carte_dossier "$CARTE_TAILLE")/vitd-carte-XXXXXX")
rm -f "$CARTE"
mkdir -p "$CARTE_ARBRE"
# Where the test writes its tree: the test's folder in the added archive,
# or on the card (essai_sur_carte).
ARBRE=$AJOUT$ESSAI
QEMU_PID=
QEMU_STATUT=
GARDER=

TOUCHE_MENU='shift'
TOUCHE_BAS=down
TOUCHE_OK=ctrl

. "$PROJET/tests/support/ecran.sh"
COULEUR[sh]="0 255 0"  # the icon of .sh files

# ----------------------------------------------------- Failure and cleanup

details_echec() {
    echo "$NOM_TEST: the serial line's last lines:" >&2
    tail -n 15 "$SERIE" 2>/dev/null | tr -d '\r' | sed 's/^/    /' >&2
}

arreter_qemu() {
    [ -n "$QEMU_PID" ] || return 0
    kill -TERM "$QEMU_PID" 2>/dev/null || true
    wait "$QEMU_PID" 2>/dev/null || true
    QEMU_PID=
}

nettoyer() {
    local statut=$?
    [ -z "${QMP_PID:-}" ] || kill "$QMP_PID" 2>/dev/null || true
    arreter_qemu
    if [ "$statut" -eq 0 ] && [ -z "$GARDER" ]; then
        rm -f "$CARTE"
    elif [ -f "$CARTE" ]; then
        echo "$NOM_TEST: the card kept in $CARTE" >&2
    fi
    ranger_travail "$statut"
}
trap nettoyer EXIT
trap 'exit 1' INT TERM HUP

# ------------------------------------------------------------------ Theme

# The test's theme and settings, written into the added archive: images of
# one colour each, 4 x 3 icons of 32 x 32, font size 14.
# shellcheck disable=SC2120 # the argument is optional
ecrire_theme() { # [config.txt's text instead of the sound one]
    local essai=$THEME/essai
    fabriquer_images "$AJOUT$essai" "$TRAVAIL/reste.bmp" dossier fichier inconnu sh
    printf '%s' "${1:-$(texte_config "$ESSAI/" fonts/DejaVuSans.ttf "$essai")}" \
        >"$AJOUT$THEME/config.txt"
    printf 'sh\t%s' "$essai/sh.bmp" >"$AJOUT$THEME/icons.txt"
}

# The test's tree on the card: ESSAI in the card's folder, written into
# ARBRE before the first boot.
essai_sur_carte() {
    ESSAI=$CARTE_MONTAGE/essai
    ARBRE=$CARTE_ARBRE/essai
    mkdir -p "$ARBRE"
}

# ---------------------------------------------------------------- Machine

# Boots the image with the added archive, its serial line on a pipe read
# into SERIE, its QMP socket held open by a socat coprocess.
demarrer() {
    (cd "$AJOUT" && find . | LC_ALL=C sort | cpio -o -H newc --quiet | gzip -1) >"$TRAVAIL/ajout.gz"
    cat "$IMAGE/initrd.gz" "$TRAVAIL/ajout.gz" >"$TRAVAIL/initrd.gz"
    [ -f "$CARTE" ] || carte_fabriquer "$CARTE" "$CARTE_TAILLE" "$CARTE_ARBRE" ||
        echec "could not make the card"
    appareil_qemu "$ARCH" "$IMAGE" "$TRAVAIL/initrd.gz" "$ARGUMENTS_NOYAU" "$CARTE"
    mkfifo "$TRAVAIL/entree"
    # Read-write, so that opening it waits for no reader.
    exec {ENTREE}<>"$TRAVAIL/entree"
    timeout "$DUREE_MACHINE" "${APPAREIL_QEMU[@]}" -display none -serial stdio \
        -qmp "unix:$TRAVAIL/qmp.sock,server=on,wait=off" \
        <"$TRAVAIL/entree" >"$SERIE" 2>"$TRAVAIL/qemu.err" &
    QEMU_PID=$!
    DEBUT=$(date +%s%N)
    local fin=$((SECONDS + ATTENTE))
    until [ -S "$TRAVAIL/qmp.sock" ]; do
        kill -0 "$QEMU_PID" 2>/dev/null || { cat "$TRAVAIL/qemu.err" >&2; echec "the emulator did not start"; }
        ((SECONDS < fin)) || echec "no QMP socket"
        sleep 0.05
    done
    coproc QMP { exec socat - "UNIX-CONNECT:$TRAVAIL/qmp.sock"; }
    qmp '{"execute":"qmp_capabilities"}'
}

# Sends one QMP command and waits for its answer; events are skipped.
qmp() { # JSON command
    printf '%s\n' "$1" >&"${QMP[1]}"
    local ligne
    while IFS= read -r -t "$ATTENTE" ligne <&"${QMP[0]}"; do
        case "$ligne" in
        *'"return"'*) return 0 ;;
        *'"error"'*) echec "QMP refused $1: $ligne" ;;
        esac
    done
    echec "no answer from QMP to $1"
}

# Presses and releases keys one after another (QMP qcodes: up down left
# right shift ctrl alt esc). Keys sent in one command would be one chord.
touche() { # qcode...
    local cle
    for cle in "$@"; do
        qmp "{\"execute\":\"send-key\",\"arguments\":{\"keys\":[{\"type\":\"qcode\",\"data\":\"$cle\"}],\"hold-time\":50}}"
        sleep 0.15
    done
}

# Waits for the emulator to end and sets QEMU_STATUT to its exit status.
attendre_fin_qemu() {
    local fin=$((SECONDS + ATTENTE))
    while kill -0 "$QEMU_PID" 2>/dev/null; do
        ((SECONDS < fin)) || echec "the machine did not end"
        sleep 0.1
    done
    QEMU_STATUT=0
    # shellcheck disable=SC2034 # read by the tests
    wait "$QEMU_PID" || QEMU_STATUT=$?
    QEMU_PID=
}

# Runs a command in the shell on the serial line and prints its output.
# Each command's output is framed by two numbered markers, written so that
# the line's own echo does not show them. The count is kept in a file:
# callers run this in subshells too.
shell() { # command line
    local numero
    numero=$(($(cat "$TRAVAIL/numero" 2>/dev/null || echo 0) + 1))
    echo "$numero" >"$TRAVAIL/numero"
    printf '%s\n' "echo '<<''$numero'; $1; echo '>>''$numero'" >&"$ENTREE"
    local fin=$((SECONDS + ATTENTE))
    until tr -d '\r' <"$SERIE" | grep -qx ">>$numero"; do
        ((SECONDS < fin)) || echec "no answer on the serial line to: $1"
        sleep 0.1
    done
    tr -d '\r' <"$SERIE" | awk -v debut="<<$numero" -v fin=">>$numero" '
        $0 == fin { exit } dedans { print } $0 == debut { dedans = 1 }'
}

carte_montee() {
    [ -n "$(shell "grep ' $CARTE_MONTAGE ' /proc/mounts || true")" ]
}

# Waits for the serial line's shell (and the card where the test's tree is
# on it), then reads the order of the test's tree into ENTREES.
attendre_shell() {
    attendre_que "the shell on the serial line" grep -q 'built-in shell' "$SERIE"
    # The start-up script on tty1 mounts the card meanwhile.
    [[ $ESSAI != "$CARTE_MONTAGE"/* ]] ||
        attendre_que "the card mounted on $CARTE_MONTAGE" carte_montee
    mapfile -t ENTREES < <(entrees "$ESSAI")
}

# The entries of a folder of the machine in the order its file system
# gives them, which is the order of the grid.
entrees() { # folder
    shell "find '$1' -mindepth 1 -maxdepth 1 ! -name '.*'" | sed 's|.*/||'
}

# ------------------------------------------------------------------ Screen

# A screendump of the mipsel machine shows its frame buffer double-scanned,
# 320 x 480, the arm64 one's 320 x 240: the browser's picture is the top
# 240 rows. A dump can still show the frame before the last key, so the
# screen counts only once two dumps agree.
vider() { # PPM file
    qmp "{\"execute\":\"screendump\",\"arguments\":{\"filename\":\"$1\"}}"
    case "$(head -c 15 "$1")" in
    "$(printf 'P6\n320 480\n255\n')" | "$(printf 'P6\n320 240\n255\n')") return 0 ;;
    *) return 1 ;;
    esac
}

capturer() {
    vider "$TRAVAIL/a.ppm" || return 1
    vider "$TRAVAIL/b.ppm" || return 1
    cmp -s "$TRAVAIL/a.ppm" "$TRAVAIL/b.ppm" || return 1
    tail -c +16 "$TRAVAIL/a.ppm" | head -c 230400 >"$CAPTURE"
    # One line of decimal components per row of the picture.
    od -An -v -tu1 -w960 "$CAPTURE" >"$CAPTURE.txt"
}

# How many pixels of a rectangle have the colour.
compter() { # colour name, x y w h
    local rgb=(${COULEUR[$1]})
    awk -v x="$2" -v y="$3" -v w="$4" -v h="$5" -v t="$TOLERANCE" \
        -v R="${rgb[0]}" -v G="${rgb[1]}" -v B="${rgb[2]}" '
        function loin(a, b) { return a - b > t || b - a > t }
        NR > y && NR <= y + h {
            for (i = 3 * x + 1; i < 3 * (x + w); i += 3)
                if (!loin($i, R) && !loin($(i + 1), G) && !loin($(i + 2), B)) n++
        }
        END { print n + 0 }' "$CAPTURE.txt"
}

verifier_en_vie() { # description
    kill -0 "$QEMU_PID" 2>/dev/null || echec "the machine ended while waiting for: $1"
}

# --- The grid (see icone_est).

# A label under the icon: pixels other than the background there.
etiquette_en() { # r c
    [ "$(compter fond $((10 + 80 * $2)) $((56 + 80 * $1)) 60 17)" -lt $((60 * 17 - 20)) ]
}

# The colour of an entry's icon, from its name as the test made it.
couleur_de() { # name
    case "$1" in
    d-*) echo dossier ;;
    *.sh) echo sh ;;
    *) echo fichier ;;
    esac
}

# The grid shows ENTREES (set by the test) from the given index on, each
# icon with its label, and the background after them.
grille_montre() { # first index
    local k i
    for k in $(seq 0 11); do
        i=$(($1 + k))
        if [ "$i" -lt "${#ENTREES[@]}" ]; then
            icone_est $((k / 4)) $((k % 4)) "$(couleur_de "${ENTREES[$i]}")" || return 1
            etiquette_en $((k / 4)) $((k % 4)) || return 1
        else
            icone_est $((k / 4)) $((k % 4)) fond || return 1
        fi
    done
}

# No menu, no message, the background between the first two rows, the
# path in white at the top left.
etat_normal() {
    [ "$(compter fond_menu 0 0 320 240)" -eq 0 ] &&
        [ "$(compter premier_plan 0 0 320 240)" -eq 0 ] &&
        uni fond 0 76 320 26 &&
        [ "$(compter blanc 0 0 200 17)" -gt 30 ]
}

# The path's band: a digest of its pixels.
empreinte_chemin() {
    sed -n '1,17p' "$CAPTURE.txt" | cut -d' ' -f1-840 | md5sum | cut -d' ' -f1
}

# --- The menu: its background and the strip (see bande_sur).

menu_sur() { # code
    bande_sur "$1"
}

# One message line of n bytes over the foreground image, centred on
# x = 160 at y = 42, and "A : OK" at (200, 226).
message_de() { # length in bytes
    local gauche=$((160 - ($1 * 7 + 1) / 2))
    uni premier_plan 0 0 $((gauche - 2)) 240 &&
        uni premier_plan 0 60 320 160 &&
        [ "$(compter blanc "$gauche" 42 $(($1 * 7 + 4)) 17)" -gt 20 ] &&
        [ "$(compter blanc 200 226 50 14)" -gt 20 ]
}

# From the focus on the first entry, with the grid at its first row, moves
# the focus to an entry of ENTREES among the first twelve.
aller_a() { # name
    local k touches=() i
    for k in "${!ENTREES[@]}"; do [ "${ENTREES[$k]}" != "$1" ] || break; done
    [ "${ENTREES[$k]}" = "$1" ] || echec "no entry '$1' in $ESSAI"
    for ((i = 0; i < k / 4; i++)); do touches+=(down); done
    for ((i = 0; i < k % 4; i++)); do touches+=(right); done
    [ ${#touches[@]} -eq 0 ] || touche "${touches[@]}"
    attendre "the focus on '$1'" focus_en $((k / 4)) $((k % 4))
}

# From the focus on the first entry: Copy on the entry, then into the
# folder d-p, whose first entry is a regular file, for a paste there.
copier_puis_entrer_dans_d_p() { # entry
    aller_a "$1"
    commande 3
    attendre "the menu to close after Copy" etat_normal
    touche up left left left
    attendre "the focus on the first entry" focus_en 0 0
    aller_a d-p
    touche ctrl
    attendre "the folder d-p" eval 'etat_normal && icone_est 0 0 fichier && focus_en 0 0'
}

# The browser's process on the machine: its id, or nothing.
navigateur() {
    shell "pidof vitrine || true"
}

# The first screen after the two fades, with its timing for the figures.
attendre_premier_ecran() {
    attendre "the start directory after the fades" debut
    echo "$NOM_TEST: first screen $(( ($(date +%s%N) - DEBUT) / 1000000 )) ms after the emulator started" >&2
}

# The start directory from its first row, the focus on the first entry.
debut() {
    etat_normal && grille_montre 0 && focus_en 0 0
}

# ------------------------------------------------------------ Memory card

# Cuts the power: the emulator (timeout's child) killed with SIGKILL, as a
# switch or a flat battery would. The card image keeps what the guest had
# written to it, nothing of what it still held in memory. demarrer boots
# the machine again on the same card.
couper_courant() {
    local enfant
    enfant=$(pgrep -P "$QEMU_PID" || true)
    [ -z "$enfant" ] || kill -KILL "$enfant" 2>/dev/null || true
    wait "$QEMU_PID" 2>/dev/null || true
    QEMU_PID=
    [ -z "${QMP_PID:-}" ] || { kill "$QMP_PID" 2>/dev/null || true; wait "$QMP_PID" 2>/dev/null || true; }
    exec {ENTREE}>&-
    rm -f "$TRAVAIL/entree" "$TRAVAIL/qmp.sock" "$TRAVAIL/numero"
    mv "$SERIE" "$SERIE.$(date +%s%N)"
}

# mtools on the card's partition, from the host, the machine stopped.
sur_carte() { # mtools command, arguments (paths on the card as ::/PATH)
    local commande=$1
    shift
    MTOOLS_SKIP_CHECK=1 "$commande" -i "$CARTE@@1M" "$@"
}

# fsck.vfat -n on the card's partition. Prints what it found beyond what
# every power cut leaves on a mounted card, which a sound card shows
# nothing else than: the dirty bit (in the boot sector, at offset 65, so
# that the backup boot sector differs there) and the second FAT not yet
# written like the first one, which the file system never reads.
defauts_carte() {
    local partition=$CARTE.partition
    tail -c +$((1048576 + 1)) "$CARTE" >"$partition"
    PATH=$PATH:/usr/sbin:/sbin fsck.vfat -n "$partition" 2>&1 |
        grep -v -e '^fsck\.fat ' -e "^$partition: [0-9]* files, " -e 'Dirty bit is set' \
            -e 'Automatically removing dirty bit' -e 'Leaving filesystem unchanged' \
            -e '^ *some data may be corrupt' -e '^Fs was not properly unmounted' \
            -e '^ *1) Remove dirty bit' -e '^ *2) No action' \
            -e '^There are differences between boot sector and its backup' \
            -e '^This is mostly harmless. Differences: (offset:original/backup)$' \
            -e '^  65:01/00$' -e '^  Not automatically fixing this' \
            -e '^FATs differ but appear to be intact' -e '^  Using first FAT' || true
    rm -f "$partition"
}
