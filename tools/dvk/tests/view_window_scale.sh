#!/bin/sh
# A resized window under Xvfb: at 1000 x 600 the picture stays at the
# largest whole multiple of 640 x 480 that fits (1, black around it), and
# with --any-scale it fills the height at 4:3 (800 x 600).
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/view_form.sh"

. "$DVX_SOURCE_DIR/tests/support/xvfb.sh"
open_test_display xdotool import convert

# shows WINDOW X Y COLOUR: waits until the window shows COLOUR (RRGGBB) at
# its pixel (X, Y); false if it has not after a minute.
shows_now() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root "$tmp/root.png"
  [ "$(convert "$tmp/root.png" -format "%[hex:p{$((X + $2)),$((Y + $3))}]" info:)" = "$4" ]
}
shows() { await 60 shows_now "$@"; }

# resized OPTIONS...: dvk view in a window made 1000 x 600; $window is it.
resized() {
  env -u LSAN_OPTIONS "$dvk" view "$tmp/VIEW.DVK" VIEW "$@" > "$tmp/view.log" 2>&1 &
  run=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Darvex$' | head -1)
  [ -n "$window" ] || { fail "no window titled Darvex: $(cat "$tmp/view.log")"; exit 1; }
  xdotool windowsize "$window" 1000 600
}

# Whole factors: 640 x 480 at (180, 60); what lies beyond it is black (the
# window at its first size shows yellow there, so this waits for the
# resize) and its bottom-right corner yellow.
resized
shows "$window" 890 590 000000 || fail "the whole-factor picture is not black around"
shows "$window" 815 535 FFFF55 || fail "the whole-factor picture is not at 1x in the middle"
escape_ends "dvk view" "$tmp/view.log"

# Any factor: 800 x 600 at (100, 0), black beside it (green at the first
# size: this waits for the resize), yellow to its bottom-right corner.
resized --any-scale
shows "$window" 50 300 000000 || fail "--any-scale is not 4:3 with black beside it"
shows "$window" 890 590 FFFF55 || fail "--any-scale does not fill the window's height"
escape_ends "dvk view --any-scale" "$tmp/view.log"
exit $failed
