#!/usr/bin/env bash
# tests/scripts/recette-bmp.sh: the ImageMagick command that docs/themes.md
# gives for the full-screen images, and that the checker's advice repeats,
# is one and the same everywhere, and turns a 2-colour picture (flat panels,
# which convert would otherwise write as a palette BMP), a many-colour one
# and one with an opaque alpha channel into 16-bit BMPs with the bit fields
# F800, 07E0, 001F that SDL loads in the screen's own format.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
# The convert of these machines' PATH may be a stand-in.
convert=/usr/bin/convert

echec() {
    echo "image recipe: FAILED: $*" >&2
    exit 1
}

# Every "convert in.png ... out.bmp" of the guide (lines joined: a command
# may run over a line break) and of the checker's sources.
recettes=$(
    {
        tr '\n' ' ' <"$racine/docs/themes.md" | tr -s ' '
        echo
        cat "$racine"/checker/*.cpp
    } | grep -o 'convert in\.png [^`"]*out\.bmp' | sort -u
)
[ -n "$recettes" ] || echec "no convert command in docs/themes.md or checker/"
[ "$(wc -l <<<"$recettes")" -eq 1 ] ||
    echec "docs/themes.md and the checker give different commands:"$'\n'"$recettes"
read -ra mots <<<"$recettes"
grep -q -F "$recettes" <(cat "$racine"/checker/*.cpp) || echec "the checker's advice gives no command"

# entier FILE OFFSET SIZE: the little-endian number of SIZE bytes there.
entier() { od -An -t"u$3" -j"$2" -N"$3" "$1" | tr -d ' '; }
hexa() { printf '%04X' "$(entier "$1" "$2" 4)"; }

"$convert" -size 320x240 xc:'#203040' -fill '#e0a020' -draw 'rectangle 40,30 280,210' "$travail/deux.png"
"$convert" -size 320x240 gradient:'#102030-#f0c080' -swirl 90 "$travail/nombreuses.png"
"$convert" -size 320x240 xc:'#406080' -alpha on "$travail/alpha.png"
for image in deux nombreuses alpha; do
    sortie=$travail/$image.bmp
    (cd "$travail" && "$convert" "$image.png" "${mots[@]:2:${#mots[@]}-3}" "$sortie")
    bits=$(entier "$sortie" 28 2)
    compression=$(entier "$sortie" 30 4)
    masques="$(hexa "$sortie" 54) $(hexa "$sortie" 58) $(hexa "$sortie" 62)"
    [ "$bits $compression $masques" = "16 3 F800 07E0 001F" ] ||
        echec "$recettes on $image.png gives $bits bits per pixel, compression $compression, masks $masques"
done
echo "image recipe: \"$recettes\" gives RGB565 BMPs of 2 colours, many colours and an alpha channel"
