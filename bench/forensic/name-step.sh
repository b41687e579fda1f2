#!/bin/bash
# The cost of overwriting removed names: seconds for one run of BINARY (a
# tessivane-shred) over 1,000 small files in 10 folders on a fresh ext4 loop
# image. Run it for two builds, alternating, to compare them; with a second
# argument the run is made as the user nobody (the journal is then not
# cleared, so only the folders' names are overwritten). Root only; everything
# happens inside an image of its own.
#
#   bench/forensic/name-step.sh BINARY [nobody]
set -euo pipefail
B=$1; U=${2:-}
[ "$(id -u)" -eq 0 ] || { echo "name-step.sh: needs root for a loop mount" >&2; exit 2; }
t=$(mktemp -d /tmp/nb.XXXXXX); chmod 755 $t; truncate -s 1G $t/i.img; mkfs.ext4 -q -F $t/i.img; mkdir $t/m; mount -o loop $t/i.img $t/m
findmnt $t/m >/dev/null
mkdir $t/m/sel; for d in $(seq 10); do mkdir $t/m/sel/folder$d; for f in $(seq 100); do head -c 1024 /dev/urandom > $t/m/sel/folder$d/smallfile-number-$f.txt; done; done
chmod -R a+rwX $t/m; sync
s=$(date +%s.%N)
if [ -n "$U" ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$B" --yes $t/m/sel >/dev/null 2>&1 || true
else "$B" --yes $t/m/sel >/dev/null 2>&1 || true; fi
e=$(date +%s.%N)
echo "$e - $s" | bc
umount $t/m; rm -rf $t
