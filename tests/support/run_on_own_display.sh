#!/usr/bin/env bash
# Runs one display test program on an X server of its own, so that display
# tests can run side by side without taking each other's keyboard focus.
# Xvfb picks a free display number itself (-displayfd), which keeps parallel
# starts from racing for one; the server goes when the program ends.
set -u

# Listing the tests opens no window.
for arg in "$@"; do
    [ "$arg" = "--gtest_list_tests" ] && exec env -u DISPLAY "$@"
done

dir=$(mktemp -d) || exit 1
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The server writes its display number once it listens; a neighbour's server
# going away at that moment can still leave the number unreachable, so the
# display is tried before the program gets it, and a fresh server started if
# it does not answer.
start_server() {
    : >"$dir/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 200); do
        grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null && break
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "run_on_own_display: Xvfb did not start:" >&2
            cat "$dir/xvfb.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    if ! grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; then
        echo "run_on_own_display: Xvfb gave no display number in 10 s" >&2
        exit 1
    fi
    display=":$(cat "$dir/display")"
    for _ in $(seq 50); do
        xdpyinfo -display "$display" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

display=
for attempt in 1 2 3; do
    start_server && break
    echo "run_on_own_display: $display did not answer (attempt $attempt)" >&2
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    [ "$attempt" = 3 ] && exit 1
done

DISPLAY="$display" "$@"
