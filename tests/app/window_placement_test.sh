#!/bin/sh
# Vantor and Quillon under a real window manager (openbox on Xvfb), on a screen of
# the main window's size at scale 1 and 2: the whole frame, title bar included, is
# on the screen, and a window larger than the screen sits at its top-left.
# Each program runs in network and pid namespaces of its own: its discovery stays
# on a loopback of its own, and Vantor's one-copy guard sees no other Vantor.
# Skips (77) without the tools or without those namespaces.
# Usage: window_placement_test.sh BIN_DIR
bin=$1
for tool in Xvfb openbox xdotool xwininfo xprop; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: needs $tool (sh scripts/setup-debian.sh --tests)"; exit 77; }
done
# Killing unshare kills the program in it.
alone() { exec unshare -n -p -f --kill-child --mount-proc -- sh -c 'ip link set lo up && exec "$@"' alone "$@"; }
(alone true) 2>/dev/null || { echo "skipped: needs network and pid namespaces (root)"; exit 77; }

failures=0
server=""
manager=""
program=""
stop() {
    # unshare passes no signal on: it is killed outright, and takes the program with it.
    [ -n "$program" ] && kill -9 "$program" 2>/dev/null
    for pid in $manager $server; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    program=""; manager=""; server=""
}
trap stop EXIT

# value NAME TEXT: the number after "NAME:" in xwininfo's output.
value() { printf '%s\n' "$2" | sed -n "s/^ *$1: *\(-\{0,1\}[0-9]*\).*/\1/p"; }

# check PROGRAM SCALE WIDTH HEIGHT
check() {
    name=$1 scale=$2 width=$3 height=$4
    displayfd=$(mktemp)
    Xvfb -displayfd 1 -screen 0 "${width}x${height}x24" -nolisten tcp >"$displayfd" 2>/dev/null &
    server=$!
    for _ in $(seq 300); do [ -s "$displayfd" ] && break; sleep 0.1; done
    DISPLAY=:$(head -1 "$displayfd"); export DISPLAY
    rm -f "$displayfd"
    # openbox runs its start-up command once it manages windows.
    ready=$(mktemp -u)
    openbox --startup "touch $ready" >/dev/null 2>&1 &
    manager=$!
    for _ in $(seq 300); do [ -e "$ready" ] && break; sleep 0.1; done
    rm -f "$ready"
    (QT_SCALE_FACTOR=$scale alone "$bin/$name" >/dev/null 2>&1) &
    program=$!
    # xdotool's search gives up at the first window that vanishes while it looks
    # (Qt makes and drops windows of its own while the program starts), so it is
    # asked again until the window is there, for at most thirty seconds.
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --class "$name" 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    verdict="no window"
    # Every frame seen on the way, to tell a slow start from a misplacement.
    seen=""
    # The window manager frames the window and the program may move it once more:
    # the frame is looked at until it is on the screen, for at most thirty seconds
    # (a sanitizer build on a loaded machine is slow to start and to move).
    for _ in $(seq 300); do
        [ -n "$window" ] || break
        extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
        info=$(xwininfo -id "$window" 2>/dev/null)
        if [ -n "$extents" ]; then
            IFS=, read -r left right top bottom <<EOF
$extents
EOF
            x=$(( $(value "Absolute upper-left X" "$info") - left ))
            y=$(( $(value "Absolute upper-left Y" "$info") - top ))
            w=$(( $(value Width "$info") + left + right ))
            h=$(( $(value Height "$info") + top + bottom ))
            verdict="frame ${w}x${h} at $x,$y"
            case "$seen" in *"$verdict"*) ;; *) seen="${seen:+$seen, then }$verdict" ;; esac
            # A frame line one device pixel wide is half a pixel of the window at
            # scale 2, which Qt rounds: one device pixel less than the scale is slack.
            slack=$((scale - 1))
            ok=1
            [ "$x" -ge 0 ] && [ "$y" -ge 0 ] || ok=0
            if [ "$w" -le "$width" ]; then [ $((x + w)) -le $((width + slack)) ] || ok=0; else [ "$x" -le "$slack" ] || ok=0; fi
            if [ "$h" -le "$height" ]; then [ $((y + h)) -le $((height + slack)) ] || ok=0; else [ "$y" -le "$slack" ] || ok=0; fi
            [ $ok -eq 1 ] && { echo "ok: $name at scale $scale on ${width}x${height}: $seen"; stop; return; }
        fi
        sleep 0.1
    done
    echo "FAILED: $name at scale $scale on ${width}x${height}: ${seen:-$verdict}"
    failures=$((failures + 1))
    stop
}

for scale in 1 2; do
    check Vantor $scale $((1366 * scale)) $((768 * scale))
    check Quillon $scale $((1366 * scale)) $((768 * scale))
done
exit $((failures > 0))
