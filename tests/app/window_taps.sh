#!/usr/bin/env bash
# The museum in a window under a virtual X server, worked with instant input as a touchpad
# or xdotool gives it: F1 pressed and released at once closes the hub's menu (open at
# start) and opens it again, and a click (press and release at once) on its "Help" tab
# selects that tab. Prints what happened.
#   window_taps.sh ZELM WORK_FOLDER
set -u
zelm=$1
work=$2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: Xvfb or xdotool is missing"; exit 0; }
mkdir -p "$work"
disp=""
for n in $(seq 150 299); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { disp=$n; break; }
done
[ -n "$disp" ] || { echo "SKIP: no free X display number"; exit 0; }
Xvfb ":$disp" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.txt" 2>&1 &
xpid=$!
zpid=""
stop() {
    [ -n "$zpid" ] && kill "$zpid" 2>/dev/null && wait "$zpid" 2>/dev/null
    kill "$xpid" 2>/dev/null
    wait 2>/dev/null
}
trap stop EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$disp" ] && break; sleep 0.1; done
export DISPLAY=":$disp"
out="$work/out.txt"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ZELM_QUIET=0 "$zelm" --data "$work/data" --frames 1000000 >"$out" 2>&1 &
zpid=$!
count() { grep -c -- "$1" "$out" 2>/dev/null; }
# Waits until the pattern has been logged more than `after` times, for at most `seconds`.
waitfor() {
    local pattern=$1 after=$2 seconds=$3
    for _ in $(seq $((seconds * 10))); do
        [ "$(count "$pattern")" -gt "$after" ] && return 0
        kill -0 "$zpid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
waitfor "IntroTab activated as authoritative default" 0 240 || { echo "the hub did not start"; cat "$out"; exit 0; }
# The visitor lands on the hub's floor.
sleep 3
wid=$(xdotool search --name '^ZELM$' | head -n 1)
[ -n "$wid" ] || { echo "no window"; exit 0; }
xdotool windowfocus --sync "$wid" 2>/dev/null
sleep 0.5
# Every opening of the menu restores the settings page's state, and says so.
opened=$(count "RestoreFromPersistedState")
xdotool key --clearmodifiers F1
sleep 2
[ "$(count "RestoreFromPersistedState")" -eq "$opened" ] && echo "MENU CLOSED"
xdotool key --clearmodifiers F1
if waitfor "RestoreFromPersistedState" "$opened" 20; then echo "MENU OPENED"; else echo "MENU NOT OPENED"; fi
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The attached menu fills the bottom-left corner, 0.63 of the window's height below its bar: its
# "Help" tab's centre lies 0.311 of the height from the left edge and 0.615 of it up from the bottom.
x=$(awk -v h="$HEIGHT" 'BEGIN { printf "%d", 0.311 * h }')
y=$(awk -v h="$HEIGHT" 'BEGIN { printf "%d", 0.385 * h }')
helped=$(count "tab-click FIX 3: tab='Help'")
xdotool mousemove --window "$wid" "$x" "$y" click 1
if waitfor "tab-click FIX 3: tab='Help'" "$helped" 20; then echo "HELP SELECTED"; else echo "HELP NOT SELECTED"; fi
