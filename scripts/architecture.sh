# shellcheck shell=bash
# Sourced by the scripts that take one CPU as their only argument.

# architecture CHOICES ARGUMENT...: prints the one argument when it is one of
# CHOICES (words separated by spaces); otherwise prints the usage and exits
# with status 2. Used as arch=$(architecture ... "$@") under set -e, which
# carries that status on.
architecture() {
    local choix=$1
    shift
    if [ $# -ne 1 ] || [[ " $choix " != *" $1 "* ]]; then
        echo "usage: scripts/$(basename "$0") ${choix// /|}" >&2
        exit 2
    fi
    echo "$1"
}
