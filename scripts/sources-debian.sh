# shellcheck shell=bash
# Sourced by scripts/fresh-machine and scripts/device-libs: reads the
# Debian 12 package sources of this machine's apt configuration, so that no
# server is ever named in the repository.

SUITE=bookworm

# sources_debian: prints, in the deb822 format, the package sources of this
# machine's apt configuration for Debian 12 (binary packages of bookworm,
# bookworm-updates and bookworm-security), whatever the file format they
# are written in; other suites and disabled entries are left out. Fails,
# saying so, when there is none. The files are where apt-config says (so
# APT_CONFIG moves them, as it moves them for apt).
sources_debian() {
    local fichier lues liste parties
    eval "$(apt-config shell liste Dir::Etc::sourcelist/f parties Dir::Etc::sourceparts/d)"
    lues=$(
    for fichier in "$liste" "$parties"*.list; do
        [ -f "$fichier" ] || continue
        # deb [option=value ...] URI SUITE COMPONENT...
        awk -v suites="^$SUITE(-updates|-security)?$" '
            $1 != "deb" { next }
            {
                signe = ""
                i = 2
                if ($2 ~ /^\[/) {
                    for (; i <= NF; i++) {
                        if ($i ~ /^\[?signed-by=/) { signe = $i; sub(/^\[?signed-by=/, "", signe); sub(/\]$/, "", signe) }
                        if ($i ~ /\]$/) { i++; break }
                    }
                }
                if ($(i + 1) !~ suites) next
                composants = $(i + 2)
                for (j = i + 3; j <= NF; j++) composants = composants " " $j
                printf "Types: deb\nURIs: %s\nSuites: %s\nComponents: %s\n", $i, $(i + 1), composants
                if (signe != "") printf "Signed-By: %s\n", signe
                print ""
            }' "$fichier"
    done
    for fichier in "$parties"*.sources; do
        [ -f "$fichier" ] || continue
        # Stanzas of "Field: value" lines (a value may go on over lines that
        # start with a blank), separated by empty lines.
        awk -v suites="^$SUITE(-updates|-security)?$" '
            function fin() {
                if (n > 0 && types ~ /(^| )deb( |$)/ && actif !~ /^no$/ && gardees != "") {
                    print "Types: deb"
                    print "Suites:" gardees
                    for (k = 1; k <= n; k++) print lignes[k]
                    print ""
                }
                n = 0; types = ""; actif = ""; gardees = ""; champ = ""
            }
            /^#/ { next }
            /^[ \t]*$/ { fin(); next }
            /^[ \t]/ { if (champ != "types" && champ != "suites" && champ != "enabled") lignes[++n] = $0; next }
            {
                champ = tolower($1); sub(/:.*/, "", champ)
                valeur = $0; sub(/^[^:]*:[ \t]*/, "", valeur)
                if (champ == "types") types = valeur
                else if (champ == "enabled") actif = tolower(valeur)
                else if (champ == "suites") {
                    m = split(valeur, liste, /[ \t]+/)
                    for (k = 1; k <= m; k++) if (liste[k] ~ suites) gardees = gardees " " liste[k]
                } else lignes[++n] = $0
            }
            END { fin() }' "$fichier"
    done
    )
    if [ -z "$lues" ]; then
        echo "$(basename "$0"): no Debian 12 ($SUITE) package source in $liste or $parties" >&2
        return 1
    fi
    printf '%s\n' "$lues"
}
