#!/bin/sh
# Starts Vantor beside procsim, the processor simulator, in a fresh network
# namespace: only loopback is up and the discovery broadcast is routed into it,
# so the simulated processors answer and nothing leaves this machine. Run as
# root after scripts/build.sh. Arguments are procsim's (see README.md); without
# any, two processors are simulated. procsim ends when Vantor's window closes.
set -e
cd "$(dirname "$0")/.."
bin=build/default/bin
if [ $# -eq 0 ]; then
    set -- --device "id=0A0B0C0D0E01,model=2,ip=127.0.0.1,name=Hall,location=Stage,group=1" \
           --device "id=0A0B0C0D0E02,model=18,ip=127.0.0.1,name=Bar,location=Lobby,group=2"
fi
exec unshare -n -- sh -c '
    bin=$1; shift
    ip link set lo up && ip route add default dev lo || exit 1
    "$bin/procsim" "$@" & simulator=$!
    status=0
    "$bin/Vantor" || status=$?
    kill "$simulator" 2>/dev/null
    wait "$simulator" 2>/dev/null
    exit "$status"' try-vantor "$bin" "$@"
