#!/bin/sh
# Runs a command in a fresh network namespace where only loopback is up, so nothing
# it sends (Vantor's discovery broadcast among it) can leave this machine.
# As root it takes `unshare -n`. Other users get a user namespace that maps them to
# themselves (`unshare -U --map-current-user`), where the kernel allows one: the
# command then runs as the same user, with no privileges added.
# Usage: isolated.sh COMMAND [ARG...]
if [ $# -eq 0 ]; then
    echo "usage: isolated.sh COMMAND [ARG...]" >&2
    exit 2
fi
if ! command -v ip >/dev/null 2>&1 || ! command -v unshare >/dev/null 2>&1; then
    echo "isolated.sh: needs ip and unshare (Debian packages iproute2 and util-linux)" >&2
    exit 1
fi
if [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then
    exec unshare -n -- sh -c 'ip link set lo up && exec "$@"' isolated "$@"
fi
if unshare -n -U --map-current-user true 2>/dev/null; then
    # The namespace's capabilities bring up loopback, then are dropped for the command.
    exec unshare -n -U --map-current-user --keep-caps -- \
        sh -c 'ip link set lo up && exec setpriv --inh-caps=-all --ambient-caps=-all -- "$@"' isolated "$@"
fi
echo "isolated.sh: cannot make a network namespace, so the command does not run: run it as root," \
     "or allow user namespaces (sysctl user.max_user_namespaces above 0, and on kernels that have it" \
     "kernel.unprivileged_userns_clone=1)" >&2
exit 1
