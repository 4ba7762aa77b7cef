#!/bin/sh
# How long the splash shows before the main window, over fast starts of the built program on an X server of its
# own (Xvfb) with openbox: the times at which the window manager takes each window into its list of managed
# windows (_NET_CLIENT_LIST), the splash's first, the main window's next. Run by hand, not by the tests:
#   bench/splash-time.sh [build folder] [starts]
# The program runs from a copy of the build's program folder in a temporary folder, with HOME there too.
set -u
build=$(cd "${1:-build}" && pwd)
starts=${2:-3}
work=$(mktemp -d)
xvfb=
wm=
spy=
cleanup() {
    for p in $spy $wm $xvfb; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.05; done
DISPLAY=:$(cat "$work/display")
export DISPLAY
HOME=$work/home
XDG_CONFIG_HOME=$HOME/.config
export HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml 2>/dev/null &
wm=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.05; done

program=$work/program
mkdir -p "$program"
find "$build/bin" -maxdepth 1 -type f -exec cp {} "$program/" \;
cp -r "$build/bin/help" "$build/bin/icons" "$program/" 2>/dev/null
cp "$program/Velloran.empty.vlb" "$program/Velloran.vlb"

now() { date +%s.%N; }
status=0
run=1
while [ "$run" -le "$starts" ]; do
    # Every change of the list, stamped as it comes.
    rm -f "$work/changes"
    mkfifo "$work/changes"
    (while IFS= read -r line; do echo "$(now) $line"; done <"$work/changes" >"$work/list") &
    stamper=$!
    stdbuf -oL xprop -root -spy _NET_CLIENT_LIST >"$work/changes" &
    spy=$!
    sleep 0.3
    "$program/velloran" >/dev/null 2>&1 &
    pid=$!
    main=
    while [ -z "$main" ] && kill -0 "$pid" 2>/dev/null; do
        for w in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
            if xprop -id "$w" _NET_WM_NAME 2>/dev/null | grep -q 'Velloran.vlb'; then main=$w; fi
        done
        sleep 0.05
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    kill "$spy" 2>/dev/null
    wait "$spy" "$stamper" 2>/dev/null
    spy=
    if [ -z "$main" ]; then
        echo "start $run: no main window"
        status=1
    else
        # The first window new to the list is the splash; the time the main window's id first shows in it.
        awk -v main="$main" -v run="$run" '
            NR == 1 { for (i = 2; i <= NF; i++) known[$i] = 1; next }
            {
                for (i = 2; i <= NF; i++) {
                    id = $i; sub(/,$/, "", id)
                    if (id !~ /^0x/ || (id in known)) continue
                    known[id] = 1
                    if (splash == "") splash = $1
                    if (id == main && shown == "") shown = $1
                }
            }
            END {
                if (splash == "" || shown == "") { print "start " run ": windows not seen"; exit 1 }
                printf "start %d: splash shown %.3f s before the main window\n", run, shown - splash
            }' "$work/list" || status=1
    fi
    run=$((run + 1))
done
exit $status
