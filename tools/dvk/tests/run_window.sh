#!/bin/sh
# dvk run in a real window under Xvfb: text typed with xdotool reaches the
# contact card's fields, the window shows what a headless run of the same
# keys shows, and Escape ends the run, which prints what was entered.
# Skipped only where no X server can be started.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
lib="$(dirname "$dvk")/../examples/EXAMPLES.DVK"

. "$DVX_SOURCE_DIR/tests/support/xvfb.sh"
open_test_display xdotool import convert compare

# The same keys headless, for the screens they give: the form as it starts
# and as the keys leave it.
printf 'shot %s\ntype "ann lee"\nkey Tab\ntype "smith"\nkey Tab\nshot %s\n' "$tmp/start.png" "$tmp/expected.png" \
  > "$tmp/keys.txt"
"$dvk" run "$lib" CONTACT --headless --script "$tmp/keys.txt" > /dev/null || fail "the headless run failed"

"$dvk" run "$lib" CONTACT > "$tmp/run.out" 2> "$tmp/run.err" &
run=$!
find_window "$tmp/run.err"
# The pointer away from the fields, where the picture is plain. What may
# differ: the blinking cursor (a bar of 8 x 2 screen pixels, 64 in the
# window) and the pointer in its corner.
xdotool mousemove --window "$window" 1270 950
window_shows "$tmp/start.png" 200 || fail "the window did not show the form: $differ pixels differ"
xdotool type --delay 30 "ann lee"
xdotool key Tab
xdotool type --delay 30 "smith"
xdotool key Tab
window_shows "$tmp/expected.png" 200 || fail "$differ of the window's pixels differ from the headless screen"

escape_ends "dvk run" "$tmp/run.err"
grep -qxF "FIRST: Ann Lee" "$tmp/run.out" || fail "no 'FIRST: Ann Lee' in: $(cat "$tmp/run.out")"
grep -qxF "LAST: Smith" "$tmp/run.out" || fail "no 'LAST: Smith' in: $(cat "$tmp/run.out")"
exit $failed
