#!/bin/sh
# dvk run SOURCE --watch in a real window under Xvfb: what is typed stays
# when the source is saved and the window shows the saved form; F5 prints
# the screen's record to INVOICE-0001.pdf. Each step waits for what it
# looks for (a screen, a file), never for a time. Skipped only where no X
# server can be started.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
. "$DVX_SOURCE_DIR/tests/support/xvfb.sh"
open_test_display xdotool import convert compare
cd "$tmp" || exit 1
cp "$DVX_SOURCE_DIR/examples/order.form.toml" order.form.toml

# The saved source's form with what will be typed, as dvk render draws it:
# its title band red, so thousands of pixels tell it from the first.
sed '0,/colour = "blue"/s//colour = "red"/' order.form.toml > saved.form.toml
"$dvk" build saved.form.toml -o SAVED.DVK || fail "building the saved source"
printf '{"CUSTOMER": "Acme"}' > typed.json
"$dvk" render SAVED.DVK ORDER --values typed.json -o saved.png || fail "rendering the saved source"

# shows EXPECTED: true once the window's picture, sampled back to the
# screen's 640 x 350, is EXPECTED but for the cursor (8 x 14) and the
# pointer; false if the run ends first, or after a minute of looking.
shows_now() {
  kill -0 $run 2>/dev/null || return 0
  import -window root root.png
  convert root.png -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -filter point -resize 640x350! window.png
  differ=$(compare -metric AE window.png "$1" null: 2>&1)
  [ "$differ" -lt 300 ] 2>/dev/null
}
shows() { await 60 shows_now "$1" && kill -0 $run 2>/dev/null; }

"$dvk" run order.form.toml --watch > run.out 2> run.err &
run=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Darvex$' | head -1)
[ -n "$window" ] || { fail "no window titled Darvex: $(cat run.err)"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" "$((WIDTH - 10))" "$((HEIGHT - 10))"
xdotool type --delay 30 "Acme"
cp saved.form.toml order.form.toml
shows saved.png || fail "the window never showed the saved form with Acme kept: $differ pixels differ"

xdotool key F5
# The file, or the program gone without it.
printed() { [ -s INVOICE-0001.pdf ] || ! kill -0 $run 2>/dev/null; }
await 60 printed
[ -s INVOICE-0001.pdf ] || fail "F5 printed no INVOICE-0001.pdf"
pdftotext INVOICE-0001.pdf - | grep -q Acme || fail "INVOICE-0001.pdf does not hold Acme"

escape_ends "dvk run --watch" run.err
grep -qxF "CUSTOMER: Acme" run.out || fail "no 'CUSTOMER: Acme' in: $(cat run.out)"
exit $failed
