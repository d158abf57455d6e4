#!/bin/sh
# dvk render and dvk print, checked as a user checks a document: a render
# of the order form with values or a record is the screen dvk run shows
# for them; the PDF's page, turned into pixels by pdftoppm, is that screen;
# pdftotext finds every value typed; pdfinfo gives the pages, the paper
# and the form and record in the title and subject.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
lib="$(dirname "$dvk")/../examples/EXAMPLES.DVK"
cd "$tmp" || exit 1
# The paper comes from the locale; the C locale's is A4.
export LC_ALL=C

cat > values.json <<'JSON'
{"CUSTOMER": "Acme Widgets", "ORDERNO": 12345, "ORDERED": "03-15-2026", "PAID": "Y", "ITEM1": "Bolts",
 "QTY1": 300, "PRICE1": 1.5, "ITEM2": "Nuts", "QTY2": 2, "PRICE2": 99.25, "SHIPVIA": "Air", "GIFT": true,
 "PRIORITY": 8}
JSON
typed="Acme Widgets|12,345|03-15-2026|Bolts|300|\$1.50|\$450.00|Nuts|\$99.25|\$198.50|Air|\$648.50|\$32.43|\$616.08"

# shot NAME [OPTIONS...]: dvk run's screen before the text cursor first
# blinks (a tick after the start), and once it blinks (4 ticks on).
shot() {
  name="$1"
  shift
  printf 'wait 1\nshot %s.png\nwait 3\nshot %s-cursor.png\n' "$name" "$name" > "$name.txt"
  "$dvk" run "$lib" ORDER --headless --script "$name.txt" "$@" > /dev/null 2> "$name.err" ||
    fail "$name: dvk run: $(cat "$name.err")"
}
# The cells of CUSTOMER, the field with the focus, painted over.
unfocused() {
  convert "$1" -fill black -draw "rectangle 104,42,351,55" "$2"
}

# The render is the run's screen, every pixel of it, and with the cursor
# showing they differ only in the field that has the focus.
"$dvk" render "$lib" ORDER --values values.json -o render.png || fail "render with values"
shot run --values values.json
cmp -s render.png run.png || fail "the render with values is not the screen dvk run shows for them"
cmp -s render.png run-cursor.png && fail "the run's cursor never showed, so the check above proves little"
unfocused render.png render.ppm
unfocused run-cursor.png run-cursor.ppm
cmp -s render.ppm run-cursor.ppm || fail "the render and the run differ outside the focus"

# A blank form renders as dvk run starts it.
"$dvk" render "$lib" ORDER -o blank.png || fail "render blank"
shot blank-run
cmp -s blank.png blank-run.png || fail "the blank render is not the screen dvk run starts with"

# page PDF PAGE OUT.png LEFT TOP WIDTH HEIGHT: the PDF's page through
# pdftoppm at 200 dpi, the screen's place on it cut out and sampled at the
# middle of each screen pixel (each is about 3 of the page's, so rounding
# the place to whole pixels never reaches a neighbour) back to 640 x 350.
page() {
  pdftoppm -r 200 -f "$2" -l "$2" -png "$1" sheet || fail "pdftoppm $1"
  convert sheet-*"$2".png -crop "$5x$6+$3+$4" +repage -filter point -resize '640x350!' "$7"
  rm -f sheet-*.png
}
# differ A B: the number of pixels that differ.
differ() {
  compare -metric AE "$1" "$2" null: 2>&1
}
# info PDF FIELD: pdfinfo's line for FIELD.
info() {
  pdfinfo "$1" | sed -n "s/^$2: *//p"
}
# has_text PDF TEXTS: each of the |-separated texts is on a line of pdftotext's.
has_text() {
  pdftotext -layout "$1" text.txt || fail "pdftotext $1"
  echo "$2" | tr '|' '\n' | while read -r t; do
    grep -qF -- "$t" text.txt || echo "FAIL: $1: pdftotext does not find '$t'"
  done | grep FAIL && failed=1
}

