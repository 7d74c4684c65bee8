# Sourced by ./check, ./demo and .ci/run: installs the Debian packages named
# in $@ that are missing, with sudo when not root, and nothing when all are
# present.
installer_paquets() {
    local manquants=()
    local paquet
    for paquet in "$@"; do
        dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q 'install ok installed' ||
            manquants+=("$paquet")
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${manquants[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${manquants[@]}" >/dev/null
}

# What building and running the browser needs.
PAQUETS_PROGRAMME=(build-essential cmake pkg-config libsdl1.2-dev libsdl-ttf2.0-dev
                   libsdl-image1.2-dev fonts-dejavu-core)
# What the tests need on top: GoogleTest, a real X server and its tools for
# the end-to-end runs, ImageMagick for screenshots, valgrind, clang and
# its libFuzzer; the emulated device's tools, and what its image is made with.
PAQUETS_TESTS=(libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-utils valgrind
              clang-14 libclang-rt-14-dev
              qemu-system-mips qemu-system-arm socat cpio g++-mipsel-linux-gnu
              g++-aarch64-linux-gnu)
