#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --workdir of the build tree's programs, started from elsewhere:
#   workdir.sh HEADLESS SAMPLE_DATA
# A new directory (with parents) is made and filled from the source tree's data, the
# program runs there and says so on standard error; a start into a directory of the
# user's own (it holds a plan.ini) copies nothing into it and leaves it byte for
# byte; one that holds no plan.ini gets only the sample files it lacks.
set -uo pipefail
headless=$1
data=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/elsewhere" "$scratch/snaps"
cd "$scratch/elsewhere"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
printf 'key Return\nkey F1\nsnap map\nkey Escape\n' >keys

HOME="$scratch/home" "$headless" --workdir --keys keys --snaps ../snaps >/dev/null 2>err
status=$?
[ $status -eq 0 ] || fail "--workdir without a directory: status $status: $(cat err)"
work="$scratch/home/packetplan"
(cd "$data" && find . -type f) | while read -r file; do
  cmp -s "$data/$file" "$work/$file" || echo "$file"
done >missing
[ -s missing ] && fail "not copied to $work: $(tr '\n' ' ' <missing)"
[ -f "$work/plan.ini" ] || fail "the program did not run in $work (no plan.ini made there)"
grep -q "Map is neweng.map" ../snaps/map.txt || fail "the first map is not shown"
[ -z "$(ls | grep -v -x -e keys -e err -e missing)" ] || fail "files were written in the starting directory: $(ls)"
grep -q "^packetplan-headless: made $work and copied the sample files into it$" err ||
  fail "the copy into a new directory is not told on standard error: $(cat err)"

own="$scratch/deep/er/own"
mkdir -p "$own"
printf 'FN42ji {0/35} neweng.map\n' >"$own/plan.ini"
printf '144.91 OWNBBS Keene [FN42ab]\n' >"$own/twometer.pln"
cp "$data/neweng.map" "$own/"
chmod 444 "$own/twometer.pln"
# link.lst is the program's scratch file, written in every run
(cd "$own" && find . | grep -v -x ./link.lst | sort) >"$scratch/own-before"
cp "$own/plan.ini" "$own/twometer.pln" "$scratch/"
"$headless" --workdir="$own" --keys keys --snaps ../snaps >/dev/null 2>err
status=$?
[ $status -eq 0 ] || fail "--workdir=DIR: status $status: $(cat err)"
grep -q "OWNBBS" ../snaps/map.txt || fail "the program did not run on the user's own server list"
cmp -s "$own/plan.ini" "$scratch/plan.ini" || fail "plan.ini of the user's own was changed"
cmp -s "$own/twometer.pln" "$scratch/twometer.pln" || fail "twometer.pln of the user's own was changed"
(cd "$own" && find . | grep -v -x ./link.lst | sort) | diff "$scratch/own-before" - >"$scratch/own-diff" ||
  fail "sample files were copied into a directory with a plan.ini: $(grep '^>' "$scratch/own-diff" | tr '\n' ' ')"
grep -q "copied" err && fail "a start in a directory of the user's own tells of a copy: $(cat err)"

bare="$scratch/bare"
mkdir -p "$bare"
printf '144.91 OWNBBS Keene [FN42ab]\n' >"$bare/twometer.pln"
cp "$bare/twometer.pln" "$scratch/bare.pln"
"$headless" --workdir "$bare" --keys keys --snaps ../snaps >/dev/null 2>err
status=$?
[ $status -eq 0 ] || fail "--workdir on a directory without plan.ini: status $status: $(cat err)"
cmp -s "$bare/twometer.pln" "$scratch/bare.pln" || fail "twometer.pln of the user's own was changed"
cmp -s "$data/neweng.map" "$bare/neweng.map" || fail "a directory without plan.ini is not given the missing maps"
[ -d "$bare/nederland" ] || fail "a directory without plan.ini is not given nederland/"
grep -q "^packetplan-headless: $bare holds no plan.ini: the sample files it lacked were copied into it$" err ||
  fail "the copy into a directory without plan.ini is not told on standard error: $(cat err)"
ls "$bare" | grep -q "\.new-" && fail "a temporary file is left in $bare"

: >"$scratch/a-file"
"$headless" --workdir "$scratch/a-file/sub" --keys keys >/dev/null 2>err
status=$?
[ $status -eq 1 ] && [ "$(wc -l <err)" -eq 1 ] && grep -q "^packetplan-headless: .*cannot be made" err ||
  fail "a working directory that cannot be made: status $status: $(cat err)"

[ $failures -eq 0 ] && echo "--workdir makes, fills and keeps"
exit $((failures > 0))
