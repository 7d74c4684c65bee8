#!/usr/bin/env bash
# screen-off=10 on the handheld, in real time: after 10 s without a key the
# screen is off, and the frame buffer was blanked (the ioctl's result,
# which the kernel's command line has the browser write to a file: the
# malta board's blank does not show in a screendump); the browser's
# wake-ups at rest stay as few before and after. The next press unblanks it
# and brings the same frame back, moving nothing; the press after it acts.
. "$(dirname "$0")/commun.sh"

# Arguments the kernel does not know are init's environment, which the
# start-up script and the browser inherit.
RELEVE=/tmp/fbioblank.txt
ARGUMENTS_NOYAU="VITRINE_TEST_FBIOBLANK=$RELEVE"
COULEUR[noir]="0 0 0"
for i in $(seq 1 6); do printf '%d\n' "$i" >"$AJOUT$ESSAI/f$i.txt"; done
ecrire_theme "$(texte_config "$ESSAI/" fonts/DejaVuSans.ttf "$THEME/essai")
screen-off=10"
demarrer
attendre_shell
attendre_premier_ecran
premiere=$(md5sum <"$CAPTURE")
pid=$(navigateur)
[ -n "$pid" ] || echec "no browser process on the machine"

# The wake-ups of all the browser's threads so far, as repos.sh reads them.
reveils() {
    shell "cat /proc/$pid/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ { n += \$2 } END { print n + 0 }'"
}
# The screen off. The malta board's cirrusfb takes the blank but its
# screendump still shows the last frame drawn: there the black frame is all
# a test sees. The virt board's virtio GPU turns its output off, and the
# dump shows the emulator's own "Display output is not active." in white on
# black instead.
noir() {
    if [ "$ARCH" = mipsel ]; then
        [ "$(compter noir 0 0 320 240)" -eq 76800 ]
    else
        [ "$(compter noir 0 0 320 240)" -ge $((76800 * 9 / 10)) ] && ! etat_normal
    fi
}

# On, at rest: 4 s of the 10.
sleep 1
n0=$(reveils)
sleep 4
n1=$(reveils)
echo "$NOM_TEST: $((n1 - n0)) wake-ups over 4 s at rest, the screen on" >&2
[ $((n1 - n0)) -le 8 ] || echec "$((n1 - n0)) wake-ups over 4 s at rest, the screen on"
[ -z "$(shell "cat $RELEVE 2>/dev/null || true")" ] || echec "the frame buffer was blanked early"

attendre "the screen to go off" noir
releve=$(shell "cat $RELEVE 2>/dev/null || true")
[ "$releve" = "POWERDOWN 0" ] || echec "FBIOBLANK gave '$releve' for the screen off"

# Off, at rest: the browser sleeps just as long.
sleep 1
n2=$(reveils)
sleep 4
n3=$(reveils)
echo "$NOM_TEST: $((n3 - n2)) wake-ups over 4 s at rest, the screen off" >&2
[ $((n3 - n2)) -le 8 ] || echec "$((n3 - n2)) wake-ups over 4 s at rest, the screen off"
if ! capturer || ! noir; then
    echec "the screen came back on by itself"
fi

touche down
attendre "the first press to bring the frame back" debut
[ "$(md5sum <"$CAPTURE")" = "$premiere" ] ||
    echec "the frame that came back is not the one that went off"
releve=$(shell "cat $RELEVE")
[ "$releve" = "$(printf 'POWERDOWN 0\nUNBLANK 0')" ] ||
    echec "FBIOBLANK gave '$releve' for the screen off and back on"
sleep 1
if ! capturer || ! debut; then
    echec "the press that woke the screen moved the focus"
fi

touche down
attendre "the second press to move the focus" eval 'etat_normal && focus_en 1 0'
