# What the two toolchain files share: a sysroot laid out as Debian's packages
# unpack (libraries under usr/lib/TRIPLET), found through pkg-config, and the
# emulator that runs the target's programs here. The including file sets
# VITRINE_ARCH, VITRINE_TRIPLET and VITRINE_QEMU_NAME.

# Where the target's libraries are: the folder that scripts/cross fills, or
# one given with -DVITRINE_SYSROOT=.
if(NOT VITRINE_SYSROOT)
  get_filename_component(VITRINE_SYSROOT
                         "${CMAKE_CURRENT_LIST_DIR}/../build/sysroot-${VITRINE_ARCH}" ABSOLUTE)
endif()
set(VITRINE_SYSROOT "${VITRINE_SYSROOT}" CACHE PATH "The target's libraries and headers")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VITRINE_SYSROOT)
set(VITRINE_LIBDIRS
    "${VITRINE_SYSROOT}/usr/lib/${VITRINE_TRIPLET}"
    "${VITRINE_SYSROOT}/lib/${VITRINE_TRIPLET}"
    "${VITRINE_SYSROOT}/usr/lib/${VITRINE_TRIPLET}/pulseaudio")

# The C and C++ libraries come from the compiler's own folder; only the
# libraries that it lacks are looked for in the sysroot.
set(CMAKE_LIBRARY_ARCHITECTURE ${VITRINE_TRIPLET})
set(CMAKE_FIND_ROOT_PATH "${VITRINE_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${VITRINE_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${VITRINE_SYSROOT}/usr/lib/${VITRINE_TRIPLET}/pkgconfig:${VITRINE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The SDL libraries' own dependencies (sound, X11, image formats) are found
# at link time through these folders; on the device they are wherever its
# loader looks.
foreach(dossier IN LISTS VITRINE_LIBDIRS)
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${dossier}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT " -Wl,-rpath-link,${dossier}")
endforeach()

# How this machine runs the target's programs: the tests under ctest, and the
# test listing that gtest_discover_tests does at build time.
find_program(VITRINE_QEMU ${VITRINE_QEMU_NAME} NO_CMAKE_FIND_ROOT_PATH)
if(VITRINE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${VITRINE_QEMU};-L;${VITRINE_SYSROOT}")
endif()
