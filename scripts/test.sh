#!/bin/sh
# Builds one preset and runs every test inside a fresh network namespace with
# only loopback up, so nothing a test sends can leave this machine.
set -e
preset=${1:-default}
cd "$(dirname "$0")/.."
sh scripts/build.sh "$preset"
exec sh scripts/isolated.sh ctest --preset "$preset"
