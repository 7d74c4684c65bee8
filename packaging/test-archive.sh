#!/usr/bin/env bash
# packaging/test-archive.sh [ARCHIVE]: unpacks a host archive made by
# scripts/package (by default it makes build/vitrine-VERSION-NAME.tar.gz for
# this machine first), sets its demo theme up as INSTALL-DEVICE.txt tells,
# and starts the browser from it under SDL's dummy video driver. Passes when
# the browser reaches its input loop and is still running there, having
# written nothing on stderr, when the theme checker, if present, accepts
# the theme, and when the links of the documents it carries hold, and those
# of the same documents installed without their pictures.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 1 ]; then
    echo "usage: packaging/test-archive.sh [ARCHIVE]" >&2
    exit 2
fi
archive=${1:-$(scripts/package host)}
archive=$(realpath -- "$archive")

echouer() {
    echo "archive test: FAILED: $*" >&2
    echo "0 passed, 1 failed"
    exit 1
}

travail=$(mktemp -d)
pid=
nettoyer() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    rm -rf -- "$travail"
}
trap nettoyer EXIT

tar -xzf "$archive" -C "$travail"
paquet=$(basename "$archive" .tar.gz)
racine=$travail/$paquet
for fichier in INSTALL-DEVICE.txt bin/vitrine share/doc/vitrine/INSTALL-DEVICE.txt \
               share/vitrine/demo/config.txt share/vitrine/demo/apps.txt \
               share/vitrine/demo/icons.txt; do
    [ -e "$racine/$fichier" ] || echouer "$fichier is not in $paquet"
done
[ ! -e checker/CMakeLists.txt ] || [ -x "$racine/bin/vitrine-check" ] ||
    echouer "bin/vitrine-check is not in $paquet"
# The user's and themer's documents, and every link of theirs holding there.
if [ -e README.md ]; then
    for fichier in README.md docs/themes.md; do
        [ -e "$racine/share/doc/vitrine/$fichier" ] || echouer "share/doc/vitrine/$fichier is not in $paquet"
    done
    scripts/liens "$racine/share/doc/vitrine" 2>"$travail/liens" ||
        echouer "links of the installed documents do not hold: $(cat "$travail/liens")"
    # The same documents as a device archive installs them, without the
    # pictures: none is named as a link any more, and the other links hold.
    sans=$travail/sans-images
    mkdir -p "$sans/docs"
    cmake -DVITRINE_SOURCES="$PWD" -DVITRINE_DOCUMENTS="$sans" -DVITRINE_DOC_PICTURES=OFF \
        -P cmake/documents.cmake >/dev/null
    ! grep -n '](\(docs/\)\{0,1\}images/' "$sans/README.md" "$sans/docs/themes.md" >"$travail/images" ||
        echouer "documents installed without pictures still link to them: $(cat "$travail/images")"
    scripts/liens "$sans" 2>"$travail/liens" ||
        echouer "links of the documents installed without pictures do not hold: $(cat "$travail/liens")"
fi

# As on a device: the theme in a folder of its own, its start directory an
# absolute path ending in "/". The file's last line ends without a line
# break, or the browser would read an empty last entry and refuse the file.
theme=$travail/theme
cp -a "$racine/share/vitrine/demo" "$theme"
reste=$(grep -v '^default-directory=' "$racine/share/vitrine/demo/config.txt")
printf 'default-directory=%s/home/\n%s' "$theme" "$reste" >"$theme/config.txt"

export SDL_VIDEODRIVER=dummy
cd "$theme"

if [ -x "$racine/bin/vitrine-check" ]; then
    statut=0
    "$racine/bin/vitrine-check" >"$travail/check.out" 2>&1 || statut=$?
    [ "$statut" -eq 0 ] || echouer "vitrine-check found problems (status $statut): $(cat "$travail/check.out")"
fi

"$racine/bin/vitrine" >"$travail/sortie" 2>"$travail/erreurs" &
pid=$!

# Start-up never sleeps; the input loop does nothing else, since SDL 1.2's
# SDL_WaitEvent polls with 10 ms naps. So once the browser is seen asleep in
# nanosleep it has read its theme and the start directory and is waiting for
# a key. The deadline only keeps a hang from blocking the run.
dans_la_boucle=
for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    if grep -q nanosleep "/proc/$pid/wchan" 2>/dev/null; then
        dans_la_boucle=1
        break
    fi
    sleep 0.1
done
if [ -z "$dans_la_boucle" ]; then
    statut=0
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null || statut=$?
        pid=
        echouer "the browser never reached its input loop; stderr: $(cat "$travail/erreurs")"
    fi
    wait "$pid" 2>/dev/null || statut=$?
    pid=
    echouer "the browser ended during start-up with status $statut; stderr: $(cat "$travail/erreurs")"
fi

# Killed rather than asked to stop, so that its status (137) can only mean
# that it was still running until now.
kill -KILL "$pid"
statut=0
wait "$pid" 2>/dev/null || statut=$?
pid=
[ "$statut" -eq 137 ] || echouer "the browser ended by itself with status $statut"
[ ! -s "$travail/erreurs" ] || echouer "the browser wrote on stderr: $(cat "$travail/erreurs")"
echo "archive test: $paquet unpacked, the browser started from it and waited for keys"
echo "1 passed, 0 failed"
