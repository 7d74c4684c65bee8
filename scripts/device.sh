# shellcheck shell=bash
# Sourced by scripts/device-run and the device tests: how the emulator runs
# an image of scripts/device-image.

# appareil_qemu ARCH IMAGE-FOLDER [INITRAMFS [KERNEL-ARGUMENTS [CARD]]]: sets
# APPAREIL_QEMU to the emulator's command line for that image, without
# display, serial line or monitor, which the caller adds; the kernel
# arguments, if any, come after the machine's own. CARD, an image of
# carte_fabriquer, is the memory card: an IDE disk on the mipsel machine,
# a virtio one on the arm64 machine. The machine has 256 MB
# (the malta kernel cannot use more), a Cirrus card whose frame buffer
# offers 320x240 at 16 bits, a PS/2 keyboard, and it ends the emulator when
# it reboots. The arm64 one is qemu's virt board with a virtio GPU whose
# preferred mode is 320x240 (32 bits) and a virtio keyboard. Only the
# kernel's most urgent messages (power-off, restart) reach the consoles:
# the others would land in the middle of the serial shell's output and over
# the browser.
# shellcheck disable=SC2034 # APPAREIL_QEMU is what the callers read
appareil_qemu() {
    local arch=$1 image=$2 initrd=${3:-$2/initrd.gz} en_plus=${4:+ $4} carte=${5:-}
    case "$arch" in
    mipsel)
        APPAREIL_QEMU=(qemu-system-mipsel -M malta -m 256 -kernel "$image/vmlinuz"
                       -initrd "$initrd" -vga cirrus -no-reboot
                       -append "console=tty0 console=ttyS0 loglevel=1 consoleblank=0$en_plus")
        [ -z "$carte" ] ||
            APPAREIL_QEMU+=(-drive "file=$carte,format=raw,if=ide,index=0,media=disk")
        ;;
    arm64)
        # shellcheck disable=SC2054 # commas separate the options of one device
        APPAREIL_QEMU=(qemu-system-aarch64 -M virt -cpu cortex-a53 -m 256 -kernel "$image/vmlinuz"
                       -initrd "$initrd" -device virtio-gpu-pci,xres=320,yres=240
                       -device virtio-keyboard-pci -no-reboot
                       -append "console=tty0 console=ttyAMA0 loglevel=1 consoleblank=0$en_plus")
        [ -z "$carte" ] ||
            APPAREIL_QEMU+=(-drive "file=$carte,format=raw,if=none,id=carte"
                            -device "virtio-blk-pci,drive=carte")
        ;;
    *)
        echo "device: no emulated device for '$arch' (mipsel or arm64)" >&2
        return 2
        ;;
    esac
}

# carte_fabriquer FILE SIZE-MB [FOLDER]: makes a memory card image as a
# device's card comes: an MBR with one FAT32 partition (type 0x0c) from
# sector 2048, formatted by mkfs.vfat, holding a copy of FOLDER's contents.
# The file is sparse: only what is written takes room.
carte_fabriquer() {
    local fichier=$1 taille=$2 dossier=${3:-}
    # dosfstools and fdisk put their commands in sbin.
    local PATH=$PATH:/usr/sbin:/sbin
    rm -f "$fichier"
    truncate -s "${taille}M" "$fichier"
    echo '2048,,c' | sfdisk -q "$fichier" >/dev/null
    mkfs.vfat -F 32 --offset=2048 -n CARTE "$fichier" $(((taille * 2048 - 2048) / 2)) >/dev/null
    if [ -n "$dossier" ] && [ -n "$(ls -A "$dossier")" ]; then
        MTOOLS_SKIP_CHECK=1 mcopy -i "$fichier@@1M" -s -p -Q "$dossier"/* ::/
    fi
}

# carte_dossier: where card images go: /dev/shm when it has room (a guest's
# sync there takes a second, against half a minute on a disk), else /tmp.
carte_dossier() { # size in MB the card needs
    local libre
    libre=$(df -Pm /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
    if [ -n "$libre" ] && [ "$libre" -gt $(($1 * 2)) ]; then echo /dev/shm; else echo /tmp; fi
}
