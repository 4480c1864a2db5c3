#!/bin/bash
# The program finds its own files from wherever it stands: the build's layout
# moved to a folder outside the source tree, and an installation under a
# temporary prefix. Each gets a login probe beside its executable, run with
# a fresh HOME and without the source tree's location in the environment.
#   layout_test.sh BUILD_DIR PROBE
set -euo pipefail
build=$1
probe=$2
work=$(mktemp -d)
# The sandbox server runs as its own account, which must read the scripts.
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/moved/bin"
cp -a "$build/share" "$work/moved/"
cp "$probe" "$work/moved/bin/"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cp "$probe" "$work/prefix/bin/"
for f in bin/vantrel share/vantrel/oerr.txt share/vantrel/VantrelHelp.zip \
         share/vantrel/sandbox/private-instance.sh share/vantrel/sandbox/lib/vz_ora_translate.so bin/tnsping share/applications/vantrel.desktop \
         share/icons/hicolor/scalable/apps/vantrel.svg; do
  [[ -e $work/prefix/$f ]] || fail "the installation lacks $f"
done
[[ -x $work/prefix/share/vantrel/sandbox/private-instance.sh ]] || fail "installed scripts are not executable"

mkdir -p "$work/home"
name=$(basename "$probe")
out=$(env -u VZ_SOURCE_DIR -u VZ_SANDBOX_DIR HOME="$work/home" "$work/moved/bin/$name") ||
  fail "login from the moved build layout: $out"
[[ $out == "emp rows: 14" ]] || fail "moved build layout answered: $out"
# The server the moved layout started outlives it by a few seconds, and would
# serve the installation's login: stop it, so that the installation starts
# its own.
"$work/moved/share/vantrel/sandbox/private-instance.sh" stop "$work/home/.vantrel" ||
  fail "stopping the moved layout's server failed"
out=$(env -u VZ_SOURCE_DIR -u VZ_SANDBOX_DIR HOME="$work/home" "$work/prefix/bin/$name" --destroy) ||
  fail "login from the installation: $out"
[[ $out == "emp rows: 14" ]] || fail "installation answered: $out"
echo "both layouts log in to the sandbox"
