#!/bin/sh
# dvk run in a real window under Xvfb: the order's priority bar dragged by
# its thumb with the mouse, then a notes text typed on the contact card,
# each printed by the run once Escape ends it. Skipped only where no X
# server can be started.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
lib="$(dirname "$dvk")/../examples/EXAMPLES.DVK"

. "$DVX_SOURCE_DIR/tests/support/xvfb.sh"
open_test_display xdotool import convert compare identify

# The same input headless, for what the window shows on the way: the
# pressed thumb with the focus pattern (which blinks), the thumb at the
# bar's end with the button still held, the cursor (which blinks too) in
# the notes after a press there.
cat > "$tmp/drag.txt" <<SCRIPT
shot $tmp/order.png
move 195 308
press
wait 1
shot $tmp/held.png
move 240 308
move 280 308
wait 1
shot $tmp/dragged.png
release
SCRIPT
cat > "$tmp/notes.txt" <<SCRIPT
shot $tmp/contact.png
click 200 250
wait 5
shot $tmp/entered.png
SCRIPT
for form in ORDER:drag CONTACT:notes; do
  "$dvk" run "$lib" "${form%:*}" --headless --script "$tmp/${form#*:}.txt" > /dev/null || fail "the headless ${form#*:} failed"
done

# start FORM NAME: dvk run FORM in a window, its output in NAME.out, once
# the window shows the form; $window is the window, 1280 x 960 for either
# screen.
start() {
  "$dvk" run "$lib" "$1" > "$tmp/$2.out" 2> "$tmp/$2.err" &
  run=$!
  find_window "$tmp/$2.err"
  window_step "$1" "$tmp/$(echo "$1" | tr A-Z a-z).png" 0 0 640 170
}
# finish NAME LINE: Escape ends the run, which printed LINE.
finish() {
  escape_ends "dvk run ($1)" "$tmp/$1.err"
  grep -qxF "$2" "$tmp/$1.out" || fail "$1: no '$2' in: $(cat "$tmp/$1.out")"
}

# The order's 640 x 350 screen fills the window's 960 rows: the thumb at
# (195, 308) on the screen is at (390, 845) in the window, and the bar's
# end at x 280 at 560. The pointer moves once the engine has seen the
# press on the thumb, and the button is let go once the thumb is seen at
# the end; Tab leaves the bar, which stores its value.
start ORDER drag
xdotool mousemove --window "$window" 390 845
xdotool mousedown 1
window_step "the thumb pressed" "$tmp/held.png" 189 302 6 6
for x in 430 470 510 560; do
  xdotool mousemove --window "$window" $x 845
done
window_step "the thumb at the end" "$tmp/dragged.png" 104 300 170 17
xdotool mouseup 1
xdotool key Tab
finish drag "PRIORITY: 10"

# The contact card's notes at (200, 250), (400, 500) in the window: Ins for
# inserting, a text that wraps, Tab to leave and store it. The keys go to
# the notes once the cursor is seen there.
start CONTACT notes
xdotool mousemove --window "$window" 400 500 click 1
window_step "the cursor in the notes" "$tmp/entered.png" 136 236 8 5
xdotool key Insert
xdotool type --delay 20 "Met at the spring fair; wants a quote for three teak benches by May."
xdotool key Tab
finish notes "NOTES: Met at the spring fair; wants a quote for three teak benches by May.¶"
exit $failed
