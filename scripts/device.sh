# shellcheck shell=bash
# Sourced by scripts/device-run and the device tests: how the emulator runs
# an image of scripts/device-image.

# appareil_qemu ARCH IMAGE-FOLDER [INITRAMFS [KERNEL-ARGUMENTS]]: sets
# APPAREIL_QEMU to the emulator's command line for that image, without
# display, serial line or monitor, which the caller adds; the kernel
# arguments, if any, come after the machine's own. The machine has 256 MB
# (the malta kernel cannot use more), a Cirrus card whose frame buffer
# offers 320x240 at 16 bits, a PS/2 keyboard, and it ends the emulator when
# it reboots. The arm64 one is qemu's virt board with a virtio GPU whose
# preferred mode is 320x240 (32 bits) and a virtio keyboard. Only the
# kernel's most urgent messages (power-off, restart) reach the consoles:
# the others would land in the middle of the serial shell's output and over
# the browser.
# shellcheck disable=SC2034 # APPAREIL_QEMU is what the callers read
appareil_qemu() {
    local arch=$1 image=$2 initrd=${3:-$2/initrd.gz} en_plus=${4:+ $4}
    case "$arch" in
    mipsel)
        APPAREIL_QEMU=(qemu-system-mipsel -M malta -m 256 -kernel "$image/vmlinuz"
                       -initrd "$initrd" -vga cirrus -no-reboot
                       -append "console=tty0 console=ttyS0 loglevel=1 consoleblank=0$en_plus")
        ;;
    arm64)
        # shellcheck disable=SC2054 # commas separate the options of one device
        APPAREIL_QEMU=(qemu-system-aarch64 -M virt -cpu cortex-a53 -m 256 -kernel "$image/vmlinuz"
                       -initrd "$initrd" -device virtio-gpu-pci,xres=320,yres=240
                       -device virtio-keyboard-pci -no-reboot
                       -append "console=tty0 console=ttyAMA0 loglevel=1 consoleblank=0$en_plus")
        ;;
    *)
        echo "device: no emulated device for '$arch' (mipsel or arm64)" >&2
        return 2
        ;;
    esac
}
