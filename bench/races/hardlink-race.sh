#!/bin/bash
# Hard links under a race: a file with two chosen names waits for its turn
# behind a big file; meanwhile, at a random moment, one chosen name is
# removed and a name outside the selection is made for the same file. The
# run must never write to that file without saying so: it looks again at the
# file's turn, before every pass and before emptying it. A violation is the
# outside name's content changed while the run says nothing of the file (a
# name made in the middle of a pass sees that pass; the run then stops and
# names the file partly overwritten). Prints each violation and the counts.
# Everything happens in a temporary folder of its own.
#
#   bench/races/hardlink-race.sh BINARY [TRIALS]
set -uo pipefail
B=$1; N=${2:-200}
t=$(mktemp -d /tmp/hlrace.XXXXXX)
trap 'rm -rf "$t"' EXIT
head -c 16M /dev/urandom > "$t/big.orig"
violations=0; refused=0; before=0; after=0
for i in $(seq "$N"); do
  w="$t/trial"; rm -rf "$w"; mkdir -p "$w/sel" "$w/out"
  echo CHOSEN > "$w/sel/a"; ln "$w/sel/a" "$w/sel/b"; cp "$t/big.orig" "$w/big"
  delay=$(printf '0.%03d' $((RANDOM % 700)))
  ( sleep "$delay"; rm -f "$w/sel/b"; ln "$w/sel/a" "$w/out/c" 2>/dev/null ) &
  racer=$!
  "$B" --yes "$w/big" "$w/sel/a" "$w/sel/b" > "$w/log" 2>&1
  wait "$racer"
  if [ -e "$w/out/c" ]; then
    if grep -q "refused" "$w/log"; then refused=$((refused + 1))
    elif [ "$(cat "$w/out/c")" != CHOSEN ]; then violations=$((violations + 1)); echo "trial $i ($delay s): VIOLATION"
    else after=$((after + 1)); fi
  else before=$((before + 1)); fi
done
echo "trials $N: violations $violations; refused at the turn or a pass $refused; file destroyed before the race $before; race after the run $after"
