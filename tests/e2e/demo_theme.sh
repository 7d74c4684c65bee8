#!/usr/bin/env bash
# ./demo --theme DIR --screenshot: the browser given (VITRINE) on a theme of
# one's own, under ./demo's own virtual X server. A theme whose start folder
# is not on this machine starts in the demo's tree, as the demo theme does,
# and gives its picture; one that names a folder here starts there; and the
# theme's own mistakes reach the browser as they stand (carriage returns
# at the ends of lines stay, and the browser refuses the image path).
set -euo pipefail
vitrine=$(realpath -- "$1")
racine=$(cd "$(dirname "$0")/../.." && pwd)
travail=$(mktemp -d)
trap 'rm -rf -- "$travail"' EXIT

echec() {
    echo "demo --theme: FAILED: $*" >&2
    exit 1
}

# theme NAME SED-SCRIPT: a copy of the demo theme, edited, without its tree.
theme() {
    cp -a "$racine/demo-theme" "$travail/$1"
    rm -rf -- "${travail:?}/$1/home"
    sed -i "$2" "$travail/$1/config.txt"
}

# prendre THEME SHOT KEY...: ./demo's output and status, in THEME.out. As
# for every run under X, the leak check is left to the runs on the dummy
# driver: Xlib and the library keep what they take for the display.
prendre() {
    local theme=$1 photo=$2
    shift 2
    statut=0
    VITRINE=$vitrine ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$racine/demo" --theme "$travail/$theme" --screenshot "$travail/$photo" "$@" \
        >"$travail/$theme.out" 2>&1 || statut=$?
}

# Nowhere to start: the demo's tree, and the same first screen as the demo
# theme's own when the run folder is the usual one.
theme ailleurs 's|^default-directory=.*|default-directory=/nowhere/at/all/|'
prendre ailleurs ailleurs.png
[ "$statut" -eq 0 ] || echec "status $statut: $(cat "$travail/ailleurs.out")"
grep -q "starts in its home/, the demo's files" "$travail/ailleurs.out" ||
    echec "no word of the demo's tree: $(cat "$travail/ailleurs.out")"
# The picture is taken with the classic library; sdl12-compat widens the
# screen's 16-bit colours to 24 bits with other low bits (up to 7 of 255).
if grep -q '^Run folder: /tmp/vitrine-demo/,' "$travail/ailleurs.out"; then
    tolerance=0
    ldd "$vitrine" | grep -q sdl12-compat && tolerance=3%
    ecarts=$(/usr/bin/compare -metric AE -fuzz "$tolerance" "$travail/ailleurs.png" \
        "$racine/docs/images/grid.png" null: 2>&1) || true
    [ "$ecarts" = 0 ] || echec "the first screen differs from docs/images/grid.png ($ecarts pixels)"
fi

# A start folder of this machine, with two folders in it: the browser starts
# there, and Right moves the focus onto the second.
mkdir -p "$travail/depart/un" "$travail/depart/deux"
theme ici "s|^default-directory=.*|default-directory=$travail/depart/|"
prendre ici ici.png Right
[ "$statut" -eq 0 ] || echec "status $statut: $(cat "$travail/ici.out")"
grep -q "starts in $travail/depart/)" "$travail/ici.out" ||
    echec "not started in the theme's folder: $(cat "$travail/ici.out")"
cmp -s "$travail/ici.png" "$travail/ailleurs.png" && echec "the same screen in two start folders"

# Carriage returns at line ends, as a CRLF file has, the start folder's
# among them: they stay, and so does the browser's refusal of the theme.
theme crlf 's|^default-directory=.*|default-directory=/nowhere/\r|; s|^boot-image=.*|&\r|'
prendre crlf crlf.png
[ "$statut" -ne 0 ] || echec "a theme with a carriage return after boot-image gave a picture"
grep -q "IMG_Load(): Couldn't open" "$travail/crlf.out" ||
    echec "not the browser's own refusal: $(cat "$travail/crlf.out")"
echo "demo --theme: the demo's tree, the theme's own start folder and its mistakes as they stand"
