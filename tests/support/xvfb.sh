# Sourced with $tmp and $DVX_SOURCE_DIR set: `start_xvfb WIDTHxHEIGHT`
# starts an X server of our own (Xvfb picks a free display number and writes
# it to fd 3), sets $xvfb to its process and exports DISPLAY. It returns 1,
# with what Xvfb said in $tmp/xvfb.log, when no server could be started.
. "$DVX_SOURCE_DIR/tests/support/await.sh"

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
  xvfb=$!
  await 60 test -s "$tmp/display" || return 1
  DISPLAY=":$(cat "$tmp/display")"
  export DISPLAY
}

# `open_test_display PROGRAM...`: the start every window test shares. The
# test is skipped (status 0) unless Xvfb and each PROGRAM are installed and
# a server starts; the program under test ($run) and the server are stopped
# on every way out.
open_test_display() {
  for program in Xvfb "$@"; do
    if ! command -v "$program" >/dev/null 2>&1; then
      echo "SKIP: $program is not installed (scripts/setup installs it)"
      exit 0
    fi
  done
  trap 'kill $run $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
  if ! start_xvfb 1600x1200; then
    echo "SKIP: no X server could be started: $(cat "$tmp/xvfb.log")"
    exit 0
  fi
}

# `find_window LOG`: waits for the window of the program under test, sets
# $window and its geometry ($X, $Y, $WIDTH, $HEIGHT); without one the test
# fails, showing what the program wrote to LOG.
find_window() {
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Darvex$' | head -1)
  [ -n "$window" ] || { fail "no window titled Darvex: $(cat "$1")"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# `window_shot`: what the window shows now, in $tmp/window.png.
window_shot() {
  import -window root "$tmp/root.png"
  convert "$tmp/root.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$tmp/window.png"
}

# `at X Y`: the window's pixel that shows pixel (X, Y) of the 640 x 350
# screen, the middle of it; `click_at X Y` clicks there.
at() { echo $((($1 * WIDTH + WIDTH / 2) / 640)) $((($2 * HEIGHT + HEIGHT / 2) / 350)); }
click_at() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(at "$1" "$2") click 1
}

# `window_shows SCREEN LIMIT [X Y W H]`: waits until the window shows the
# screenshot SCREEN of a headless run, scaled to the window, with fewer than
# LIMIT of the window's pixels apart; with X Y W H (screen pixels) only that
# rectangle is compared. The count of the last look is in $differ, the
# window then in $tmp/window.png. Status 1 when a minute has gone by
# without.
window_shows() {
  screen_height=$(identify -format %h "$1")
  shows_limit=$2
  shows_crop=""
  if [ $# = 6 ]; then
    shows_crop="-crop $(($5 * WIDTH / 640))x$(($6 * HEIGHT / screen_height))+$(($3 * WIDTH / 640))+$(($4 * HEIGHT / screen_height)) +repage"
  fi
  # shellcheck disable=SC2086
  convert "$1" -filter point -resize "${WIDTH}x$HEIGHT!" $shows_crop "$tmp/shows-expected.png"
  await 60 window_matches
}
window_matches() {
  window_shot
  # shellcheck disable=SC2086
  differ=$(convert "$tmp/window.png" $shows_crop png:- | compare -metric AE - "$tmp/shows-expected.png" null: 2>&1)
  [ "$differ" -lt "$shows_limit" ] 2>/dev/null
}

# `window_step WHAT SCREEN X Y W H`: waits until the window shows the
# rectangle (X, Y, W x H) of the screen as the headless screenshot SCREEN
# has it, or fails and ends the test, naming WHAT. A press that comes
# before the engine took the one before counts with it as one; a test
# waits so for what each shows, in a rectangle clear of the pointer, which
# the headless screens lack.
window_step() {
  window_shows "$2" 40 "$3" "$4" "$5" "$6" || { fail "the window did not show $1: $differ pixels differ"; exit 1; }
}

# `escape_ends PROGRAM LOG`: Escape typed into the window ends the program
# under test ($run) with status 0; otherwise the test fails, naming PROGRAM
# and showing what it wrote to LOG, and a program still running after a
# minute is stopped.
escape_ends() {
  xdotool key Escape
  if ! await 60 program_ended; then
    fail "Escape did not end $1"
    kill $run
  else
    wait $run
    status=$?
    [ $status = 0 ] || fail "$1 ended with status $status after Escape: $(cat "$2")"
  fi
}
program_ended() { ! kill -0 $run 2>/dev/null; }
