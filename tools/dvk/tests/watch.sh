#!/bin/sh
# dvk run SOURCE --watch, headless: the script types, the test saves the
# source between two script lines (the script's wait-reload rests until the
# run has reloaded), and the form comes back with what was typed and the
# focus where it was; a source with a mistake leaves the form as it was and
# says FILE:LINE: reason on the form and on standard error; the next good
# save reloads. Nothing here waits for a time: each save follows a
# screenshot the run has written.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
cd "$tmp" || exit 1
cp "$DVX_SOURCE_DIR/examples/order.form.toml" order.form.toml

# until_shot FILE: waits for the run to write FILE; false if it ended
# first, or never wrote it.
shot_or_ended() { [ -e "$1" ] || ! kill -0 "$pid" 2>/dev/null; }
until_shot() { await 120 shot_or_ended "$1" && [ -e "$1" ]; }

cat > watch.txt <<'SCRIPT'
type "Acme"
key Tab
type "77"
shot typed.png
wait-reload
shot relabelled.png
type "8"
wait-reload
shot broken.png
key Shift+Tab
key End
type " Ltd"
wait-reload
shot mended.png
SCRIPT
"$dvk" run order.form.toml --watch --headless --script watch.txt --json > watch.json 2> watch.err &
pid=$!
until_shot typed.png || fail "the run ended before its first screenshot: $(cat watch.err)"
sed -i 's/text = "Customer"/text = "Client"/' order.form.toml
until_shot relabelled.png || fail "the run ended before reloading: $(cat watch.err)"
# A misspelt key; the line it is on is the message's.
line=$(grep -n '^name = "ORDERNO"' order.form.toml | cut -d: -f1)
sed -i 's/^name = "ORDERNO"/nmae = "ORDERNO"/' order.form.toml
until_shot broken.png || fail "the run ended on the broken source: $(cat watch.err)"
sed -i 's/^nmae = "ORDERNO"/name = "ORDERNO"/' order.form.toml
wait "$pid" || fail "the run failed: $(cat watch.err)"

# The relabelled form as rendered from its source, with the typed values:
# the reloaded screen, its focus still on ORDERNO.
printf '{"CUSTOMER": "Acme", "ORDERNO": 77}' > typed.json
"$dvk" build order.form.toml -o NEW.DVK || fail "building the saved source"
"$dvk" render NEW.DVK ORDER --values typed.json -o want.png || fail "rendering the saved source"
cmp -s relabelled.png want.png || fail "the reloaded screen is not the saved source's form with the typed values"
cmp -s typed.png want.png && fail "the label never changed, so the check above proves little"

# The mistake: on standard error, and in a window over the form, which
# stayed as it was.
grep -qxF "order.form.toml:$line: unknown key 'nmae' in a long field" watch.err ||
  fail "no FILE:LINE: reason on standard error: $(cat watch.err)"
cmp -s broken.png relabelled.png && fail "the broken source showed no message"
convert broken.png -crop 640x40+0+0 +repage broken-top.ppm
convert relabelled.png -crop 640x40+0+0 +repage relabelled-top.ppm
cmp -s broken-top.ppm relabelled-top.ppm || fail "the form changed on a broken source"

# The focus stayed on ORDERNO through the first reload ("8" replaced 77
# there), and the mended source reloaded the form with every value typed
# before and after the broken one, the focus on CUSTOMER, where it was.
[ -e mended.png ] || fail "no screen after the mended source"
for text in '"text": "Acme Ltd' '"text": "       8"' '"curField": 1' '"beeps": 0'; do
  grep -qF -- "$text" watch.json || fail "after the reloads no '$text' in: $(tr -d '\n' < watch.json)"
done

# What was typed before a reload is saved with --db, though the form was
# started anew and nothing was typed after it.
printf 'type "Acme"\nshot kept.png\nwait-reload\n' > keep.txt
cp "$DVX_SOURCE_DIR/examples/order.form.toml" order.form.toml
"$dvk" run order.form.toml --watch --db orders.db --headless --script keep.txt > keep.out 2> keep.err &
pid=$!
until_shot kept.png || fail "the --db run ended before its screenshot: $(cat keep.err)"
sed -i 's/text = "Customer"/text = "Client"/' order.form.toml
wait "$pid" || fail "the --db run failed: $(cat keep.err)"
grep -qxF "record: 1" keep.out || fail "the record typed before the reload was not saved: $(cat keep.out)"
"$dvk" build order.form.toml -o KEPT.DVK && "$dvk" records KEPT.DVK ORDER --db orders.db --csv > kept.csv
grep -q '^1,.*,Acme,' kept.csv || fail "record 1 does not hold Acme: $(cat kept.csv)"

# wait-reload belongs to --watch; --watch to sources.
printf 'wait-reload\n' > reload.txt
"$dvk" build order.form.toml -o ORDERS.DVK || fail "building ORDERS.DVK"
out=$("$dvk" run ORDERS.DVK ORDER --headless --script reload.txt 2>&1 >/dev/null)
[ "$out" = "dvk: reload.txt: line 1: wait-reload: this run reloads nothing" ] || fail "wait-reload without --watch: $out"
refused "--watch needs form sources (NAME.form.toml) in place of LIB FORM" run ORDERS.DVK ORDER --watch
exit $failed
