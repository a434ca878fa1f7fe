#!/bin/sh
# Configures and builds one preset (default or asan), or with `release` the
# programs alone in build/release: no tests, so only what setup-debian.sh installs
# is needed; that tree is the one to install (cmake --install) and to package.
set -e
preset=${1:-default}
cd "$(dirname "$0")/.."
if [ "$preset" = release ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
    cmake --build build/release
else
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
fi
