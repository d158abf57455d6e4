#!/bin/sh
# dvk run --headless: the example forms filled in from scripts, checked by
# the texts and values the run prints, its beeps and focus, and screenshots.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
lib="$(dirname "$dvk")/../examples/EXAMPLES.DVK"
golden="$DVX_SOURCE_DIR/tools/dvk/tests/golden"
cd "$tmp" || exit 1

# run NAME FORM SCRIPT [OPTIONS...]: runs FORM headless with the script
# text, the plain result in NAME.out and the JSON one in NAME.json.
run() {
  name="$1" form="$2"
  printf '%s\n' "$3" > "$name.txt"
  shift 3
  "$dvk" run "$lib" $form --headless --script "$name.txt" "$@" > "$name.out" 2> "$name.err" ||
    fail "$name: exit $?: $(cat "$name.err")"
  "$dvk" run "$lib" $form --headless --script "$name.txt" --json "$@" > "$name.json" 2>/dev/null
}
# has NAME LINE...: each line is in NAME.out.
has() {
  name="$1"
  shift
  for line in "$@"; do
    grep -qxF -- "$line" "$name.out" || fail "$name: no line '$line' in: $(cat "$name.out")"
  done
}
# json NAME 'TEXT'...: each text is in the JSON result.
json() {
  name="$1"
  shift
  for text in "$@"; do
    grep -qF -- "$text" "$name.json" || fail "$name: no '$text' in the JSON result"
  done
}

# The order: a text, a long with its thousands, a date, the paid flag, two
# lines whose amounts, subtotal, discount over 500 and total are computed.
run order ORDER 'type "Acme Widgets"
key Tab
type "12345"
key Tab
type "0315"
key Left
key Left
type "2026"
type "y"
type "Bolts"
key Tab
type "300"
key Tab
type "1.5"
key Tab
type "Nuts"
key Tab
type "2"
key Tab
type "99.25"
key Tab
shot order.png'
has order "CUSTOMER: Acme Widgets" "ORDERNO: 12,345" "ORDERED: 03-15-2026" "PAID: Y" \
  "ITEM1: Bolts" "QTY1: 300" "PRICE1: \$1.50" "AMOUNT1: \$450.00" \
  "ITEM2: Nuts" "QTY2: 2" "PRICE2: \$99.25" "AMOUNT2: \$198.50" \
  "SUBTOTAL: \$648.50" "DISCOUNT: \$32.43" "TOTAL: \$616.08"
json order '"beeps": 0' '"formChanged": -1' '"curField": 13' '"value": 616.075' '"value": "03-15-2026"'
cmp -s order.png "$golden/run_order.png" || fail "order.png is not the screen of tests/golden/run_order.png"

# Refusals: a letter into a number is dropped without a beep; a quantity
# over 9999, left as its fifth digit fills the field, beeps, keeps the
# focus and gives back the text from entry.
run refused ORDER 'key Tab
key Tab
key Tab
key Tab
key Tab
type "12x"
key Tab
key Tab
type "Pins"
key Tab
type "10000"
shot refused.png'
has refused "QTY1: 12" "AMOUNT1: \$0.00" "ITEM2: Pins" "QTY2: "
json refused '"beeps": 1' '"curField": 10'
cmp -s refused.png "$golden/run_refused.png" || fail "refused.png is not tests/golden/run_refused.png"

# The contact card: capitals by word and all through, the masks, a date,
# Up and Down, End and Home, and the mouse.
run contact CONTACT 'type "ann van der berg"
key Tab
type "o'"'"'neil"
key Down
type "ab12"
key Shift+Tab
type "acme"
key Tab
key Tab
type "5551234567"
type "123456789"
type "0704"
key Left
key Left
type "1976"
key Up
key Up
key End
type " ltd"
click 156 101
key End
type " Ltd"
key Tab
key F1
shot help.png'
has contact "FIRST: Ann Van Der Berg" "LAST: O'neil" "COMPANY: acme Ltd" "CODE: AB12 LTD" \
  "PHONE: (555) 123-4567" "ZIP: 12345-6789" "BORN: 07-04-1976"