# Landscape A4 (842 x 595 points): the 4:3 screen inside half-inch margins
# is 697.7 x 523.3 points from (72.1, 36), at 200 dpi 1938 x 1453 pixels
# from (200, 100).
"$dvk" print "$lib" ORDER --values values.json -o order.pdf || fail "print with values"
[ "$(info order.pdf Pages)" = 1 ] || fail "order.pdf: $(info order.pdf Pages) pages"
[ "$(info order.pdf 'Page size')" = "841.89 x 595.276 pts (A4)" ] || fail "order.pdf: $(info order.pdf 'Page size')"
[ "$(info order.pdf Title)" = ORDER ] || fail "order.pdf: title $(info order.pdf Title)"
[ "$(info order.pdf Subject)" = "Form ORDER" ] || fail "order.pdf: subject $(info order.pdf Subject)"
page order.pdf 1 200 100 1938 1453 order-page.png
[ "$(differ order-page.png render.png)" = 0 ] || fail "order.pdf's page is not the screen: $(differ order-page.png render.png) pixels differ"
has_text order.pdf "$typed"

# Letter (792 x 612): 720 x 540 points from (36, 36).
"$dvk" print "$lib" ORDER --values values.json --paper letter -o letter.pdf || fail "print on letter"
[ "$(info letter.pdf 'Page size')" = "792 x 612 pts (letter)" ] || fail "letter.pdf: $(info letter.pdf 'Page size')"
page letter.pdf 1 100 100 2000 1500 letter-page.png
[ "$(differ letter-page.png render.png)" = 0 ] || fail "letter.pdf's page is not the screen"

# The locale's paper: Letter where LC_PAPER says 279 mm high, as en_US
# does (a locale made for the test, where the locale sources are
# installed); --paper outranks it.
mkdir locales
if localedef -i en_US -f UTF-8 locales/en_US.UTF-8 2>/dev/null; then
  LOCPATH="$tmp/locales" env -u LC_ALL LC_PAPER=en_US.UTF-8 "$dvk" print "$lib" ORDER -o us.pdf || fail "print in en_US"
  [ "$(info us.pdf 'Page size')" = "792 x 612 pts (letter)" ] || fail "en_US's paper: $(info us.pdf 'Page size')"
  LOCPATH="$tmp/locales" env -u LC_ALL LC_PAPER=en_US.UTF-8 "$dvk" print "$lib" ORDER --paper a4 -o a4.pdf ||
    fail "print --paper a4 in en_US"
  [ "$(info a4.pdf 'Page size')" = "841.89 x 595.276 pts (A4)" ] || fail "--paper a4 in en_US: $(info a4.pdf 'Page size')"
else
  echo "the en_US locale could not be made: its paper is not checked"
fi

# Records: three orders kept by dvk run, printed one by one, all in one
# PDF, those --where selects, and a file each.
for who in "Alpha Ltd:5" "Beta Inc:300" "Gamma Co:300"; do
  printf 'type "%s"\nkey Tab\nkey Tab\nkey Tab\nkey Tab\ntype "Pins"\nkey Tab\ntype "%s"\nkey Tab\ntype "2"\nkey Tab\n' \
    "${who%%:*}" "${who##*:}" > keep.txt
  "$dvk" run "$lib" ORDER --db orders.db --headless --script keep.txt > keep.out 2>&1 || fail "keeping ${who%%:*}: $(cat keep.out)"
done
"$dvk" render "$lib" ORDER --db orders.db --record 2 -o record2.png || fail "render record 2"
shot record2-run --db orders.db --record 2
cmp -s record2.png record2-run.png || fail "the render of record 2 is not the screen dvk run opens it on"
"$dvk" print "$lib" ORDER --db orders.db --record 2 -o record2.pdf || fail "print record 2"
[ "$(info record2.pdf Title)" = "ORDER record 2" ] || fail "record2.pdf: title $(info record2.pdf Title)"
[ "$(info record2.pdf Subject)" = "Form ORDER record 2" ] || fail "record2.pdf: subject $(info record2.pdf Subject)"
page record2.pdf 1 200 100 1938 1453 record2-page.png
[ "$(differ record2-page.png record2.png)" = 0 ] || fail "record2.pdf's page is not the screen of record 2"
has_text record2.pdf "Beta Inc|Pins|300|\$2.00|\$600.00"

