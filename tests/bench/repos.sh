#!/usr/bin/env bash
# tests/bench/repos.sh BUILD BEFORE AFTER: the browser at rest and under
# real key presses on Xvfb, two builds side by side in one run, on the SDL
# 1.2 that the library path gives (run it again with
# LD_LIBRARY_PATH=/usr/lib/x86_64-linux-gnu/sdl12-compat for sdl12-compat).
# BUILD is the build folder that holds images_vues.so and touches.
#
# For each browser, started on its first screen: its wake-ups (context
# switches of all its threads) and CPU time over 30 s at rest, beside a
# sleep process measured the same way; the delay from each of 60 presses of
# Down to the end of the frame that answers it (median, and the quartiles);
# and the frames that Down held for 2 s gives (three holds).
set -euo pipefail
construction=$(readlink -f "$1")
avant=$(readlink -f "$2")
apres=$(readlink -f "$3")
. "$(dirname "$0")/../e2e/commun.sh" "$avant" "$construction/tests/e2e/e2e_temoin"
DUREE=${VITRINE_REPOS_DUREE:-30}

for i in $(seq 0 159); do
    : >"$RACINE/$(printf 'f%03d.e%02d' "$i" $((i % 16)))"
done
preparer

# Context switches and nanoseconds on a CPU, summed over the threads.
releve() { # pid
    local tache n=0 t=0 v
    for tache in /proc/"$1"/task/*; do
        v=$(awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }' "$tache/status")
        n=$((n + v))
        t=$((t + $(cut -d' ' -f1 "$tache/schedstat")))
    done
    echo "$n $t"
}

mediane() { # sorted numbers on stdin: median, first and third quartile
    sort -n | awk '{ v[NR] = $1 } END { printf "%.1f (%.1f to %.1f)", v[int((NR + 1) / 2)], v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
}

mesurer() { # name, browser
    VITRINE=$2
    local images=$TRAVAIL/images-$1
    : >"$images"
    LD_PRELOAD=$construction/tests/bench/images_vues.so VITRINE_IMAGES_VUES=$images lancer
    attendre "the first frame of $1" debut_de "$RACINE"
    sleep 2
    sleep $((DUREE + 10)) &
    local dormeur=$!
    local b0 s0 b1 s1
    read -r -a b0 < <(releve "$PID")
    read -r -a s0 < <(releve "$dormeur")
    sleep "$DUREE"
    read -r -a b1 < <(releve "$PID")
    read -r -a s1 < <(releve "$dormeur")
    kill "$dormeur"
    wait "$dormeur" 2>/dev/null || true
    awk -v n="$((b1[0] - b0[0]))" -v t="$((b1[1] - b0[1]))" -v sn="$((s1[0] - s0[0]))" \
        -v st="$((s1[1] - s0[1]))" -v d="$DUREE" -v nom="$1" 'BEGIN {
        printf "%s: at rest over %d s: %.2f wake-ups/s, %.3f ms CPU/s (sleep beside it: %.2f wake-ups/s, %.3f ms CPU/s)\n",
            nom, d, n / d, t / 1e6 / d, sn / d, st / 1e6 / d }'

    w=$(fenetre)
    timeout 10 xdotool windowfocus --sync "$w" 2>/dev/null
    echo "$1: press to frame, ms, median (quartiles) of 60 presses: $(
        "$construction/tests/bench/touches" "$DISPLAY" "$images" 60 | mediane)"
    local tenues=() k debut
    for k in 1 2 3; do
        sleep 0.5
        debut=$(wc -l <"$images")
        timeout 10 xdotool keydown Down 2>/dev/null
        sleep 2
        timeout 10 xdotool keyup Down 2>/dev/null
        sleep 0.3
        # Less the frames of the press and of the release.
        tenues+=($(($(wc -l <"$images") - debut - 2)))
    done
    echo "$1: repeats for Down held 2 s: ${tenues[*]}"
    # The browser before this change ignores SIGTERM.
    kill -KILL "$PID"
    wait "$PID" 2>/dev/null || true
    PID=
}

echo "SDL: $(LD_LIBRARY_PATH=${LD_LIBRARY_PATH:-} ldd "$avant" | awk '/libSDL-1.2/ { print $3 }')"
mesurer before "$avant"
mesurer after "$apres"
