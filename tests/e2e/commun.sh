# shellcheck shell=bash
# Sourced by every end-to-end test: runs the real browser on a private X
# server, as a person would use it, and reads the screen back.
#
# Each test is called with two arguments: the browser's executable and the
# stand-in program that takes the place of poweroff and reboot. It gets a
# fresh working directory (config.txt, icons.txt, a solid-colour theme, a
# tree to browse), its own Xvfb on a free display, and cleans up after itself.
# Every wait polls the screen (or the disk, or the process) with a deadline,
# so a hang fails the test instead of blocking it; nothing is asserted on
# timing.
#
# Caveats:
# - Screens are told apart by pixel colour only. The theme's colours are far
#   apart, and each comparison allows for the 16-bit rounding of the screen.
# - The grid helpers assume the layout of the config.txt that ecrire_config
#   writes: font-size 14, 4 × 3 icons of 32 × 32 (columns and rows of 80
#   pixels).

# shellcheck disable=SC2086,SC2206 # colours are "R G B" texts, split into three arguments on purpose
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 BROWSER STAND-IN" >&2
    exit 2
fi
VITRINE=$(readlink -f "$1")
TEMOIN=$(readlink -f "$2")
NOM_TEST=$(basename "$0" .sh)

# Seconds that one wait may last. Generous: the sanitizer build is slow, and
# a test that succeeds never waits that long.
ATTENTE=${VITRINE_E2E_ATTENTE:-30}
PAUSE_CAPTURE=0.1
PAUSE_ATTENTE=0.05
POLICE=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

for outil in Xvfb xdotool /usr/bin/convert /usr/bin/import od awk md5sum timeout; do
    command -v "$outil" >/dev/null || { echo "$NOM_TEST: missing tool $outil" >&2; exit 1; }
done
[ -x "$VITRINE" ] || { echo "$NOM_TEST: no browser at $1" >&2; exit 1; }
[ -x "$TEMOIN" ] || { echo "$NOM_TEST: no stand-in at $2" >&2; exit 1; }
[ -r "$POLICE" ] || { echo "$NOM_TEST: missing font $POLICE" >&2; exit 1; }

TRAVAIL=$(mktemp -d /tmp/vit-XXXXXX)
RACINE=$TRAVAIL/racine
THEME=$TRAVAIL/theme
CAPTURE=$TRAVAIL/capture.rgb
TEMOIGNAGE=$TRAVAIL/temoin.txt
mkdir -p "$RACINE" "$THEME" "$TRAVAIL/bin"
XVFB_PID=
PID=
STATUT=
GARDER=

TOUCHE_MENU=Shift_L
TOUCHE_BAS=Down
TOUCHE_OK=Control_L

. "$(dirname "${BASH_SOURCE[0]}")/../support/ecran.sh"

# ---------------------------------------------------------------- Colours

# Icons of the extensions e00 to e15, one colour each, all apart from the
# theme's colours above.
COULEURS_EXTENSIONS=(
    "0 0 255" "0 255 0" "0 128 128" "0 128 255" "0 255 128" "128 0 0" "128 0 255"
    "128 128 128" "128 128 255" "128 255 0" "128 255 128" "128 255 255" "255 0 128"
    "255 128 128" "255 128 255" "255 255 128"
)
for i in "${!COULEURS_EXTENSIONS[@]}"; do
    COULEUR[$(printf 'e%02d' "$i")]=${COULEURS_EXTENSIONS[$i]}
done

# The colour that an entry's icon shows: its extension's, the folder icon,
# the file icon, or the unknown icon (symbolic links and other kinds).
couleur_entree() { # directory name
    local chemin=$1/$2
    if [ -L "$chemin" ] || { [ ! -d "$chemin" ] && [ ! -f "$chemin" ]; }; then
        echo inconnu
    elif [ -d "$chemin" ]; then
        echo dossier
    elif [[ $2 == *.e0[0-9] || $2 == *.e1[0-5] ]]; then
        echo "${2##*.}"
    else
        echo fichier
    fi
}

# ----------------------------------------------------- Failure and cleanup

details_echec() {
    if [ -s "$TRAVAIL/erreurs" ]; then
        echo "$NOM_TEST: the browser's standard error:" >&2
        sed 's/^/    /' "$TRAVAIL/erreurs" >&2
    fi
}

nettoyer() {
    local statut=$?
    if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then
        kill -KILL "$PID" 2>/dev/null || true
        wait "$PID" 2>/dev/null || true
    fi
    if [ -n "$XVFB_PID" ]; then
        kill -TERM "$XVFB_PID" 2>/dev/null || true
        local i
        for i in $(seq 50); do
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    ranger_travail "$statut"
}
trap nettoyer EXIT
trap 'exit 1' INT TERM HUP

