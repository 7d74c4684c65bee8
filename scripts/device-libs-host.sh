# shellcheck shell=bash
# Sourced by scripts/device-libs-test and scripts/device-libs-bench: makes
# (or keeps) the host build of the device libraries and configures
# build-devlibs/, the project built against them. Sets prefixe, their
# folder, and bibliotheques, the folder of the shared libraries, which the
# programs of build-devlibs/ are run with as LD_LIBRARY_PATH.
scripts/device-libs host
prefixe=$PWD/build/device-libs-host
bibliotheques=$prefixe/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# pkg-config's answers are kept in the cache: new libraries start it afresh.
if ! cmp -s "$prefixe/.stamp" build-devlibs/.device-libs; then
    rm -rf build-devlibs
    mkdir -p build-devlibs
    cp "$prefixe/.stamp" build-devlibs/.device-libs
fi
PKG_CONFIG_SYSROOT_DIR=$prefixe PKG_CONFIG_LIBDIR=$bibliotheques/pkgconfig PKG_CONFIG_PATH='' \
    cmake -S . -B build-devlibs -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
