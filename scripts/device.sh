# Sourced by scripts/device-run and the device tests: how the emulator runs
# an image of scripts/device-image.

# appareil_qemu ARCH IMAGE-FOLDER [INITRAMFS]: sets APPAREIL_QEMU to the
# emulator's command line for that image, without display, serial line or
# monitor, which the caller adds. The machine has 256 MB (the malta kernel
# cannot use more), a Cirrus card whose frame buffer offers 320x240 at 16
# bits, a PS/2 keyboard, and it ends the emulator when it reboots.
appareil_qemu() {
    local arch=$1 image=$2 initrd=${3:-$2/initrd.gz}
    case "$arch" in
    mipsel)
        APPAREIL_QEMU=(qemu-system-mipsel -M malta -m 256 -kernel "$image/vmlinuz"
                       -initrd "$initrd" -vga cirrus -no-reboot
                       -append "console=tty0 console=ttyS0 quiet consoleblank=0")
        ;;
    *)
        echo "device: no emulated device for '$arch' (mipsel)" >&2
        return 2
        ;;
    esac
}
