#!/usr/bin/env bash
# tests/device/mesure_touches.sh ARCH BEFORE AFTER VUES: the delay from a
# key to its frame on the emulated handheld, for two builds of the browser
# for ARCH (the bin/vitrine of two archives) in one boot, timed inside the
# machine: VUES is tests/bench/images_vues.cpp built for ARCH, preloaded
# into the browser, which notes when input is readable and when each frame
# is flipped (screendumps cannot resolve milliseconds). 60 presses of Down,
# 400 ms apart, for each build; prints the median and quartiles in ms.
# Not a CTest test: a measurement for docs/performance.md.
. "$(dirname "$0")/commun.sh"

avant=$(readlink -f "$2")
apres=$(readlink -f "$3")
vues=$(readlink -f "$4")
PRESSES=${VITRINE_PRESSES:-60}

for i in $(seq 1 6); do printf '%d\n' "$i" >"$AJOUT$ESSAI/f$i.txt"; done
ecrire_theme
# The start-up loop runs /usr/local/bin/vitrine: here a script that starts
# the build that /tmp/version names, with the seam preloaded. Each build
# keeps the archive's layout, its libraries one folder up.
for version in avant apres; do
    mkdir -p "$AJOUT/usr/local/$version/bin"
    ln -s ../lib "$AJOUT/usr/local/$version/lib"
done
cp "$avant" "$AJOUT/usr/local/avant/bin/vitrine"
cp "$apres" "$AJOUT/usr/local/apres/bin/vitrine"
mkdir -p "$AJOUT/usr/local/lib" "$AJOUT/usr/local/bin"
cp "$vues" "$AJOUT/usr/local/lib/vues.so"
cat >"$AJOUT/usr/local/bin/vitrine" <<'EOF'
#!/bin/sh
v=$(cat /tmp/version 2>/dev/null || echo avant)
LD_PRELOAD=/usr/local/lib/vues.so VITRINE_IMAGES_VUES=/tmp/images-$v \
    VITRINE_ENTREES_VUES=/tmp/entrees-$v exec /usr/local/$v/bin/vitrine "$@"
EOF
chmod 755 "$AJOUT/usr/local/bin/vitrine"

demarrer
attendre_shell

# The median and quartiles, in ms, of the delays from each press (input
# readable after 300 ms without any: not the release that follows it) to
# the first flip after it.
delais() { # version
    shell "cat /tmp/entrees-$1" >"$TRAVAIL/entrees-$1"
    shell "cat /tmp/images-$1" >"$TRAVAIL/images-$1"
    awk -v images="$TRAVAIL/images-$1" '
        BEGIN { while ((getline v < images) > 0) flip[n++] = v + 0 }
        { if (NR == 1 || $1 - avant > 300e6) presse[m++] = $1 + 0; avant = $1 + 0 }
        END {
            j = 0
            for (i = 0; i < m; i++) {
                while (j < n && flip[j] < presse[i]) j++
                if (j < n) print (flip[j] - presse[i]) / 1e6
            }
        }' "$TRAVAIL/entrees-$1" | sort -n |
        awk '{ v[NR] = $1 } END { printf "%.1f (%.1f to %.1f), %d presses", v[int((NR + 1) / 2)], v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)], NR }'
}

for version in avant apres; do
    attendre_premier_ecran
    sleep 1
    # Emptied, not removed: the browser keeps both files open.
    shell ": >/tmp/entrees-$version; : >/tmp/images-$version" >/dev/null
    for _ in $(seq "$PRESSES"); do
        qmp '{"execute":"send-key","arguments":{"keys":[{"type":"qcode","data":"down"}],"hold-time":50}}'
        sleep 0.4
    done
    echo "$NOM_TEST $ARCH: $version: press to frame, ms: $(delais "$version")"
    # The start-up loop starts the other build a second after this one ends.
    shell "echo apres >/tmp/version; kill -TERM \$(pidof vitrine)" >/dev/null
    sleep 2
done
