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

# The same keys headless, for the screen they give.
printf 'type "ann lee"\nkey Tab\ntype "smith"\nkey Tab\nshot %s\n' "$tmp/expected-small.png" > "$tmp/keys.txt"
"$dvk" run "$lib" CONTACT --headless --script "$tmp/keys.txt" > /dev/null || fail "the headless run failed"

"$dvk" run "$lib" CONTACT > "$tmp/run.out" 2> "$tmp/run.err" &
run=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Darvex$' | head -1)
[ -n "$window" ] || { fail "no window titled Darvex: $(cat "$tmp/run.err")"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The pointer away from the fields, where the picture is plain.
xdotool mousemove --window "$window" 1270 950
xdotool type --delay 30 "ann lee"
xdotool key Tab
xdotool type --delay 30 "smith"
xdotool key Tab
sleep 1

import -window root "$tmp/root.png"
convert "$tmp/root.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$tmp/window.png"
convert "$tmp/expected-small.png" -filter point -resize 1280x960! "$tmp/expected.png"
# What may differ: the blinking cursor (8 x 16 screen pixels, 512 in the
# window) and the pointer in its corner.
differ=$(compare -metric AE "$tmp/window.png" "$tmp/expected.png" null: 2>&1)
[ "$differ" -lt 1200 ] 2>/dev/null || fail "$differ of the window's pixels differ from the headless screen"

escape_ends "dvk run" "$tmp/run.err"
grep -qxF "FIRST: Ann Lee" "$tmp/run.out" || fail "no 'FIRST: Ann Lee' in: $(cat "$tmp/run.out")"
grep -qxF "LAST: Smith" "$tmp/run.out" || fail "no 'LAST: Smith' in: $(cat "$tmp/run.out")"
exit $failed
