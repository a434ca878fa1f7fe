#!/bin/sh
# Builds the Debian package of the programs with CPack, from the release build
# (scripts/build.sh release), into build/release/. Needs what
# `setup-debian.sh --package` installs.
set -e
cd "$(dirname "$0")/.."
for tool in dpkg-shlibdeps file; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "package.sh: $tool is missing; run sh scripts/setup-debian.sh --package" >&2
        exit 1
    fi
done
sh scripts/build.sh release
cd build/release
cpack -G DEB
