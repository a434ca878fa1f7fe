#!/bin/sh
# Installs the Debian packages this project needs. Run as root.
#   setup-debian.sh            what building and running the programs need
#   setup-debian.sh --package  that, and what scripts/package.sh adds
#   setup-debian.sh --tests    that, and what the tests and benchmarks add
set -e
build="cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev qt6-translations-l10n
    libhidapi-dev libudev-dev
    nlohmann-json3-dev libcli11-dev libsndfile1-dev
    fonts-liberation fonts-wqy-zenhei
    iproute2 util-linux"
package="dpkg-dev file"
tests="$package
    libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
    python3-scipy python3-numpy
    clang libclang-rt-dev
    desktop-file-utils appstream man-db
    xvfb openbox xdotool x11-utils"
case "${1-}" in
    "") extra="" ;;
    --package) extra=$package ;;
    --tests) extra=$tests ;;
    *) echo "usage: setup-debian.sh [--package | --tests]" >&2; exit 2 ;;
esac
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086 # the lists are meant to split into package names
apt-get install -y -qq $build $extra >/dev/null
