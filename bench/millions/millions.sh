#!/usr/bin/env bash
# Millions of empty files: `tessivane-shred --yes` against `rm -rf` on the
# same tree, made afresh before every run, the commands taken in turn; and
# the peak memory of the run with and without --report.
#
#   bench/millions/millions.sh [ROUNDS]
#
# Environment: TESSIVANE_BIN (default build/bin), BASE_BIN (another build's
# tessivane-shred to run beside it, optional), BENCH_DISK (default
# /var/tmp/tessivane-millions; must be on the disk measured), FOLDERS
# (default 1000) and FILES (a folder, default 1000).
# Prints one line per run ("what seconds peak-KiB") and the medians.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${TESSIVANE_BIN:-$root/build/bin}"
base="${BASE_BIN:-}"
disk="${BENCH_DISK:-/var/tmp/tessivane-millions}"
folders="${FOLDERS:-1000}"
files="${FILES:-1000}"
rounds="${1:-3}"
mkdir -p "$disk"
trap 'rm -rf "$disk"' EXIT
out="$(mktemp)"

commands=("rm" "shred" "shred-report")
[ -n "$base" ] && commands+=("base")
echo "# $(date -u +%FT%TZ) $(df -T "$disk" | awk 'NR==2 {print $2}') $folders x $files empty files; load: $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq "$rounds"); do
  for what in "${commands[@]}"; do
    tree="$disk/tree"
    rm -rf "$tree" "$disk/report.json"
    "$bin/tessivane-bench-maketree" "$tree" "$folders" "$files"
    sync
    case "$what" in
      rm) cmd=(rm -rf "$tree") ;;
      shred) cmd=("$bin/tessivane-shred" --yes "$tree") ;;
      shred-report) cmd=("$bin/tessivane-shred" --yes "--report=$disk/report.json" "$tree") ;;
      base) cmd=("$base" --yes "$tree") ;;
    esac
    /usr/bin/time -f "$what %e %M" -o "$out" "${cmd[@]}" </dev/null >/dev/null 2>&1 || true
    cat "$out"
    if [ -e "$tree" ]; then echo "# $what left the tree"; rm -rf "$tree"; fi
  done | tee -a "$out.all"
done
echo "# medians (seconds, peak KiB):"
for what in "${commands[@]}"; do
  t="$(awk -v w="$what" '$1 == w {print $2}' "$out.all" | sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]}')"
  m="$(awk -v w="$what" '$1 == w {print $3}' "$out.all" | sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]}')"
  echo "$what $t $m"
done
rm -f "$out" "$out.all"
