# shellcheck shell=bash
# Sourced by ./check, ./demo and the scripts in scripts/: installs the Debian
# packages named in $@ that are missing, with sudo when not root, and nothing
# when all are present; and tells them how many jobs to build and test with.
installer_paquets() {
    [ -z "$(paquets_manquants "$@")" ] && return 0
    # Scripts run side by side (tests in parallel) may find the same packages
    # missing: they install one at a time, and each looks again once its turn
    # comes, so that apt never finds its lock taken.
    local verrou
    exec {verrou}<"${BASH_SOURCE[0]}"
    flock "$verrou"
    local manquants
    read -ra manquants <<<"$(paquets_manquants "$@")"
    if [ ${#manquants[@]} -gt 0 ]; then
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        echo "Installing: ${manquants[*]}" >&2
        "${sudo[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${manquants[@]}" >/dev/null
    fi
    exec {verrou}<&-
}

# paquets_manquants PACKAGE...: prints, on one line, those not installed.
paquets_manquants() {
    local paquet manquants=()
    for paquet in "$@"; do
        dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q 'install ok installed' ||
            manquants+=("$paquet")
    done
    echo "${manquants[*]}"
}

# What building and running the browser needs.
# shellcheck disable=SC2034 # read by the scripts that source this
PAQUETS_PROGRAMME=(build-essential cmake pkg-config libsdl1.2-dev libsdl-ttf2.0-dev
                   libsdl-image1.2-dev fonts-dejavu-core)
# What the tests need on top: GoogleTest, a real X server and its tools for
# the end-to-end runs, ImageMagick for screenshots, valgrind, clang and
# its libFuzzer; sdl12-compat, the other SDL 1.2 a device may ship, which
# installs beside the classic library and is chosen with LD_LIBRARY_PATH; the
# emulated device's tools, and what its image and libraries are made with
# (installed here once, rather than by device tests running side by side);
# Python and the linter for the scripts; and the formatter that src/ is
# held to (its version pinned: another one lays lines out otherwise).
# shellcheck disable=SC2034 # read by the scripts that source this
PAQUETS_TESTS=(libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-utils valgrind
              clang-14 libclang-rt-14-dev libsdl1.2-compat
              qemu-system-mips qemu-system-arm socat cpio gzip g++-mipsel-linux-gnu
              g++-aarch64-linux-gnu dpkg-dev autoconf automake libtool python3 shellcheck
              dosfstools mtools fdisk clang-format-14)

# travaux: the number of parallel jobs for builds and test runs, every core
# unless VITRINE_JOBS gives fewer (a build machine shared with others).
# A wrong value stops the script here, before any build could take it for
# "no limit".
if [ -n "${VITRINE_JOBS:-}" ] && ! [[ $VITRINE_JOBS =~ ^[1-9][0-9]*$ ]]; then
    echo "VITRINE_JOBS must be a whole number of jobs, 1 or more, not \"$VITRINE_JOBS\"" >&2
    exit 1
fi
travaux() { echo "${VITRINE_JOBS:-$(nproc)}"; }
