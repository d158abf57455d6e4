#!/bin/sh
# dvk run in a real window under Xvfb: the order form's carrier is picked
# with the mouse (a press on the field, a press that opens its list, a
# press on Sea, Enter), the gift-wrap box is checked with a click, and
# Escape ends the run, which prints both. Skipped only where no X server
# can be started.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
lib="$(dirname "$dvk")/../examples/EXAMPLES.DVK"

. "$DVX_SOURCE_DIR/tests/support/xvfb.sh"
open_test_display xdotool

"$dvk" run "$lib" ORDER --choices "$DVX_SOURCE_DIR/examples/order.choices.json" > "$tmp/run.out" 2> "$tmp/run.err" &
run=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Darvex$' | head -1)
[ -n "$window" ] || { fail "no window titled Darvex: $(cat "$tmp/run.err")"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 1  # the form shown and its first field entered
# press X Y: a click at pixel (X, Y) of the 640 x 350 screen, which the
# window shows scaled to its size; then time for the engine to take it (a
# second press before it took the first would count as one).
press() {
  xdotool mousemove --window "$window" $(($1 * WIDTH / 640)) $(($2 * HEIGHT / 350)) click 1
  sleep 0.8
}
press 150 203  # the focus to SHIPVIA
press 150 203  # its list opens beside it
press 220 245  # Sea, the fourth carrier
xdotool key Return
sleep 0.5
press 35 231   # the gift-wrap box
xdotool key Tab
sleep 0.5
escape_ends "dvk run" "$tmp/run.err"
grep -qxF "SHIPVIA: Sea" "$tmp/run.out" || fail "no 'SHIPVIA: Sea' in: $(cat "$tmp/run.out")"
grep -qxF "GIFT: X" "$tmp/run.out" || fail "no 'GIFT: X' in: $(cat "$tmp/run.out")"
exit $failed
