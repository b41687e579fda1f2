#!/usr/bin/env bash
# The free-space wipe's throughput on a loop-mounted ext4 image (root only),
# against dd writing as much to one file of the same file system:
#
#   bench/freespace/freespace_bench.sh SHREDDER FOLDER MEBIBYTES RUNS
#
# The wipe's time is the whole command: the fill, its flushes, the small
# files after the large ones and the removal; dd's is its write with
# conv=fdatasync (the file is removed between runs, outside the timing).
set -euo pipefail
shredder=$1 folder=$2 mib=$3 runs=$4
if [ "$(id -u)" -ne 0 ]; then
  echo "(needs root for a loop mount; skipped)"
  exit 0
fi
img="$folder/freespace.img"
mnt="$folder/freespace-mnt"
mkdir -p "$mnt"
truncate -s "${mib}M" "$img"
mkfs.ext4 -q -F "$img"
mount -o loop "$img" "$mnt"
trap 'umount "$mnt" 2>/dev/null; rm -rf "$img" "$mnt"' EXIT
# Never a wipe of the folder's own file system: only of the image.
mountpoint -q "$mnt" || { echo "the image is not mounted at $mnt" >&2; exit 1; }
export XDG_STATE_HOME="$folder/state"

# How much the wipe writes, from its own report ("filled 950 MiB of ...");
# it ends with status 4, since ext4 keeps a reserve no writer reaches.
report=$("$shredder" --yes --free-space "$mnt" 2>&1 || true)
line=$(sed -n 's/.*: filled \([0-9.]*\) \([KMG]iB\) of free space.*/\1 \2/p' <<<"$report")
read -r amount unit <<<"$line"
case "$unit" in
  GiB) written_mib=$(awk -v a="$amount" 'BEGIN { printf "%d", a * 1024 }') ;;
  MiB) written_mib=${amount%.*} ;;
  *) echo "cannot read what the wipe wrote: '$line'" >&2; exit 1 ;;
esac
echo "the wipe writes ${written_mib} MiB on a ${mib} MiB ext4 image; its own account of a first run:"
grep ': filled ' <<<"$report" || true

hyperfine -N --style basic -i -r "$runs" --prepare "sync" \
  -n "tessivane-shred --free-space" "$shredder --yes --free-space $mnt" 2>&1 | grep -Ev '^\s*$'
hyperfine -N --style basic -r "$runs" --prepare "bash -c 'rm -f $mnt/dd.fill; sync'" \
  -n "dd ${written_mib} MiB conv=fdatasync" \
  "dd if=/dev/zero of=$mnt/dd.fill bs=1M count=$written_mib conv=fdatasync status=none" 2>&1 | grep -Ev '^\s*$'
rm -f "$mnt/dd.fill"
