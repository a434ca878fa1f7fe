#!/bin/sh
# Runs one test program in a network namespace of its own, with only loopback up,
# and a private runtime folder, so tests running side by side never share a UDP
# port, a simulated USB bridge socket or anything that leaves this machine. As
# root it also gets a process namespace of its own: Vantor's one-copy guard then
# sees only the copies its own test starts, not those of other tests or people.
# Works as root and, where user namespaces are allowed, as any user; elsewhere it
# fails with the reason (scripts/isolated.sh).
# Usage: run-isolated.sh PROGRAM [ARG...]
isolated="$(dirname "$0")/../../scripts/isolated.sh"
runtime=$(mktemp -d "${TMPDIR:-/tmp}/vq-test.XXXXXX") || exit 1
chmod 700 "$runtime"
if [ "$(id -u)" -eq 0 ] && unshare -p -f --mount-proc true 2>/dev/null; then
    XDG_RUNTIME_DIR=$runtime unshare -p -f --kill-child --mount-proc sh "$isolated" "$@"
else
    XDG_RUNTIME_DIR=$runtime sh "$isolated" "$@"
fi
status=$?
rm -rf "$runtime"
exit $status
