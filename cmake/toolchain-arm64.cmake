# Cross build for 64-bit ARM (ARMv8-A) with Debian's cross compiler
# (g++-aarch64-linux-gnu): ARMv8-A code for glibc, the baseline of
# Debian's arm64 port, linked against Debian's arm64 SDL 1.2 libraries that
# scripts/cross unpacks into a sysroot.
#
# This is the one file to change for another toolchain. A device with a
# CPU of its own (a 32-bit ARM, say) or another C library (uClibc, musl) needs
# a compiler built for it and the SDL libraries built with that compiler: copy
# this file, set the compilers, the CPU flags and VITRINE_SYSROOT to that
# toolchain's, and pass it with -DCMAKE_TOOLCHAIN_FILE=.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VITRINE_ARCH arm64)
set(VITRINE_QEMU_NAME qemu-aarch64)
set(VITRINE_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${VITRINE_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VITRINE_TRIPLET}-g++)
# The compiler's defaults are the CPU wanted here; another CPU's flags go
# here, e.g. "-mcpu=cortex-a53".
set(CMAKE_C_FLAGS_INIT "")
set(CMAKE_CXX_FLAGS_INIT "")

# The sysroot (scripts/cross fills build/sysroot-ARCH, or give one with
# -DVITRINE_SYSROOT=), pkg-config and the emulator.
include(${CMAKE_CURRENT_LIST_DIR}/sysroot-debian.cmake)
