#!/bin/sh
# The README's first project on the installed suite: installs the build into
# a temporary prefix with cmake --install, runs PREFIX/bin/kestra with the
# first-project key script in an empty directory, and checks the files the
# suite leaves there (Ghostscript reads the EPS file when it is installed).
#   first_project_test.sh CMAKE BUILD_DIR SCRIPT
set -u
cmake=$1 build=$2 script=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/kestra-first.XXXXXX") || exit 1
cleanup() { case "$work" in "${TMPDIR:-/tmp}"/kestra-first.*) rm -rf -- "$work" ;; esac; }
trap cleanup EXIT
fail() { echo "first project: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$work/prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
[ -L "$work/prefix/bin/kestra" ] || fail "bin/kestra is not a link"
[ -f "$work/prefix/libexec/kestra/kestra_window.so" ] || fail "the window library is not installed"
mkdir "$work/run" "$work/config"
(cd "$work/run" && XDG_CONFIG_HOME="$work/config" "$work/prefix/bin/kestra" --headless --script "$script") ||
  { cat "$work/run/failure.txt" >&2 2>/dev/null; fail "the key script failed"; }
for file in FIRST.KPJ FIRSTDB.CRV FIRST1.EPS; do
  [ -s "$work/run/$file" ] || fail "$file was not written"
done
head -c 23 "$work/run/FIRST1.EPS" | grep -q '^%!PS-Adobe-3.0 EPSF-3.0' || fail "FIRST1.EPS is not EPS"
grep -q '(PROJECT: FIRST PROJECT)' "$work/run/FIRST1.EPS" || fail "FIRST1.EPS does not name the project"
grep -q 'FIRSTDB *FUSE100' "$work/run/FIRST.KPJ" || fail "drawing 1 does not hold the fuse"
grep -q 'FUSE100' "$work/run/FIRSTDB.CRV" || fail "the database does not hold the fuse"
if command -v gs > /dev/null 2>&1; then
  gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage "$work/run/FIRST1.EPS" > /dev/null 2>&1 ||
    fail "Ghostscript cannot read FIRST1.EPS"
fi
echo "first project: FIRST.KPJ, FIRSTDB.CRV and FIRST1.EPS written by the installed suite"
