# shellcheck shell=bash
# Sourced by tests/e2e/commun.sh and tests/device/commun.sh: the theme's
# colours, the failure report, the waits and the checks of the screen that
# the end-to-end tests on X and the tests on emulated devices share.
#
# The suite that sources this file gives:
#   NOM_TEST, TRAVAIL, CAPTURE  the test's name, its folder, the last
#                               capture as 320 x 240 RGB bytes
#   GARDER                      set when the files are kept for a reader
#   ATTENTE                     seconds that one wait may last
#   PAUSE_CAPTURE, PAUSE_ATTENTE  seconds between two tries of attendre and
#                               of attendre_que
#   capturer                    takes a capture; false when it has none
#   compter                     colour name, x y w h: how many pixels of the
#                               rectangle have the colour
#   touche                      presses keys one after another
#   TOUCHE_MENU, TOUCHE_BAS, TOUCHE_OK  the suite's names of those keys
#   details_echec               prints what a failure shows beyond the screen
#   verifier_en_vie             description: fails the test when the browser
#                               (or its machine) is gone

# shellcheck disable=SC2086,SC2206 # colours are "R G B" texts, split into three arguments on purpose

# Largest difference per colour component that still counts as the same
# colour: the screen has 16 bits per pixel.
# shellcheck disable=SC2034 # read by the suites' own screen readers
TOLERANCE=24

# The theme: every image is one solid colour, so that a pixel tells which
# image it comes from.
declare -A COULEUR=(
    [fond]="0 0 128"            # background-image
    [demarrage]="128 0 128"     # boot-image
    [premier_plan]="0 128 0"    # foreground-image (message box)
    [fond_menu]="128 128 0"     # menu-background
    [bande]="255 0 0"           # menu-focus
    [focus]="255 128 0"         # focus-r, focus-g, focus-b
    [dossier]="255 255 0"       # folder-icon
    [fichier]="0 255 255"       # file-icon
    [inconnu]="255 0 255"       # unknown-icon
    [blanc]="255 255 255"       # all text
)

# ------------------------------------------------------------------ Theme

# All theme images in one ImageMagick run: the five full-screen 320 × 240
# RGB565 bitmaps and the 32 × 32 icons named, each a solid colour, written
# into the folder as NAME.bmp.
fabriquer_images() { # folder, spare image, icon name...
    local dossier=$1 reste=$2
    shift 2
    local args=(-define bmp:subtype=RGB565 -size 320x240)
    local nom
    for nom in fond demarrage premier_plan fond_menu bande; do
        args+=("xc:rgb(${COULEUR[$nom]// /,})" -write "$dossier/$nom.bmp" +delete)
    done
    args+=(-size 32x32)
    for nom in "$@"; do
        args+=("xc:rgb(${COULEUR[$nom]// /,})" -write "$dossier/$nom.bmp" +delete)
    done
    # The last image written is a spare: convert wants a final output file.
    args+=(xc:black "$reste")
    timeout 60 /usr/bin/convert "${args[@]}" || echec "could not make the theme images"
}

# The text of config.txt for the theme of fabriquer_images and the layout
# that the grid helpers below assume. It ends right after its last value: a
# final line break would make it corrupt.
texte_config() { # start directory (ending in /), font, folder of the images
    local focus=(${COULEUR[focus]})
    printf '%s' "default-directory=$1
nb-icons-x=4
nb-icons-y=3
icon-width=32
icon-height=32
font-size=14
font-family=$2
focus-r=${focus[0]}
focus-g=${focus[1]}
focus-b=${focus[2]}
boot-image=$3/demarrage.bmp
background-image=$3/fond.bmp
foreground-image=$3/premier_plan.bmp
menu-background=$3/fond_menu.bmp
menu-focus=$3/bande.bmp
folder-icon=$3/dossier.bmp
file-icon=$3/fichier.bmp
unknown-icon=$3/inconnu.bmp"
}

# ----------------------------------------------------- Failure and cleanup

echec() { # message
    GARDER=1
    echo "$NOM_TEST: FAILED: $*" >&2
    if [ -s "$CAPTURE" ]; then
        /usr/bin/convert -size 320x240 -depth 8 "rgb:$CAPTURE" "$TRAVAIL/echec.png" 2>/dev/null &&
            echo "$NOM_TEST: last screen: $TRAVAIL/echec.png" >&2
    fi
    details_echec
    echo "$NOM_TEST: files kept in $TRAVAIL" >&2
    exit 1
}

