# shellcheck shell=bash
# Sourced by scripts/cross and scripts/package: makes a folder holding the
# target's SDL 1.2, SDL_ttf and SDL_image with everything they need at run
# time, taken from Debian's packages for that CPU. Its way of fetching
# Debian's packages (apt_private, apt_fetch) serves scripts/device-image and
# scripts/device-libs as well.
#
# Nothing is installed for the target and the host's apt and dpkg settings
# are not touched: apt works here on a private state (its own package lists,
# an empty status file, the target as its only architecture) kept inside the
# sysroot, and the packages are only unpacked with dpkg -x. Other jobs can
# therefore use apt on the host at the same time.
#
# The result is cached: a sysroot made from the same package list is used
# again as it is, without asking the archive anything.

# The packages to start from. The -dev packages give the headers, the link
# names and the pkg-config files (libpng's, and the zlib's it requires, for
# the checker's preview, which writes PNG with the library SDL_image already
# loads); their run-time libraries are walked down to the C library. libc6,
# libstdc++6 and libgcc-s1 are what the program itself needs to run under
# emulation; libgtest-dev and libbenchmark-dev are Debian's builds of the
# test libraries for the target.
SYSROOT_PACKAGES=(libsdl1.2-dev libsdl-ttf2.0-dev libsdl-image1.2-dev libpng-dev zlib1g-dev
                  libc6 libstdc++6 libgcc-s1 libgtest-dev libbenchmark-dev)

# Never taken, whoever asks for it: it would put the SDL 2 based stand-in
# beside the real SDL 1.2.
SYSROOT_EXCLUDED=(libsdl1.2-compat-shim)

# Raise this when the way the sysroot is made changes, so that cached ones are
# made again.
SYSROOT_FORMAT=2

# sysroot_triplet ARCH: prints the GNU triplet of a Debian architecture.
sysroot_triplet() {
    case "$1" in
        mipsel) echo mipsel-linux-gnu ;;
        arm64) echo aarch64-linux-gnu ;;
        *) echo "sysroot: unknown architecture '$1' (mipsel or arm64)" >&2; return 1 ;;
    esac
}

