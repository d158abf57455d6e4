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
