#!/bin/sh
# dvk run in a real window under Xvfb: the order's priority bar dragged by
# its thumb with the mouse, then a notes text typed on the contact card,
# each printed by the run once Escape ends it. Skipped only where no X
# server can be started.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
lib="$(dirname "$dvk")/../examples/EXAMPLES.DVK"

. "$DVX_SOURCE_DIR/tests/support/xvfb.sh"
open_test_display xdotool

# start FORM NAME: dvk run FORM in a window, its output in NAME.out;
# $window is the window, 1280 x 960 for either screen.
start() {
  "$dvk" run "$lib" "$1" > "$tmp/$2.out" 2> "$tmp/$2.err" &
  run=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Darvex$' | head -1)
  [ -n "$window" ] || { fail "$2: no window titled Darvex: $(cat "$tmp/$2.err")"; exit 1; }
  sleep 0.5
}
# finish NAME LINE: Escape ends the run, which printed LINE.
finish() {
  escape_ends "dvk run ($1)" "$tmp/$1.err"
  grep -qxF "$2" "$tmp/$1.out" || fail "$1: no '$2' in: $(cat "$tmp/$1.out")"
}

# The order's 640 x 350 screen fills the window's 960 rows: the thumb at
# (195, 308) on the screen is at (390, 845) in the window, and the bar's
# end at x 280 at 560. Tab leaves the bar, which stores its value.
start ORDER drag
xdotool mousemove --window "$window" 390 845
sleep 0.3
xdotool mousedown 1
sleep 0.3
for x in 430 470 510 560; do
  xdotool mousemove --window "$window" $x 845
  sleep 0.2
done
xdotool mouseup 1
sleep 0.3
xdotool key Tab
sleep 0.3
finish drag "PRIORITY: 10"

# The contact card's notes at (200, 250), (400, 500) in the window: Ins for
# inserting, a text that wraps, Tab to leave and store it.
start CONTACT notes
xdotool mousemove --window "$window" 400 500 click 1
sleep 0.3
xdotool key Insert
xdotool type --delay 20 "Met at the spring fair; wants a quote for three teak benches by May."
xdotool key Tab
sleep 0.5
finish notes "NOTES: Met at the spring fair; wants a quote for three teak¶benches by May.¶"
exit $failed
