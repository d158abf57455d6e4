#!/bin/sh
# Installs Darvex from the build folder into a scratch prefix and checks
# the installed engine (installed_checks.sh).
# Arguments: the build folder, the source folder, the version.
build="$1"
source="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }
sh "$source/examples/host/installed_checks.sh" "$tmp/prefix" "$source" "$3"
