#!/bin/sh
# Configures and builds one preset (default or asan).
set -e
preset=${1:-default}
cd "$(dirname "$0")/.."
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
