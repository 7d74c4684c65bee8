#!/usr/bin/env bash
# tests/scripts/tables.sh CHECKER...: scripts/tables on the checker's own
# tables, then on tables changed as a change of the code would change them
# (a menu entry renamed or renumbered, a setting gone, another kind, value
# or default key, a key name): each drift must fail, naming the copy that
# no longer agrees.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

# The checker, its tables passed through the sed script in $CHANGEMENT.
{
    echo '#!/usr/bin/env bash'
    echo 'set -o pipefail'
    printf '%q ' "$@"
    # shellcheck disable=SC2016 # expanded by the wrapper, when it runs
    echo '"$@" | sed "$CHANGEMENT"'
} >"$travail/verificateur"
chmod +x "$travail/verificateur"

reussis=0
echoues=0
# cas NAME SED [EXPECTED...]: with no EXPECTED line, scripts/tables must
# pass; with some, fail and print each.
cas() {
    local nom=$1 statut=0
    shift
    CHANGEMENT=$1 "$racine/scripts/tables" "$travail/verificateur" 2>"$travail/erreurs" ||
        statut=$?
    shift
    local manque=
    if [ $# -eq 0 ]; then
        [ "$statut" -eq 0 ] || manque="status $statut"
    else
        [ "$statut" -eq 1 ] || manque="status $statut"
        local attendu
        for attendu in "$@"; do
            grep -qF -- "$attendu" "$travail/erreurs" || manque+=" [$attendu]"
        done
    fi
    if [ -z "$manque" ]; then
        reussis=$((reussis + 1))
    else
        echoues=$((echoues + 1))
        echo "tables.sh: $nom: missing$manque; it printed:" >&2
        sed 's/^/    /' "$travail/erreurs" >&2
    fi
}

GENERE="docs/themes.md: a generated part is not what the browser's tables give"
cas Unchanged ''
cas EntryRenamed 's/\tRestart$/\tReboot/' "$GENERE" \
    "README.md: the menu's table lacks Reboot; has Restart, which the browser has not" \
    "README.md: the keys' table wraps the menu as"
cas EntryRenumbered 's/^11\t13\t/12\t14\t/' "$GENERE" \
    "tests/support/ecran.sh: the menu codes are [1, 2, 3, 4, 5, 6, 10, 11]" \
    "scripts/theme-demo: the menu codes are [1, 2, 3, 4, 5, 6, 10, 11]"
cas SettingGone '/^progress\t/d' \
    "docs/themes.md: the optional settings' table has progress, which the browser has not" \
    "README.md: the optional settings' list has progress, which the browser has not"
cas SettingAdded 's/^progress\t.*/&\nshow-hidden\tchoice\tno\tyes/' \
    "docs/themes.md: the optional settings' table lacks show-hidden" \
    "README.md: the optional settings' list lacks show-hidden"
cas RequiredSettingGone '/^focus-b\t/d' "docs/themes.md: config.txt's table has focus-b"
cas OtherKind 's/^font-family\tpath$/font-family\tfolder/' \
    "docs/themes.md: font-family is a folder setting"
cas OtherValue 's/^sort-order\tchoice\tnone\tname$/sort-order\tchoice\tnone\talpha/' \
    "docs/themes.md: sort-order takes \`none\`, \`alpha\`" \
    "README.md: sort-order=name is not the value that turns sort-order on"
cas OtherDefaultKey 's/^key-ok\tkey\tleft ctrl$/key-ok\tkey\treturn/' \
    "docs/themes.md: key-ok takes a key name, ['return'] by default"
cas KeyRenamed 's/^13\treturn$/13\tenter key/' "$GENERE"
cas OtherBounds 's/^screen-off\tseconds\t0\t10\t3600$/screen-off\tseconds\t0\t5\t3600/' \
    "docs/themes.md: screen-off takes \`0\`, or \`5\` to \`3600\` (digits alone)"

echo "tables.sh: $reussis cases passed, $echoues failed"
[ "$echoues" -eq 0 ]
