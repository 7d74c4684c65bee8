#!/usr/bin/env bash
# tests/scripts/sources-debian.sh: the reader of apt's package sources
# (scripts/sources-debian.sh) on a table of apt configurations, each made in
# a folder of its own that APT_CONFIG points apt-config to: the one-line
# format, the deb822 format, both at once, several stanzas, and no sources.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
. "$racine/scripts/sources-debian.sh"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

reussis=0
echoues=0
# cas NAME EXPECTED [FILE CONTENT]...: writes each FILE (relative to the
# configuration's etc/) with CONTENT, then reads the sources; EXPECTED is
# what sources_debian prints, or "fails" when it must fail saying that there
# is no source.
cas() {
    local nom=$1 attendu=$2 dossier=$travail/$reussis-$echoues
    shift 2
    mkdir -p "$dossier/etc/apt.conf.d" "$dossier/etc/sources.list.d"
    printf 'Dir::Etc "%s/etc";\n' "$dossier" >"$dossier/apt.conf"
    while [ $# -gt 0 ]; do
        printf '%s\n' "$2" >"$dossier/etc/$1"
        shift 2
    done
    local lu statut=0
    lu=$(APT_CONFIG=$dossier/apt.conf sources_debian 2>"$dossier/erreurs") || statut=$?
    if [ "$attendu" = fails ]; then
        if [ "$statut" -eq 1 ] && grep -q 'no Debian 12 (bookworm) package source' "$dossier/erreurs"; then
            reussis=$((reussis + 1))
        else
            echo "FAIL $nom: status $statut, printed: $lu$(cat "$dossier/erreurs")" >&2
            echoues=$((echoues + 1))
        fi
    elif [ "$statut" -eq 0 ] && [ "$lu" = "$attendu" ]; then
        reussis=$((reussis + 1))
    else
        echo "FAIL $nom: status $statut; expected, then read:" >&2
        diff <(printf '%s\n' "$attendu") <(printf '%s\n' "$lu") >&2 || true
        echoues=$((echoues + 1))
    fi
}

cas "one-line format: options, other suites, deb-src and comments left out" \
'Types: deb
URIs: http://miroir.example/debian
Suites: bookworm
Components: main contrib
Signed-By: /usr/share/keyrings/cle.gpg

Types: deb
URIs: http://miroir.example/debian
Suites: bookworm-updates
Components: main

Types: deb
URIs: http://miroir.example/debian-security
Suites: bookworm-security
Components: main' \
    sources.list \
'# deb http://miroir.example/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/cle.gpg] http://miroir.example/debian bookworm main contrib
deb-src http://miroir.example/debian bookworm main
deb http://miroir.example/debian trixie main
deb http://miroir.example/debian bookworm-updates main
deb http://miroir.example/debian-security bookworm-security main'

cas "deb822 format: several stanzas, disabled, source-only and other suites left out" \
'Types: deb
Suites: bookworm bookworm-updates
URIs: http://miroir.example/debian
Components: main
Signed-By: /usr/share/keyrings/cle.gpg

Types: deb
Suites: bookworm-security
URIs: http://miroir.example/debian-security
Components: main non-free-firmware
 contrib' \
    sources.list.d/debian.sources \
'# The main archive
Types: deb deb-src
URIs: http://miroir.example/debian
Suites: bookworm bookworm-updates trixie
Components: main
Signed-By: /usr/share/keyrings/cle.gpg

Types: deb
URIs: http://miroir.example/debian-security
Suites: bookworm-security
Components: main non-free-firmware
 contrib

Types: deb
Enabled: no
URIs: http://autre.example/debian
Suites: bookworm

Types: deb-src
URIs: http://autre.example/debian
Suites: bookworm

types: deb
uris: http://autre.example/debian
suites: trixie'

cas "both formats at once: sources.list, a .list part and a .sources part" \
'Types: deb
URIs: http://un.example/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://deux.example/debian
Suites: bookworm-updates
Components: main

Types: deb
Suites: bookworm-security
URIs: http://trois.example/debian-security
Components: main' \
    sources.list 'deb http://un.example/debian bookworm main' \
    sources.list.d/deux.list 'deb http://deux.example/debian bookworm-updates main' \
    sources.list.d/trois.sources \
'Types: deb
URIs: http://trois.example/debian-security
Suites: bookworm-security
Components: main'

cas "no sources.list and no part" fails
cas "sources of other suites only" fails \
    sources.list 'deb http://miroir.example/debian trixie main' \
    sources.list.d/autre.sources \
'Types: deb
URIs: http://miroir.example/debian
Suites: trixie sid
Components: main'

echo "sources-debian: $reussis passed, $echoues failed"
[ "$echoues" -eq 0 ]
