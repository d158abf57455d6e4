#!/bin/sh
# dvk run in a real window under Xvfb: the order form's carrier is picked
# with the mouse (a press on the field, a press that opens its list, a
# press on Sea, Enter), the gift-wrap box is checked with a click, and
# Escape ends the run, which prints both. Skipped only where no X server
# can be started.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
lib="$(dirname "$dvk")/../examples/EXAMPLES.DVK"
choices="$DVX_SOURCE_DIR/examples/order.choices.json"

. "$DVX_SOURCE_DIR/tests/support/xvfb.sh"
open_test_display xdotool import convert compare identify

# The same input headless, for what the window shows after each step; the
# waits there show the cursor, which blinks, in the field the press entered.
cat > "$tmp/steps.txt" <<SCRIPT
shot $tmp/start.png
click 150 203
wait 5
shot $tmp/entered.png
click 150 203
wait 1
shot $tmp/open.png
click 220 245
wait 1
shot $tmp/sea.png
key Enter
shot $tmp/chosen.png
click 35 231
wait 1
shot $tmp/gift.png
SCRIPT
"$dvk" run "$lib" ORDER --choices "$choices" --headless --script "$tmp/steps.txt" > /dev/null ||
  fail "the headless run failed"

"$dvk" run "$lib" ORDER --choices "$choices" > "$tmp/run.out" 2> "$tmp/run.err" &
run=$!
find_window "$tmp/run.err"
window_step "the form" "$tmp/start.png" 0 0 640 170
click_at 150 203
window_step "the cursor in SHIPVIA" "$tmp/entered.png" 104 206 8 5
click_at 150 203
window_step "the list open" "$tmp/open.png" 191 195 66 72
click_at 220 245
window_step "Sea chosen" "$tmp/sea.png" 104 195 115 72
xdotool key Return
window_step "the list closed" "$tmp/chosen.png" 104 195 115 72
click_at 35 231
window_step "the box checked" "$tmp/gift.png" 30 226 5 12
xdotool key Tab
escape_ends "dvk run" "$tmp/run.err"
grep -qxF "SHIPVIA: Sea" "$tmp/run.out" || fail "no 'SHIPVIA: Sea' in: $(cat "$tmp/run.out")"
grep -qxF "GIFT: X" "$tmp/run.out" || fail "no 'GIFT: X' in: $(cat "$tmp/run.out")"
exit $failed