json contact '"curField": 4' '"value": "5551234567"' '"value": "123456789"'
cmp -s help.png "$golden/run_help.png" || fail "help.png is not tests/golden/run_help.png"

# Two forms as two pages: PgDn goes to the second, PgUp back to the
# first page's last field, a scroll bar that Shift+Tab leaves.
run pages "ORDER CONTACT" 'key PgDn
type "Bea"
key PgUp
key Shift+Tab
key Ctrl+Home
type "Back"
key Tab'
has pages "FIRST: Bea" "CUSTOMER: Back"

# Preset values and choices; the run ends on Escape without storing more.
cat > values.json <<'JSON'
{"customer": "Zoë Ltd", "2": 77, "ORDERED": "12-31-1999", "PAID": "N", "QTY1": 4, "PRICE1": 2.5,
 "ITEM2": null}
JSON
run preset ORDER 'key Escape
type "never"' --values values.json --today 01-02-2003
has preset "CUSTOMER: Zoë Ltd" "ORDERNO: 77" "ORDERED: 12-31-1999" "PAID: N" "AMOUNT1: \$10.00" "TOTAL: \$10.00"
json preset '"formChanged": 0' '"curField": 1' '"value": 77'
# A choice field that no column names passes the focus on.
printf '[["3, 99", "Friends", "Work"]]' > lists.json
run choices CONTACT 'key Tab
key Tab
key Tab
key Tab
key Tab
key Tab
key Tab
key Enter' --choices lists.json
json choices '"curField": 9'


# Mistakes end the run before it starts, with nothing on standard output.
printf 'key Escape\n' > esc.txt
printf '{"NOSUCH": 1}' > unknown.json
refused "--values: no field NOSUCH" run "$lib" ORDER --headless --script esc.txt --values unknown.json
printf '{"QTY1": 123456}' > big.json
refused "--values: QTY1: 123456: longer than its 5 characters" run "$lib" ORDER --headless --script esc.txt --values big.json
# A value inside the range that the field keeps for a blank, and a date that is none.
"$dvk" build "$DVX_SOURCE_DIR/tests/support/tiny.form.toml" -o TINY.DVK || fail "building TINY"
printf '{"QTY": -32767}' > sentinel.json
refused "--values: QTY: -32767 is reserved for a blank field" run TINY.DVK TINY --headless --script esc.txt --values sentinel.json
printf '{"WHEN": "02-30-1990"}' > nodate.json
refused "--values: WHEN: 02-30-1990 is no date" run TINY.DVK TINY --headless --script esc.txt --values nodate.json
printf '[1, 2]' > bad.json
refused "--choices: not a JSON array of columns, each an array of texts" run "$lib" ORDER --headless --script esc.txt --choices bad.json
refused "--today: not a date in MM-DD-YYYY: 02-30-2020" run "$lib" ORDER --headless --script esc.txt --today 02-30-2020
refused "no form NOPE in $lib" run "$lib" NOPE --headless --script esc.txt
refused "the ega adapter cannot show CONTACT" run "$lib" CONTACT --adapter ega --headless --script esc.txt
refused "no form NOPE in $lib" run "$lib" ORDER NOPE --headless --script esc.txt
out=$("$dvk" run "$lib" ORDER --headless --script esc.txt --values unknown.json 2>/dev/null)
[ -z "$out" ] || fail "a failed run printed '$out'"

# The field with the focus when the run ends is stored too, so what was
# typed into it reaches the record and the saved values; a refused value
# is named on standard error and the earlier one kept.
run ending ORDER 'type "Acme"
key Tab
type "12"'
json ending '"formChanged": -1' '"value": 12' '"value": "Acme"'
printf 'key Tab\nkey Tab\ntype "13452020"\n' > bad-date.txt
"$dvk" run "$lib" ORDER --headless --script bad-date.txt > /dev/null 2> bad-date.err
grep -qF "dvk: warning: the value typed into ORDERED was refused; it keeps its earlier value" bad-date.err ||
  fail "no warning of the refused date: $(cat bad-date.err)"

exit $failed