"$dvk" print "$lib" ORDER --db orders.db --all -o all.pdf || fail "print --all"
[ "$(info all.pdf Pages)" = 3 ] || fail "all.pdf: $(info all.pdf Pages) pages"
[ "$(info all.pdf Title)" = "ORDER records 3, 2, 1" ] || fail "all.pdf: title $(info all.pdf Title)"
has_text all.pdf "Alpha Ltd|Beta Inc|Gamma Co"
# Newest first: Gamma's page comes first, Alpha's last.
pdftotext -f 1 -l 1 all.pdf first.txt && grep -q Gamma first.txt || fail "all.pdf: page 1 is not record 3"
pdftotext -f 3 -l 3 all.pdf last.txt && grep -q Alpha last.txt || fail "all.pdf: page 3 is not record 1"

# --where compares values: 300 is the number 300.0 of QTY1, a text as typed.
"$dvk" print "$lib" ORDER --db orders.db --all --where QTY1=300.0 -o many.pdf || fail "print --where QTY1"
[ "$(info many.pdf Pages)" = 2 ] || fail "--where QTY1=300.0: $(info many.pdf Pages) pages"
has_text many.pdf "Beta Inc|Gamma Co"
grep -q Alpha text.txt && fail "--where QTY1=300.0 printed Alpha"
"$dvk" print "$lib" ORDER --db orders.db --all --where "customer=Beta Inc" -o beta.pdf || fail "print --where CUSTOMER"
[ "$(info beta.pdf Pages)" = 1 ] || fail "--where customer=Beta Inc: $(info beta.pdf Pages) pages"
refused "no record of ORDER to print" print "$lib" ORDER --db orders.db --all --where QTY1=7 -o none.pdf
[ -e none.pdf ] && fail "a print of no record wrote none.pdf"

"$dvk" print "$lib" ORDER --db orders.db --all -o each/ || fail "print --all -o each/"
for id in 1 2 3; do
  [ "$(info each/ORDER-$id.pdf Title)" = "ORDER record $id" ] || fail "each/ORDER-$id.pdf: title $(info each/ORDER-$id.pdf Title)"
  [ "$(info each/ORDER-$id.pdf Pages)" = 1 ] || fail "each/ORDER-$id.pdf: not one page"
done

# Two forms as two pages: a sheet each, the second with its own fields.
printf '{"FIRST": "Bea", "CUSTOMER": "Back"}' > pages.json
"$dvk" print "$lib" ORDER CONTACT --values pages.json -o pages.pdf || fail "print two pages"
[ "$(info pages.pdf Pages)" = 2 ] || fail "pages.pdf: $(info pages.pdf Pages) pages"
pdftotext -f 2 -l 2 pages.pdf second.txt && grep -q Bea second.txt || fail "pages.pdf: Bea is not on page 2"
"$dvk" render "$lib" ORDER CONTACT --values pages.json -o pages.png || fail "render two pages"
[ -s pages-2.png ] || fail "render of two pages wrote no pages-2.png"

# Mistakes are refused before anything is written.
refused "--db needs --record ID or --all" print "$lib" ORDER --db orders.db -o x.pdf
refused "--db needs --record ID" render "$lib" ORDER --db orders.db -o x.png
refused "--where QTY1: not NAME=VALUE" print "$lib" ORDER --db orders.db --all --where QTY1 -o x.pdf
refused "--where: no field NOPE with a value" print "$lib" ORDER --db orders.db --all --where NOPE=1 -o x.pdf
printf '{"NOPE": 1}' > bad.json
refused "--values: no field NOPE" print "$lib" ORDER --values bad.json -o x.pdf
[ -e x.pdf ] && fail "a refused print wrote x.pdf"
exit $failed
