#!/usr/bin/env bash
# What comes during a paste: SIGHUP, SIGQUIT, SIGTERM and a Ctrl-C to the
# browser's process group end the browser only once cp has finished, with
# the status a shell gives for the signal; a signal ignored when the browser
# started stays ignored; an ignored SIGCHLD at start does not turn a paste
# that worked into "Permission denied."; a display lost during the paste,
# with or without the progress box, ends the browser with status 1 and its
# own line, after cp, and never leaves it spinning. Runs on whichever SDL
# 1.2 the library path gives (ctest runs the suite on both).
. "$(dirname "$0")/commun.sh"

head -c 1048576 /dev/urandom >"$RACINE/gros.e00"
mkdir "$RACINE/boite"
preparer

# A cp that notes its process group, waits long enough for the test to act
# meanwhile, copies, and then notes that it has finished.
cat >"$TRAVAIL/bin/cp" <<EOF
#!/bin/sh
cut -d' ' -f5 /proc/\$\$/stat >'$TRAVAIL/cp.groupe'
sleep 1.5
/bin/cp "\$@" || exit
: >'$TRAVAIL/cp.fini'
EOF
chmod +x "$TRAVAIL/bin/cp"
COPIE=$RACINE/boite/gros.e00

# Copies gros.e00 and pastes it into boite; returns once cp runs, in a
# process group that is not the browser's.
coller_dans_boite() {
    attendre "the first frame" debut_de "$RACINE"
    aller_a "$RACINE" gros.e00
    commande 3
    attendre "the menu to close after 'Copy'" etat_normal
    touche Left Left Left
    attendre "the focus on the first entry" focus_en 0 0
    aller_a "$RACINE" boite
    commande 5
    attendre_que "cp to start" test -s "$TRAVAIL/cp.groupe"
    local groupe
    groupe=$(cut -d' ' -f5 "/proc/$PID/stat")
    [ "$(cat "$TRAVAIL/cp.groupe")" != "$groupe" ] || echec "cp runs in the browser's process group"
}

# The copy is whole, the marker of its end there; then both go.
verifier_copie() { # what ended the browser
    [ -e "$TRAVAIL/cp.fini" ] || echec "$1 ended the browser before cp had finished"
    cmp -s "$RACINE/gros.e00" "$COPIE" || echec "the copy is not whole after $1"
    rm -f "$COPIE" "$TRAVAIL/cp.groupe" "$TRAVAIL/cp.fini"
}

# --- Signals to the browser, or to its whole process group (a Ctrl-C).
for cas in HUP:129 QUIT:131 TERM:143 INT:130; do
    signal=${cas%%:*}
    lancer setsid
    coller_dans_boite
    if [ "$signal" = INT ]; then
        kill -INT -- -"$PID"
    else
        kill -"$signal" "$PID"
    fi
    attendre_fin
    echo "$NOM_TEST: SIG$signal during a paste: status $STATUT"
    [ "$STATUT" -eq "${cas#*:}" ] || echec "SIG$signal during a paste ended the browser with status $STATUT"
    [ ! -s "$TRAVAIL/erreurs" ] || echec "the browser wrote on its standard error after SIG$signal"
    verifier_copie "SIG$signal"
done

# --- Inherited: SIGHUP ignored stays ignored; SIGCHLD ignored is undone.
lancer env --ignore-signal=HUP --ignore-signal=CHLD
coller_dans_boite
kill -HUP "$PID"
attendre_que "the end of the paste" test -e "$TRAVAIL/cp.fini"
attendre "the grid after the paste, without a message" etat_normal
verifier_en_vie "the grid after the paste"
verifier_copie "the paste"
quitter

# --- The display ends during the paste, with the box drawn and without.
for progression in no yes; do
    [ "$progression" = no ] || printf '\nprogress=yes' >>"$TRAVAIL/config.txt"
    lancer
    coller_dans_boite
    [ "$progression" = no ] || sleep 0.6
    kill -TERM "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
    attendre_que "the end of the paste without a display" test -e "$TRAVAIL/cp.fini"
    fin=$((SECONDS + 5))
    while vivant && ((SECONDS < fin)); do
        sleep 0.05
    done
    vivant && echec "the browser still runs 5 s after the paste, its display gone (progress=$progression)"
    attendre_fin
    [ "$STATUT" -eq 1 ] || echec "the end of the display during a paste ended the browser with status $STATUT"
    [ "$(tail -n 1 "$TRAVAIL/erreurs")" = "SDL_WaitEvent(): lost the connection to the display" ] ||
        echec "the browser's last line after its display ended: $(tail -n 1 "$TRAVAIL/erreurs")"
    verifier_copie "the end of the display (progress=$progression)"
    demarrer_xvfb
done
