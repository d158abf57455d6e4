#!/bin/sh
# demodvx in a real window under Xvfb: a key past the banner, Escape past
# the showcase, and after the comb wipe a line of the invoice priced with
# the mouse (a press on its description, a second that opens the product
# list, a press on "1000   Brisk Runtime" and Enter), then Tab and 2 typed
# into its quantity. The window then shows what a headless run of the same
# input shows, F5 prints it to INVOICE-0001.pdf, and Escape ends the
# program. Skipped only where no X server can be started.
demodvx="$1"
. "$DVX_SOURCE_DIR/tools/dvk/tests/support/checks.sh"

. "$DVX_SOURCE_DIR/tools/dvk/tests/support/xvfb.sh"
open_test_display xdotool import convert compare

# The same input headless, for the screen it gives.
cat > "$tmp/line.txt" <<'SCRIPT'
key Enter
key Escape
shot start-small.png
click 100 105
wait 1
click 100 105
wait 1
click 380 119
wait 1
key Enter
key Tab
click 350 105
type "2"
key Tab
shot expected-small.png
SCRIPT
(cd "$tmp" && "$demodvx" --headless --script line.txt --today 12-24-2026) || fail "the headless run failed"

cd "$tmp" || exit 1
"$demodvx" --today 12-24-2026 --json > run.out 2> run.err &
run=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Darvex$' | head -1)
[ -n "$window" ] || { fail "no window titled Darvex: $(cat run.err)"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The 640 x 350 screen fills the window: screen pixel (x, y) is at window
# pixel (x * W / 640, y * H / 350), aimed at the middle of the pixel.
at() { echo $(( ($1 * WIDTH + WIDTH / 2) / 640 )) $(( ($2 * HEIGHT + HEIGHT / 2) / 350 )); }
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key Escape
# The comb wipe takes about a second; a click before the invoice has
# started is not the invoice's. Wait until the window shows it.
shown() {
  import -window root root.png
  convert root.png -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage window.png
  differ=$(compare -metric AE window.png "$1" null: 2>&1)
  [ "$differ" -lt 2000 ] 2>/dev/null
}
convert start-small.png -filter point -resize "${WIDTH}x$HEIGHT!" start.png
for i in $(seq 40); do shown start.png && break; sleep 0.25; done
shown start.png || fail "the invoice did not show after the banner and the showcase"
# A second press before the engine took the first would count as one.
xdotool mousemove --window "$window" $(at 100 105) click 1
sleep 0.8
xdotool mousemove --window "$window" $(at 100 105) click 1
sleep 0.8
xdotool mousemove --window "$window" $(at 380 119) click 1
sleep 0.8
xdotool key Return
sleep 0.3
xdotool key Tab
sleep 0.3
xdotool mousemove --window "$window" $(at 350 105) click 1
sleep 0.3
xdotool type --delay 30 "2"
xdotool key Tab
# The pointer away from the fields, in the plain corner of the picture.
xdotool mousemove --window "$window" $(at 630 345)
sleep 1

convert expected-small.png -filter point -resize "${WIDTH}x$HEIGHT!" expected.png
# What may differ: the blinking cursor and the pointer in its corner.
shown expected.png || {
  cp window.png "$DVX_SOURCE_DIR/build/demo-window-failed.png" 2>/dev/null
  fail "$differ of the window's pixels differ from the headless screen"
}

# F5 prints the invoice on the screen; the file appears, with its line.
xdotool key F5
for i in $(seq 100); do [ -s INVOICE-0001.pdf ] && break; kill -0 $run 2>/dev/null || break; sleep 0.1; done
[ -s INVOICE-0001.pdf ] || fail "F5 in the window printed no INVOICE-0001.pdf"
pdftotext INVOICE-0001.pdf - | grep -qF '$258.00' || fail "INVOICE-0001.pdf does not hold the priced line"

escape_ends demodvx run.err
grep -qF '"form":"DINVOICE"' run.out || fail "the invoice was not printed as it ended: $(cut -c1-200 run.out)"
grep -qF '"name":"AMOUNT1","number":8,"text":"          $258.00","value":258.0' run.out ||
  fail "line 1 was not priced: $(grep -o '"name":"AMOUNT1"[^}]*' run.out)"
exit $failed
