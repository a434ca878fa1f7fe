#!/bin/sh
# Runs one test program in a network namespace of its own, with only loopback up,
# and a private runtime folder, so tests running side by side never share a UDP
# port, a simulated USB bridge socket or anything that leaves this machine.
# Usage: run-isolated.sh PROGRAM [ARG...]
runtime=$(mktemp -d "${TMPDIR:-/tmp}/vq-test.XXXXXX") || exit 1
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime unshare -n -- sh -c 'ip link set lo up && exec "$@"' run-isolated "$@"
status=$?
rm -rf "$runtime"
exit $status
