#!/bin/sh
# Peak memory (VmHWM) of the real program started on the generated default catalogue:
#   bench/memory.sh [build folder] [cores] [seconds]
# A copy of the build's program folder gets the catalogue as its Velloran.vlb and a fresh vrc.cfg; the
# program runs on an Xvfb screen of its own (software OpenGL, as on a desktop without a GPU) with a home,
# runtime and config folder of its own, and is read the given seconds after its start (default 15), its
# composer list shown by then. The catalogue is generated with --attachments 1, so that composer 1 has
# pictures and documents on disk. VL_CATALOGUE names a catalogue vlgencat wrote before, to use instead of
# generating one (its Velloran_Images, Velloran_Docs and Velloran_Labels folders beside it are copied too);
# VL_SCREENSHOT names a PNG file to save the screen to at the reading (and NAME-windows.png for the second).
# Then, when the build has it, vlmemwindows runs from the same folder and screen: the program again, with the
# recordings list of the main window, the card of composer 1 and the query window's all recordings open
# together, its VmHWM after each step.
set -eu
build=$(cd "${1:-build}" && pwd)
cores=${2:-6,7}
wait=${3:-15}
dir=$(mktemp -d)
xvfb=
program=
cleanup() {
    for p in $program $xvfb; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM
mkdir -p "$dir/program" "$dir/home" "$dir/runtime"
chmod 700 "$dir/runtime"
cp -r "$build/bin/." "$dir/program/"
rm -f "$dir/program/vrc.cfg" "$dir/program/Velloran.vlb"
if [ -n "${VL_CATALOGUE:-}" ]; then
    cp "$VL_CATALOGUE" "$dir/program/Velloran.vlb"
    for folder in Velloran_Images Velloran_Docs Velloran_Labels; do
        if [ -d "$(dirname "$VL_CATALOGUE")/$folder" ]; then
            rm -rf "$dir/program/$folder"
            cp -r "$(dirname "$VL_CATALOGUE")/$folder" "$dir/program/"
        fi
    done
else
    "$build/bench/vlgencat" "$dir/program/Velloran.vlb" "$dir/program/WKeys.dat" --attachments 1 > /dev/null
fi
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$dir/display" > /dev/null 2>&1 < /dev/null &
xvfb=$!
tries=0
while [ ! -s "$dir/display" ] && [ $tries -lt 50 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_RUNTIME_DIR="$dir/runtime" DBUS_SESSION_BUS_ADDRESS=disabled: \
    DISPLAY=":$(cat "$dir/display")" QT_QPA_PLATFORM=xcb \
    taskset -c "$cores" "$dir/program/velloran" > "$dir/log" 2>&1 < /dev/null &
program=$!
sleep "$wait"
if ! kill -0 "$program" 2>/dev/null; then
    echo "the program ended early:" >&2
    cat "$dir/log" >&2
    exit 1
fi
if [ -n "${VL_SCREENSHOT:-}" ]; then
    import -display ":$(cat "$dir/display")" -window root "$VL_SCREENSHOT"
fi
printf 'start, composer list shown: %s\n' "$(grep VmHWM /proc/"$program"/status | tr -s ' \t' ' ')"
grep -E 'libQt6WebEngineCore|libLLVM|swrast|_dri' /proc/"$program"/maps | awk '{print $6}' | sort -u | sed 's/^/  mapped: /'
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
program=
if [ -x "$build/bench/vlmemwindows" ]; then
    cp "$build/bench/vlmemwindows" "$dir/program/"
    shot=
    [ -z "${VL_SCREENSHOT:-}" ] || shot="${VL_SCREENSHOT%.png}-windows.png"
    HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_RUNTIME_DIR="$dir/runtime" DBUS_SESSION_BUS_ADDRESS=disabled: \
        DISPLAY=":$(cat "$dir/display")" QT_QPA_PLATFORM=xcb VL_SCREENSHOT="$shot" \
        timeout 120 taskset -c "$cores" "$dir/program/vlmemwindows" 5 2> "$dir/log" < /dev/null || {
        echo "vlmemwindows failed:" >&2
        cat "$dir/log" >&2
        exit 1
    }
fi
exit 0
