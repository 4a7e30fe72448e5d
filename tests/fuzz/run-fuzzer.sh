#!/usr/bin/env bash
# run-fuzzer.sh FUZZER SEEDS WORK: a bounded libFuzzer run; a crash, leak or time-out fails it.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3
mkdir -p "$work/corpus" "$work/artifacts"
exec "$fuzzer" -max_total_time="${ZERB_FUZZ_SECONDS:-5}" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds"
