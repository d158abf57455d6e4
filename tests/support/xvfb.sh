# Sourced with $tmp set: `start_xvfb WIDTHxHEIGHT` starts an X server of our
# own (Xvfb picks a free display number and writes it to fd 3), sets $xvfb
# to its process and exports DISPLAY. It returns 1, with what Xvfb said in
# $tmp/xvfb.log, when no server could be started.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
  xvfb=$!
  for i in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  [ -s "$tmp/display" ] || return 1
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

# `escape_ends PROGRAM LOG`: Escape typed into the window ends the program
# under test ($run) within five seconds with status 0; otherwise the test
# fails, naming PROGRAM and showing what it wrote to LOG, and a program
# still running is stopped.
escape_ends() {
  xdotool key Escape
  for i in $(seq 50); do kill -0 $run 2>/dev/null || break; sleep 0.1; done
  if kill -0 $run 2>/dev/null; then
    fail "Escape did not end $1"
    kill $run
  else
    wait $run
    status=$?
    [ $status = 0 ] || fail "$1 ended with status $status after Escape: $(cat "$2")"
  fi
}
