#!/bin/sh
# Builds the fuzz configuration and runs every fuzz target for SECONDS (default 30)
# on its seed corpus, one after another. Inputs a run discovers stay in
# build/fuzz/corpus/<target>; the seeds in fuzz/corpus are only read. A finding fails
# the run and is saved in the target's seed corpus as finding-<hash>, where the
# default suite's replay of the corpus turns it into a regression case.
set -e
seconds=${1:-30}
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
status=0
for binary in build/fuzz/bin/*_fuzz; do
    target=$(basename "$binary")
    seeds=fuzz/corpus/$(echo "${target%_fuzz}" | tr _ -)
    work=build/fuzz/corpus/$target
    mkdir -p "$work"
    echo "== $target, $seconds s"
    if ! "$binary" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$seeds/finding-" \
            "$work" "$seeds" 2>"build/fuzz/$target.log"; then
        tail -n 40 "build/fuzz/$target.log"
        echo "$target: finding saved in $seeds" >&2
        status=1
    fi
    grep -E "^stat::number_of_executed_units" "build/fuzz/$target.log" || true
done
exit $status
