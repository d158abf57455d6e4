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
find_window "$tmp/view.log"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 960 ] || fail "the window is ${WIDTH}x$HEIGHT, not 1280x960"

# Keys and a click, then the pointer to window (200, 300): none of them
# ends the program. The pointer's tip there is screen pixel (100, 109),
# black; inside the arrow at screen (103, 115), white. Once it is drawn
# there, the program has had every event before it.
xdotool mousemove --window "$window" 600 600
xdotool key Tab a F5 shift+Tab ctrl+Home alt+r
xdotool click 1
xdotool mousemove --window "$window" 200 300
pointer_drawn() {
  window_shot
  [ "$(pixel "$tmp/window.png" 201 300)" = 000000 ] && [ "$(pixel "$tmp/window.png" 207 316)" = FFFFFF ]
}
await 60 pointer_drawn || fail "no pointer drawn at the mouse"
kill -0 $run 2>/dev/null || fail "keys other than Escape ended dvk view"

# The 640 x 350 screen stretched to 4:3 at twice the size; pixels that
# differ are the pointer and rows where the two scalers round apart.
convert "$tmp/view.png" -filter point -resize 1280x960! "$tmp/expected.png"
differ=$(compare -metric AE "$tmp/window.png" "$tmp/expected.png" null: 2>&1)
[ "$differ" -lt 12288 ] 2>/dev/null || fail "$differ of the window's pixels differ from the picture"
# Below the pointer the green quarter.
[ "$(pixel "$tmp/window.png" 207 340)" = 00AA00 ] || fail "the picture is not green below the pointer"
[ "$(pixel "$tmp/window.png" 1100 800)" = FFFF55 ] || fail "the picture is not yellow at the bottom right"

escape_ends "dvk view" "$tmp/view.log"

# Told to quit (as a closed window tells it), it ends normally too.
env -u LSAN_OPTIONS "$dvk" view "$tmp/VIEW.DVK" VIEW > "$tmp/view.log" 2>&1 &
run=$!
find_window "$tmp/view.log"
kill -TERM $run
wait $run
status=$?
[ $status = 0 ] || fail "dvk view ended with status $status when told to quit: $(cat "$tmp/view.log")"
exit $failed
