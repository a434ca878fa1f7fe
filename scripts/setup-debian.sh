#!/bin/sh
# Installs the Debian packages the build, the programs and the tests need. Run as root.
set -e
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq \
    cmake ninja-build g++ pkg-config \
    qt6-base-dev libgl-dev \
    libhidapi-dev libudev-dev \
    fonts-liberation fonts-wqy-zenhei \
    libgtest-dev libgmock-dev libbenchmark-dev \
    nlohmann-json3-dev libcli11-dev \
    clang libclang-rt-dev \
    python3-scipy python3-numpy \
    iproute2 util-linux >/dev/null
