#!/usr/bin/env bash
# The free-space wipe's throughput on a loop-mounted ext4 image (root only),
# against dd writing as much to one file of the same file system:
#
#   bench/freespace/freespace_bench.sh SHREDDER FOLDER MEBIBYTES RUNS
#
# The two alternate, run by run, so that a machine shared with other work
# loads both alike; the summary gives the fastest and the median run of
# each. The wipe's time is the whole command (the fill, its flushes, the
# small files after the large ones, the removal), and the fill alone as the
# wipe reports it; dd's is its write with conv=fdatasync (its file is removed
# between runs, outside the timing). The image is made with its inode tables
# and journal written at once, so that no background initialisation competes.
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
mkfs.ext4 -q -F -E lazy_itable_init=0,lazy_journal_init=0 "$img"
mount -o loop "$img" "$mnt"
trap 'umount "$mnt" 2>/dev/null; rm -rf "$img" "$mnt" "$folder/state"' EXIT
# Never a wipe of the folder's own file system: only of the image.
mountpoint -q "$mnt" || { echo "the image is not mounted at $mnt" >&2; exit 1; }
export XDG_STATE_HOME="$folder/state"

now() { date +%s.%N; }
results=()
for ((i = 1; i <= runs; i++)); do
  sync
  start=$(now)
  # Status 4: ext4 keeps a reserve that no writer reaches, and says so.
  report=$("$shredder" --yes --free-space "$mnt" 2>&1 || true)
  wipe=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
  fill=$(sed -n 's/.*flushed it to the storage in \([0-9.]*\) s.*/\1/p' <<<"$report")
  written=$(sed -n 's/.*: filled \([0-9]*\) MiB of free space.*/\1/p' <<<"$report")
  [ -n "$written" ] && [ -n "$fill" ] || { echo "cannot read the wipe's report: $report" >&2; exit 1; }
  sync
  start=$(now)
  dd if=/dev/zero of="$mnt/dd.fill" bs=1M count="$written" conv=fdatasync status=none
  dd=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
  rm -f "$mnt/dd.fill"
  results+=("$written $wipe $fill $dd")
  [ "$i" -gt 1 ] || grep ': filled ' <<<"$report"
done

printf '%s\n' "${results[@]}" | sort -n -k2 | awk -v runs="$runs" -v mib="$mib" '
  { written = $1; wipe[NR] = $2; fill[NR] = $3; dd[NR] = $4 }
  function median(a, n,   i, j, t, b) {
    for (i = 1; i <= n; i++) b[i] = a[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (b[j] < b[i]) { t = b[i]; b[i] = b[j]; b[j] = t }
    return n % 2 ? b[(n + 1) / 2] : (b[n / 2] + b[n / 2 + 1]) / 2
  }
  function least(a, n,   i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] < m) m = a[i]; return m }
  END {
    printf "%d runs each, alternating; %d MiB written on a %d MiB ext4 image\n", runs, written, mib
    printf "%-32s %8s %8s %12s\n", "", "fastest", "median", "MiB/s (fast)"
    printf "%-32s %7.2fs %7.2fs %12.0f\n", "tessivane-shred --free-space", least(wipe, NR), median(wipe, NR), written / least(wipe, NR)
    printf "%-32s %7.2fs %7.2fs %12.0f\n", "  its fill alone", least(fill, NR), median(fill, NR), written / least(fill, NR)
    printf "%-32s %7.2fs %7.2fs %12.0f\n", "dd bs=1M conv=fdatasync", least(dd, NR), median(dd, NR), written / least(dd, NR)
    printf "throughput of the whole wipe against dd: %.0f %% (fastest runs), %.0f %% (medians)\n",
      100 * least(dd, NR) / least(wipe, NR), 100 * median(dd, NR) / median(wipe, NR)
  }'