# sysroot_prepare ARCH DIR: makes DIR the sysroot for ARCH, or keeps it if it
# was made from the same package list.
sysroot_prepare() {
    local arch=$1 dir
    mkdir -p "$2"
    dir=$(realpath "$2")
    local stamp="$dir/.vitrine-sysroot"
    local wanted
    wanted="format $SYSROOT_FORMAT; $arch; ${SYSROOT_PACKAGES[*]}; without ${SYSROOT_EXCLUDED[*]}"

    # One job at a time per sysroot: scripts/cross and scripts/package may run
    # together.
    local lock
    exec {lock}>"$dir.lock"
    flock "$lock"
    if [ -f "$stamp" ] && [ "$(head -n1 "$stamp")" = "$wanted" ]; then
        exec {lock}>&-
        return 0
    fi

    echo "sysroot: making $dir from Debian's $arch packages" >&2
    find "$dir" -mindepth 1 -delete
    local state="$dir/.apt"
    apt_private "$arch" "$state"
    local names
    names=$(sysroot_walk -c "$state/apt.conf")
    mkdir -p "$state/debs"
    # shellcheck disable=SC2086 # one package name per line, none with a space
    apt_fetch "$state" "$state/debs" $names
    local deb count=0
    for deb in "$state/debs"/*.deb; do
        dpkg -x "$deb" "$dir"
        count=$((count + 1))
    done
    sysroot_relative_links "$dir"
    rm -rf "$state"
    { echo "$wanted"; echo "$names"; } >"$stamp"
    echo "sysroot: $count packages in $dir" >&2
    exec {lock}>&-
}

# apt_private ARCH STATE [SOURCES]: makes STATE a private apt state for ARCH,
# its settings in STATE/apt.conf, to be given to apt-get and apt-cache with
# -c, and reads the package lists into it: those of the host's package
# sources, or of SOURCES (a file in the deb822 format) instead. The host's
# apt and dpkg settings stay untouched.
apt_private() {
    local arch=$1 state=$2 sources=${3:-}
    mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
    : >"$state/status"
    # Read after the host's own settings (sources, keys, mirrors): the target
    # as the only architecture, every list and cache in the private state,
    # and none of the hooks that would refresh the host's own catalogues.
    cat >"$state/apt.conf" <<FIN
APT::Architecture "$arch";
#clear APT::Architectures;
APT::Architectures { "$arch"; };
Dir::State::Lists "$state/lists";
Dir::State::status "$state/status";
Dir::Cache "$state/cache";
Dir::Cache::pkgcache "pkgcache.bin";
Dir::Cache::srcpkgcache "srcpkgcache.bin";
Acquire::Languages "none";
Debug::NoLocking "true";
#clear APT::Update::Post-Invoke-Success;
#clear APT::Update::Post-Invoke;
#clear DPkg::Post-Invoke;
FIN
    if [ -n "$sources" ]; then
        mkdir -p "$state/sources"
        cp "$sources" "$state/sources/debian.sources"
        cat >>"$state/apt.conf" <<FIN
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$state/sources";
FIN
    fi
    apt_quiet "$state" update
}

# apt_quiet STATE ARGUMENT...: apt-get on the private state STATE. Where
# apt's sandbox user cannot enter the folder (a home folder closed to
# others), apt works as this user and says so at every file: that warning
# is left out.
apt_quiet() {
    local state=$1
    shift
    apt-get -c "$state/apt.conf" -qq "$@" 2> >(grep -v 'Download is performed unsandboxed' >&2)
}

# apt_fetch STATE DIR PACKAGE...: downloads the packages named, for the
# private apt state STATE, into DIR. Fails unless each is there.
apt_fetch() {
    local state=$1 dir=$2
    shift 2
    (cd "$dir" && apt_quiet "$state" download "$@")
    local package
    for package in "$@"; do
        if ! compgen -G "$dir/${package%%=*}_*.deb" >/dev/null; then
            echo "$(basename "$0"): apt fetched no package $package" >&2
            return 1
        fi
    done
}

# sysroot_walk APT-OPTIONS...: prints the packages to unpack, one per line:
# the starting ones and, walking Depends and Pre-Depends, the first real
# alternative of each dependency. The dependencies of -dev packages on other
# -dev packages (X11, sound and OpenGL headers) are not walked: the pkg-config
# files ask for none of them, and the browser links only the SDL libraries.
sysroot_walk() {
    local -A seen=() real=()
    local layer=("${SYSROOT_PACKAGES[@]}") next name group alternative choice
    local excluded=" ${SYSROOT_EXCLUDED[*]} " roots=" ${SYSROOT_PACKAGES[*]} "
    # Purely virtual names are left out of pkgnames.
    while IFS= read -r name; do real[$name]=1; done < <(apt-cache "$@" pkgnames)
    for name in "${layer[@]}"; do seen[$name]=1; echo "$name"; done
    # One layer of the walk at a time, to ask apt-cache once per layer.
    while [ ${#layer[@]} -gt 0 ]; do
        next=()
        while IFS= read -r group; do
            choice=
            IFS='|' read -ra alternatives <<<"$group"
            for alternative in "${alternatives[@]}"; do
                # "libfoo (>= 1.2)", "python3:any" -> "libfoo", "python3"
                alternative=${alternative%%(*}
                alternative=${alternative%%:*}
                alternative=${alternative//[[:space:]]/}
                [[ $excluded == *" $alternative "* ]] && continue
                if [ -n "${real[$alternative]:-}" ]; then
                    choice=$alternative
                    break
                fi
            done
            if [ -z "$choice" ] || [ -n "${seen[$choice]:-}" ]; then
                continue
            fi
            if [[ $choice == *-dev && $roots != *" $choice "* ]]; then
                continue
            fi
            seen[$choice]=1
            echo "$choice"
            next+=("$choice")
        done < <(apt-cache "$@" show --no-all-versions "${layer[@]}" |
                 sed -n 's/^\(Pre-\)\{0,1\}Depends: //p' | tr ',' '\n')
        layer=("${next[@]}")
    done
}

# sysroot_relative_links DIR: turns the absolute symbolic links unpacked into
# DIR into relative ones, so that they lead into DIR rather than into the
# host's own files, for the linker and for the emulator alike.
sysroot_relative_links() {
    local dir=$1 link target
    while IFS= read -r -d '' link; do
        target=$(readlink "$link")
        [[ $target == /* ]] || continue
        ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$dir$target")" "$link"
    done < <(find "$dir" -path "$dir/.apt" -prune -o -type l -print0)
}
