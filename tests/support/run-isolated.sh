#!/bin/sh
# Runs one test program in a network namespace of its own, with only loopback up,
# and a private runtime folder, so tests running side by side never share a UDP
# port, a simulated USB bridge socket or anything that leaves this machine.
# Works as root and, where user namespaces are allowed, as any user; elsewhere it
# fails with the reason (scripts/isolated.sh).
# Usage: run-isolated.sh PROGRAM [ARG...]
isolated="$(dirname "$0")/../../scripts/isolated.sh"
runtime=$(mktemp -d "${TMPDIR:-/tmp}/vq-test.XXXXXX") || exit 1
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime sh "$isolated" "$@"
status=$?
rm -rf "$runtime"
exit $status
