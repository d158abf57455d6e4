#!/bin/sh
# dvk view in a real window under Xvfb: keys and a click from xdotool reach
# it, a screenshot of the window shows the form's picture at 4:3 with the
# pointer drawn where the mouse is, and Escape ends it with status 0.
# Skipped only where no X server can be started. It runs without LSAN_OPTIONS,
# as a user starts it: the program's own leak suppressions keep the system
# libraries' leaks (D-Bus, X11) from failing its exit.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/view_form.sh"

. "$DVX_SOURCE_DIR/tests/support/xvfb.sh"
open_test_display xdotool import convert compare

# pixel IMAGE X Y: the colour there as RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }

env -u LSAN_OPTIONS "$dvk" view "$tmp/VIEW.DVK" VIEW > "$tmp/view.log" 2>&1 &
run=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Darvex$' | head -1)
[ -n "$window" ] || { fail "no window titled Darvex: $(cat "$tmp/view.log")"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 960 ] || fail "the window is ${WIDTH}x$HEIGHT, not 1280x960"

# Keys and a click: none of them ends the program.
xdotool mousemove --window "$window" 200 300
xdotool key Tab a F5 shift+Tab ctrl+Home alt+r
xdotool click 1
xdotool mousemove --window "$window" 200 300
sleep 1
kill -0 $run 2>/dev/null || fail "keys other than Escape ended dvk view"

import -window root "$tmp/root.png"
convert "$tmp/root.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$tmp/window.png"
# The 640 x 350 screen stretched to 4:3 at twice the size; pixels that
# differ are the pointer and rows where the two scalers round apart.
convert "$tmp/view.png" -filter point -resize 1280x960! "$tmp/expected.png"
differ=$(compare -metric AE "$tmp/window.png" "$tmp/expected.png" null: 2>&1)
[ "$differ" -lt 12288 ] 2>/dev/null || fail "$differ of the window's pixels differ from the picture"
# The pointer's tip at window (200, 300) is screen pixel (100, 109), black;
# inside the arrow at screen (103, 115), white; over the green quarter.
[ "$(pixel "$tmp/window.png" 201 300)" = 000000 ] || fail "no black pointer tip at the mouse"
[ "$(pixel "$tmp/window.png" 207 316)" = FFFFFF ] || fail "no white pointer inside the arrow"
[ "$(pixel "$tmp/window.png" 207 340)" = 00AA00 ] || fail "the picture is not green below the pointer"
[ "$(pixel "$tmp/window.png" 1100 800)" = FFFF55 ] || fail "the picture is not yellow at the bottom right"

escape_ends "dvk view" "$tmp/view.log"

# Told to quit (as a closed window tells it), it ends normally too.
env -u LSAN_OPTIONS "$dvk" view "$tmp/VIEW.DVK" VIEW > "$tmp/view.log" 2>&1 &
run=$!
timeout 10 xdotool search --sync --onlyvisible --name '^Darvex$' >/dev/null
kill -TERM $run
wait $run
status=$?
[ $status = 0 ] || fail "dvk view ended with status $status when told to quit: $(cat "$tmp/view.log")"
exit $failed
