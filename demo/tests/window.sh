#!/bin/sh
# demodvx in a real window under Xvfb: a key past the banner, Escape past
# the showcase, and after the comb wipe a line of the invoice priced with
# the mouse (a press on its description, a second that opens the product
# list, a press on "1000   Brisk Runtime" and Enter), then Tab and 2 typed
# into its quantity. The window then shows what a headless run of the same
# input shows, F5 prints it to INVOICE-0001.pdf, and Escape ends the
# program. Skipped only where no X server can be started.
demodvx="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"

. "$DVX_SOURCE_DIR/tests/support/xvfb.sh"
open_test_display xdotool import convert compare identify

# The same input headless, for what the window shows after each step; the
# waits there show the cursor, which blinks, in the field a press entered.
cat > "$tmp/line.txt" <<'SCRIPT'
shot banner.png
key Enter
shot showcase.png
key Escape
shot invoice.png
click 100 105
wait 5
shot description.png
click 100 105
wait 1
shot products.png
click 380 119
wait 1
shot chosen.png
key Enter
shot closed.png
key Tab
shot priced.png
click 350 105
wait 5
shot quantity.png
type "2"
key Tab
shot expected.png
SCRIPT
(cd "$tmp" && "$demodvx" --headless --script line.txt --today 12-24-2026) || fail "the headless run failed"

cd "$tmp" || exit 1
"$demodvx" --today 12-24-2026 --json > run.out 2> run.err &
run=$!
find_window run.err
# Each key and press once the window shows what the one before did (the
# comb wipe takes about a second, and a click before the invoice has
# started is not the invoice's); the rectangles keep clear of the pointer.
window_step "the banner" banner.png 0 0 640 100
xdotool key Return
window_step "the showcase" showcase.png 0 0 640 170
xdotool key Escape
window_step "the invoice" invoice.png 0 0 640 170
click_at 100 105
window_step "the cursor in the description" description.png 40 108 8 5
click_at 100 105
window_step "the product list" products.png 256 100 180 150
click_at 380 119
window_step "the product chosen" chosen.png 258 100 118 30
xdotool key Return
window_step "the list closed" closed.png 256 100 120 100
xdotool key Tab
window_step "the line priced" priced.png 540 100 100 12
click_at 350 105
window_step "the cursor in the quantity" quantity.png 328 108 8 5
xdotool type --delay 30 "2"
xdotool key Tab
# The pointer away from the fields, in the plain corner of the picture.
# What may differ: the blinking cursor and the pointer in its corner.
# shellcheck disable=SC2046
xdotool mousemove --window "$window" $(at 630 345)
window_shows expected.png 400 || {
  cp window.png "$DVX_SOURCE_DIR/build/demo-window-failed.png" 2>/dev/null
  fail "$differ of the window's pixels differ from the headless screen"
}

# F5 prints the invoice on the screen; the file appears, with its line.
xdotool key F5
# The file, or the program gone without it.
printed() { [ -s INVOICE-0001.pdf ] || ! kill -0 $run 2>/dev/null; }
await 60 printed
[ -s INVOICE-0001.pdf ] || fail "F5 in the window printed no INVOICE-0001.pdf"
pdftotext INVOICE-0001.pdf - | grep -qF '$258.00' || fail "INVOICE-0001.pdf does not hold the priced line"

escape_ends demodvx run.err
grep -qF '"form":"DINVOICE"' run.out || fail "the invoice was not printed as it ended: $(cut -c1-200 run.out)"
grep -qF '"name":"AMOUNT1","number":8,"text":"          $258.00","value":258.0' run.out ||
  fail "line 1 was not priced: $(grep -o '"name":"AMOUNT1"[^}]*' run.out)"
exit $failed