# The test's folder goes after a success; otherwise it stays, and is named
# unless echec has named it already.
ranger_travail() { # exit status of the test
    if [ "$1" -eq 0 ] && [ -z "$GARDER" ]; then
        rm -rf "$TRAVAIL"
    elif [ -z "$GARDER" ]; then
        echo "$NOM_TEST: files kept in $TRAVAIL" >&2
    fi
}

verifier() { # description, then a command that must succeed
    local description=$1
    shift
    "$@" || echec "$description"
}

# ---------------------------------------------------------------- Waiting

# Takes captures until the command succeeds on one, for at most ATTENTE
# seconds. The browser must stay alive meanwhile.
attendre() { # description, command...
    local description=$1
    shift
    local fin=$((SECONDS + ATTENTE))
    until capturer && "$@"; do
        verifier_en_vie "$description"
        ((SECONDS < fin)) || echec "timed out waiting for: $description"
        sleep "$PAUSE_CAPTURE"
    done
}

# Waits for a condition that needs no screen.
attendre_que() { # description, command...
    local description=$1
    shift
    local fin=$((SECONDS + ATTENTE))
    until "$@"; do
        ((SECONDS < fin)) || echec "timed out waiting for: $description"
        sleep "$PAUSE_ATTENTE"
    done
}

# ------------------------------------------------------------------ Screen

# The whole rectangle shows the colour.
uni() { # colour name, x y w h
    [ "$(compter "$@")" -eq $(($4 * $5)) ]
}

# --- Grid of 4 x 3 icons of 32 x 32 at font size 14: screen row r (0 to 2),
# column c (0 to 3); icons at (24 + 80c, 24 + 80r), labels from y = 56 + 80r.

icone_est() { # r c colour name
    # The inner 30 × 30 of the icon.
    uni "$3" $((25 + 80 * $2)) $((25 + 80 * $1)) 30 30
}

# Pixels of the focus colour under the icon of slot (r, c), where its label
# stands: 17 rows from y = 56 + 80r, 30 pixels either side of the icon's
# middle. A label of 10 bytes is wider than the 70 pixels that the layout
# estimates, and the box of a highlighted one reaches into the next column.
focus_dans() { # r c
    compter focus $((10 + 80 * $2)) $((56 + 80 * $1)) 60 17
}

# The highlighted label is under slot (r, c) and under no other slot.
focus_en() { # r c
    local r c
    for r in 0 1 2; do
        for c in 0 1 2 3; do
            if [ "$r" -eq "$1" ] && [ "$c" -eq "$2" ]; then
                [ "$(focus_dans "$r" "$c")" -gt 40 ] || return 1
            else
                [ "$(focus_dans "$r" "$c")" -eq 0 ] || return 1
            fi
        done
    done
}

# --- Menu.

# A copy of the codes of Interface::ENTREES_MENU (src/Interface.h), in
# their order, which scripts/tables holds to vitrine-check --list menu; the
# screen's numbers below are those of its constants.
MENU_CODES=(1 2 3 4 5 6 10 11)

# The menu background left of the entries, the strip at
# (188, (code + 2) × 14 + 1) and on no other entry's row. Only the strip's
# first 11 columns are read: the entries' texts start at x = 200.
bande_sur() { # code
    uni fond_menu 0 0 188 240 || return 1
    local code y
    for code in "${MENU_CODES[@]}"; do
        y=$(((code + 2) * 14 + 1))
        if [ "$code" -eq "$1" ]; then
            uni bande 188 "$y" 11 14 || return 1
        else
            uni fond_menu 188 "$y" 11 14 || return 1
        fi
    done
}

# With the menu closed: opens it, moves the strip to the entry of the given
# code, checks that it stands there, then runs the entry.
commande() { # code
    touche "$TOUCHE_MENU"
    attendre "the menu with 'Open' highlighted" menu_sur 1
    local touches=()
    local code
    for code in "${MENU_CODES[@]}"; do
        [ "$code" -ne "$1" ] || break
        touches+=("$TOUCHE_BAS")
    done
    [ ${#touches[@]} -eq 0 ] || touche "${touches[@]}"
    attendre "the menu strip on code $1" menu_sur "$1"
    touche "$TOUCHE_OK"
}