# What a launched program or stand-in wrote into its record file must be
# exactly the expected text.
verifier_releve() { # record file, who wrote it, expected text
    [ "$(cat "$1")" = "$3" ] || echec "$2 recorded:
$(cat "$1")
instead of:
$3"
}

# A program that the browser launched records where it ran, its arguments
# and the screen: wait for that record and check it.
attendre_lancement() { # record file, who, working directory, [its one argument]
    attendre_que "$2 to run" test -f "$1"
    local attendu="pwd=$3
argc=$(($# - 3))"
    [ $# -lt 4 ] || attendu+="
arg=$4"
    verifier_releve "$1" "$2" "$attendu
screen=640 480
windows=0"
}

# ------------------------------------------------------ Theme and settings

fabriquer_theme() {
    fabriquer_images "$THEME" "$THEME/reste.bmp" dossier fichier inconnu e{00..15}
}

ecrire_config() { # [start directory, ending in /]
    texte_config "${1:-$RACINE/}" "$POLICE" "$THEME" >"$TRAVAIL/config.txt"
    local i
    for i in $(seq 0 15); do
        [ "$i" -eq 0 ] || printf '\n'
        printf 'e%02d\t%s' "$i" "$THEME/$(printf 'e%02d' "$i").bmp"
    done >"$TRAVAIL/icons.txt"
}

# ------------------------------------------------ Stand-in power commands

# The browser's PATH: the stand-ins first, then every folder of the test's
# PATH that holds no power command at all, so that not even a missing
# stand-in could let a test reach the machine's own poweroff or reboot.
preparer_chemin() {
    ln -s "$TEMOIN" "$TRAVAIL/bin/poweroff"
    ln -s "$TEMOIN" "$TRAVAIL/bin/reboot"
    CHEMIN=$TRAVAIL/bin
    local dossier
    local IFS=:
    for dossier in $PATH; do
        if [ -z "$dossier" ] || [ "$dossier" = . ]; then
            continue
        fi
        [ -e "$dossier/poweroff" ] || [ -e "$dossier/reboot" ] || [ -e "$dossier/halt" ] ||
            [ -e "$dossier/shutdown" ] || CHEMIN=$CHEMIN:$dossier
    done
    unset IFS
    local commande trouve
    for commande in poweroff reboot; do
        trouve=$(env PATH="$CHEMIN" /bin/sh -c "command -v $commande" || true)
        if [ "$trouve" != "$TRAVAIL/bin/$commande" ]; then
            echo "$NOM_TEST: refusing to run: $commande resolves to '$trouve'" >&2
            exit 1
        fi
    done
}

# ------------------------------------------------------ X server, browser

demarrer_xvfb() {
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset \
        3>"$TRAVAIL/affichage" >/dev/null 2>"$TRAVAIL/xvfb.log" &
    XVFB_PID=$!
    local fin=$((SECONDS + ATTENTE))
    until grep -q '^[0-9][0-9]*$' "$TRAVAIL/affichage" 2>/dev/null; do
        kill -0 "$XVFB_PID" 2>/dev/null || { cat "$TRAVAIL/xvfb.log" >&2; echec "Xvfb did not start"; }
        ((SECONDS < fin)) || echec "Xvfb gave no display number"
        sleep 0.05
    done
    DISPLAY=:$(cat "$TRAVAIL/affichage")
    export DISPLAY
}

# Starts the browser in the working directory, on the private display. The
# process keeps its id across every launch, since each launch replaces it.
# The screen is read from the display's top left corner, where the classic
# SDL 1.2 puts its window; sdl12-compat centres it unless told otherwise.
# The arguments, if any, are a command that execs the browser (setsid, env
# --ignore-signal=...).
# shellcheck disable=SC2120 # the command words are optional: most runs give none
lancer() { # [command words]
    (
        cd "$TRAVAIL"
        exec env -u SDL_VIDEODRIVER SDL_VIDEO_WINDOW_POS=0,0 PATH="$CHEMIN" DISPLAY="$DISPLAY" \
            VITRINE_E2E_TEMOIN="$TEMOIGNAGE" \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
            "$@" "$VITRINE" >"$TRAVAIL/sortie" 2>"$TRAVAIL/erreurs" </dev/null
    ) &
    PID=$!
    STATUT=
}

vivant() {
    [ -r "/proc/$PID/stat" ] || return 1
    local etat
    etat=$(sed 's/.*) //' "/proc/$PID/stat" 2>/dev/null | cut -d' ' -f1) || return 1
    [ -n "$etat" ] && [ "$etat" != Z ]
}

# True when the browser's process runs the browser itself (not the shell of
# a launch, nor a launched program).
est_le_navigateur() {
    vivant && [ "$(readlink "/proc/$PID/exe" 2>/dev/null)" = "$VITRINE" ]
}

# Waits for the browser's process to end and sets STATUT to its exit status.
attendre_fin() {
    local fin=$((SECONDS + ATTENTE))
    while vivant; do
        ((SECONDS < fin)) || echec "the browser did not end"
        sleep 0.05
    done
    STATUT=0
    wait "$PID" || STATUT=$?
    PID=
}

fenetre() {
    timeout 10 xdotool search --class '^vitrine$' 2>/dev/null | head -n 1
}

a_une_fenetre() {
    [ -n "$(fenetre)" ]
}

sans_fenetre() {
    [ -z "$(fenetre)" ]
}

touche() { # xdotool key names
    local w
    w=$(fenetre)
    [ -n "$w" ] || echec "no browser window to send '$*' to"
    # Real key events (XTEST) to the focused window, 40 ms apart. Events
    # sent straight to the window all carry the time 0, and the display
    # library takes a release followed by a press of the same key at the
    # same time for a key repeat and drops both: Down Down would move once.
    # A key that ends the browser or makes it launch something destroys the
    # window before xdotool is done: that is a failure only while the window
    # is still there.
    if ! timeout 10 xdotool windowfocus --sync "$w" key --delay 40 "$@" 2>>"$TRAVAIL/xdotool.log"; then
        [ "$(fenetre)" != "$w" ] || echec "xdotool could not send '$*'"
    fi
}

# Escape in the normal state: the browser ends with status 0 and writes
# nothing on its standard error.
quitter() {
    touche Escape
    attendre_fin
    [ "$STATUT" -eq 0 ] || echec "Escape ended the browser with status $STATUT"
    [ ! -s "$TRAVAIL/erreurs" ] || echec "the browser wrote on its standard error"
    attendre_que "the window to close after Escape" sans_fenetre
}

# ------------------------------------------------------------------ Screen

capturer() {
    timeout 10 /usr/bin/import -window root -crop 320x240+0+0 +repage -depth 8 \
        "rgb:$CAPTURE.part" 2>/dev/null &&
        [ "$(stat -c %s "$CAPTURE.part")" -eq 230400 ] &&
        mv "$CAPTURE.part" "$CAPTURE"
}

# One pass over a rectangle of the last capture:
#   nombre  R G B: how many pixels have that colour
#   gauche  R G B: the leftmost x of such a pixel, -1 when there is none
#   droite  R G B: the rightmost x of such a pixel, -1 when there is none
#   empreinte:     a digest of the rectangle's pixels
analyser() { # mode x y w h [R G B]
    local mode=$1 x=$2 y=$3 w=$4 h=$5 r=${6:-0} g=${7:-0} b=${8:-0}
    local sortie
    sortie=$(od -An -v -tu1 -w960 -j $((y * 960)) -N $((h * 960)) "$CAPTURE" |
        awk -v mode="$mode" -v x="$x" -v w="$w" -v R="$r" -v G="$g" -v B="$b" -v t="$TOLERANCE" '
            function ecart(a, b) { return a > b ? a - b : b - a }
            BEGIN { n = 0; min = -1; max = -1 }
            {
                for (i = x; i < x + w; i++) {
                    p = 3 * i
                    if (mode == "empreinte") { printf "%s,%s,%s;", $(p + 1), $(p + 2), $(p + 3); continue }
                    if (ecart($(p + 1), R) <= t && ecart($(p + 2), G) <= t && ecart($(p + 3), B) <= t) {
                        n++
                        if (min < 0 || i < min) min = i
                        if (i > max) max = i
                    }
                }
            }
            END {
                if (mode == "nombre") print n
                else if (mode == "gauche") print min
                else if (mode == "droite") print max
            }' | { if [ "$mode" = empreinte ]; then md5sum | cut -d' ' -f1; else cat; fi; })
    echo "$sortie"
}

compter() { # colour name, x y w h
    local c=$1
    shift
    analyser nombre "$@" ${COULEUR[$c]}
}

# --- Grid (see icone_est).

case_vide() { # r c
    icone_est "$1" "$2" fond
}

# The screen shows the given entries of the directory from the given entry
# on, in reading order, four to a row, and the background after them.
grille_montre() { # directory first-index
    local dossier=$1 premier=$2
    local -a noms
    mapfile -t noms < <(entrees "$dossier")
    local k
    for k in $(seq 0 11); do
        local i=$((premier + k))
        if [ "$i" -lt "${#noms[@]}" ]; then
            icone_est $((k / 4)) $((k % 4)) "$(couleur_entree "$dossier" "${noms[$i]}")" || return 1
        else
            case_vide $((k / 4)) $((k % 4)) || return 1
        fi
    done
}

# The normal state: no menu, no message box, the path at the top left.
etat_normal() {
    [ "$(compter fond_menu 0 0 320 240)" -eq 0 ] &&
        [ "$(compter premier_plan 0 0 320 240)" -eq 0 ] &&
        [ "$(analyser gauche 0 0 280 17 ${COULEUR[blanc]})" -ge 0 ]
}

# The grid shows the directory from its first row, with the focus on the
# first entry, in the normal state.
debut_de() { # directory
    etat_normal && grille_montre "$1" 0 && focus_en 0 0
}

# The path text: a digest of its band, and its rightmost white pixel.
empreinte_chemin() {
    analyser empreinte 0 0 280 17
}

fin_du_chemin() {
    analyser droite 0 0 280 17 ${COULEUR[blanc]}
}

# --- Menu.

# The menu is open with the strip on the entry of the given code (see
# bande_sur).
menu_sur() { # code
    bande_sur "$1" || return 1
    local code
    # Each entry's text is drawn in white at x = 200, y = (code + 2) × 14.
    for code in "${MENU_CODES[@]}"; do
        [ "$(compter blanc 200 $(((code + 2) * 14)) 24 14)" -gt 5 ] || return 1
    done
}

# --- Message box.

# One message line of n bytes: the foreground image over everything, the
# line centred on x = 160 at y = 42 (its left edge at 160 − 3.5n), nothing
# else written until "A : OK" at (200, 226).
message_de() { # length in bytes
    local gauche=$((160 - ($1 * 7 + 1) / 2))
    uni premier_plan 0 0 $((gauche - 2)) 240 || return 1
    uni premier_plan 0 60 320 160 || return 1
    local x
    x=$(analyser gauche 0 42 320 17 ${COULEUR[blanc]})
    [ "$x" -ge "$gauche" ] && [ "$x" -le $((gauche + 4)) ] || return 1
    [ "$(compter blanc 200 226 50 14)" -gt 20 ] || return 1
    [ "$(compter blanc 0 226 198 14)" -eq 0 ]
}

# ---------------------------------------------------------------- Waiting

verifier_en_vie() { # description
    if [ -n "$PID" ] && ! vivant; then
        echec "the browser ended while waiting for: $1"
    fi
}

# After a launch: the browser's process runs the browser again, and a new
# window shows the start directory from its beginning.
attendre_retour() { # directory shown at start
    attendre_que "the browser to start again" est_le_navigateur
    attendre_que "the browser's new window" a_une_fenetre
    attendre "the start directory after the browser came back" debut_de "$1"
}

# ------------------------------------------------------------------ Trees

# The visible entries of a directory in the order in which the directory
# gives them, which is the order of the grid: hidden names are left out.
entrees() { # directory
    ls -U1 "$1"
}

# The reading-order number of an entry in the grid.
position() { # directory name
    local -a noms
    mapfile -t noms < <(entrees "$1")
    local i
    for i in "${!noms[@]}"; do
        if [ "${noms[$i]}" = "$2" ]; then
            echo "$i"
            return 0
        fi
    done
    echec "no entry '$2' in $1"
}

# From the focus on the first entry (row 0 at the top), moves the focus to
# the named entry of a directory of at most 12 entries, and waits until its
# label is the highlighted one.
aller_a() { # directory name
    local k
    k=$(position "$1" "$2")
    local touches=()
    local i
    for ((i = 0; i < k / 4; i++)); do touches+=(Down); done
    for ((i = 0; i < k % 4; i++)); do touches+=(Right); done
    [ ${#touches[@]} -eq 0 ] || touche "${touches[@]}"
    attendre "the focus on '$2'" focus_en $((k / 4)) $((k % 4))
}

# Writes an executable shell script that records, in the given file, its
# working directory, its arguments, the size of the X screen (proof that it
# could reach the X server) and how many browser windows are open while it
# runs (none: the browser never runs beside a program). The record appears
# whole, once the script is done.
ecrire_programme() { # path record
    cat >"$1" <<FIN
#!/bin/sh
{
    echo "pwd=\$(pwd)"
    echo "argc=\$#"
    for argument in "\$@"; do echo "arg=\$argument"; done
    echo "screen=\$(xdotool getdisplaygeometry 2>/dev/null)"
    echo "windows=\$(xdotool search --class '^vitrine\$' 2>/dev/null | wc -l)"
} >'$2.part'
mv '$2.part' '$2'
FIN
    chmod +x "$1"
}

# Every test begins here, with the start directory as argument or none.
# shellcheck disable=SC2120 # the start directory is optional
preparer() {
    preparer_chemin
    fabriquer_theme
    ecrire_config "$@"
    demarrer_xvfb
}
