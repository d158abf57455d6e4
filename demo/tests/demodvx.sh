#!/bin/sh
# demodvx --headless: the banner, the showcase and the invoice driven by
# scripts, checked by the one line of JSON each form prints as it ends, the
# exit status and the messages of every failure, and the screens.
demodvx="$1"
dvk="$(dirname "$demodvx")/dvk"
lib="$(dirname "$demodvx")/DemoDVX.DVK"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
cd "$tmp" || exit 1
export LC_ALL=C  # the paper of a print: A4

# demo NAME SCRIPT [OPTIONS...]: runs the demonstration headless with the
# script text; the JSON lines in NAME.json, standard error in NAME.err.
demo() {
  name="$1"
  printf '%s\n' "$2" > "$name.txt"
  shift 2
  "$demodvx" --headless --script "$name.txt" --json --today 12-24-2026 "$@" > "$name.json" 2> "$name.err"
  echo $? > "$name.status"
}
ok() {
  [ "$(cat "$1.status")" = 0 ] || fail "$1: exit $(cat "$1.status"): $(cat "$1.err")"
  [ ! -s "$1.err" ] || fail "$1: printed on standard error: $(cat "$1.err")"
}
# refused NAME MESSAGE: the run ended with status 1, MESSAGE on standard
# error and no form printed.
refused() {
  [ "$(cat "$1.status")" = 1 ] || fail "$1: exit $(cat "$1.status"), expected 1"
  [ "$(cat "$1.err")" = "demodvx: $2" ] || fail "$1: said '$(cat "$1.err")', expected 'demodvx: $2'"
  [ ! -s "$1.json" ] || fail "$1: printed a form: $(cut -c1-80 "$1.json")"
}
# forms NAME FORM...: the forms printed, in order.
forms() {
  name="$1"
  shift
  got=$(grep -o '"form":"[A-Z]*"' "$name.json" | cut -d'"' -f4 | tr '\n' ' ')
  [ "$got" = "$* " ] || fail "$name: the forms printed were '$got', expected '$* '"
}
# field NAME LINE FIELD 'TEXT' VALUE: the field (by name) of the LINEth
# form printed shows TEXT and holds VALUE (as JSON writes it).
field() {
  got=$(sed -n "$2p" "$1.json" | grep -o "\"name\":\"$3\",\"number\":[0-9]*,\"text\":\"[^\"]*\",\"value\":[^}]*" |
        sed 's/.*"text":/"text":/')
  [ "$got" = "\"text\":\"$4\",\"value\":$5" ] ||
    fail "$1: $3 is '$got', expected '\"text\":\"$4\",\"value\":$5'"
}
# same SHOT GOLDEN: the screenshot is demo/testdata/GOLDEN, pixel for pixel
# (with DVX_UPDATE_SCREENSHOTS=1 it becomes it, to be looked at).
same() {
  golden="$DVX_SOURCE_DIR/demo/testdata/$2"
  if [ "$DVX_UPDATE_SCREENSHOTS" = 1 ]; then
    mkdir -p "$(dirname "$golden")" && cp "$1" "$golden"
  else
    cmp -s "$1" "$golden" || fail "$1 is not the screen of demo/testdata/$2"
  fi
}
# cur NAME LINE N: the form printed on line LINE ended with the focus on N.
cur() {
  sed -n "$2p" "$1.json" | grep -q "\"curField\":$3," ||
    fail "$1: form $2 ended on field $(sed -n "$2p" "$1.json" | grep -o '"curField":[0-9]*')), expected $3"
}

# Escape moves from the showcase to the invoice; Escape in the invoice
# ends the program, and what follows is never read.
demo escape 'key Enter
key Escape
key Escape
type "never"'
ok escape
forms escape DEMOALL DINVOICE
field escape 2 INVDATE "12-24-2026" '"12-24-2026"'
field escape 2 TAXRATE "   8" 8.0
cur escape 2 1

# The banner waits for a key: a script that ends first shows no form.
demo banner 'shot banner.png'
ok banner
[ ! -s banner.json ] || fail "banner: a form ran before any key"
same banner.png banner.png

# The buttons: a press on "Select all" (field 29) reports s and checks the
# six day boxes, one on "Clear all" (field 30) reports c and clears them;
# the same keys on the other button, or typed into another field, change
# nothing.
demo buttons 'key Enter
click 257 385
wait 1
key Tab
key s
shot selected.png
click 100 56
key c
key Escape'
ok buttons
for day in MONDAY TUESDAY WEDNESDY THURSDAY FRIDAY SATURDAY; do field buttons 1 $day "X" true; done
# The field that has the focus at the end is stored as the form ends.
field buttons 1 TEXT "c           " '"c"'
same selected.png selected.png
demo clear 'key Enter
click 257 385
wait 1
click 355 385
wait 1
key Shift+Tab
key c
click 100 56
key s
key Escape'
ok clear
for day in MONDAY TUESDAY WEDNESDY THURSDAY FRIDAY SATURDAY; do field clear 1 $day " " false; done
field clear 1 TEXT "s           " '"s"'

# Without a mouse the forms work from the keyboard alone: a click on
# "Clear all" is nothing, and the focus stays on the first field.
demo nomouse 'key Enter
click 355 385
wait 1
key Escape
key Escape' --no-mouse
ok nomouse
forms nomouse DEMOALL DINVOICE
cur nomouse 1 1

# On an EGA colour monitor the showcase is skipped without a word: the
# key after the banner brings the invoice.
demo ega 'key Enter
key Escape' --adapter ega
ok ega
forms ega DINVOICE

# The showcase needs VGA: every other adapter ends there, with the message
# on the text screen the banner left.
for adapter in cga mono hercules ega-mono; do
  demo $adapter 'key Enter
shot message.png
key Enter' --adapter $adapter
  refused $adapter "Sorry, this form requires a VGA monitor."
done
same message.png vga_message.png

# The invoice's lines: typed quantities and prices give the amounts, the
# subtotal, the discount by the units on the invoice (2: 5%, 3: 10%, 4 or
# more: 15%), the 8% tax and the total. Clicks put the focus on a line's
# quantity (x 350) or price (x 430); line k is at y 91 + 14 k.
invoice='key Enter
key Escape'
demo two "$invoice
click 350 105
type \"1\"
click 430 105
type \"199\"
click 350 119
type \"1\"
click 430 119
type \"129\"
click 100 300
key Escape"
ok two
field two 2 AMOUNT1 "          \$199.00" 199.0
field two 2 AMOUNT2 "          \$129.00" 129.0
field two 2 SUBTOTAL "          \$328.00" 328.0
field two 2 DISCRATE "   5" 5.0
field two 2 DISCOUNT "           \$16.40" 16.4
field two 2 TAX "           \$24.93" 24.928
field two 2 TOTAL "          \$336.53" 336.528

demo three "$invoice
click 350 105
type \"1\"
click 350 119
type \"2\"
click 100 300
key Escape"
ok three
field three 2 DISCRATE "  10" 10.0

demo four "$invoice
click 350 105
type \"2\"
click 350 119
type \"2\"
click 430 119
type \"10\"
click 100 300
key Escape"
ok four
field four 2 DISCRATE "  15" 15.0
field four 2 SUBTOTAL "           \$20.00" 20.0
field four 2 DISCOUNT "            \$3.00" 3.0

# Falling back to one unit keeps the last rate.
demo fall "$invoice
click 350 105
type \"4\"
click 350 119
click 350 105
type \"1\"
click 100 300
key Escape"
ok fall
field fall 2 QTY1 "     1" 1
field fall 2 DISCRATE "  15" 15.0

# A product chosen from the list prices its line and sends the cursor to
# the next line's description as Enter takes it; one unit leaves the
# discount rate alone.
demo product "$invoice
key Tab
key Tab
key Tab
key Enter
key Enter
key Escape"
ok product
cur product 2 9
field product 2 DESCR1 "0110   Alder Toolkit        " '"0110   Alder Toolkit"'
field product 2 UNIT1 "EA    " '"EA"'
field product 2 QTY1 "     1" 1
field product 2 PRICE1 "    \$199.00" 199.0
field product 2 AMOUNT1 "          \$199.00" 199.0
field product 2 DISCRATE "    " null

# With the mouse: a press gives the description the focus, a second opens
# the list, a double click on "1000   Brisk Runtime" takes it.
demo mouse "$invoice
click 100 105
wait 1
click 100 105
wait 1
click 380 119
click 380 119
wait 1
key Escape"
ok mouse
cur mouse 2 9
field mouse 2 PRICE1 "    \$129.00" 129.0

# The last entry, "X", blanks a line (its amount too): its quantity no longer counts, and
# the rate of two units stays when one is left.
demo clearline "$invoice
key Tab
key Tab
key Tab
key Enter
key Enter
key Enter
key Down
key Enter
click 100 105
wait 1
click 100 105
wait 1
key End
key Enter
key Escape"
ok clearline
cur clearline 2 9
field clearline 2 DESCR1 "X                           " '"X"'
field clearline 2 UNIT1 "      " null
field clearline 2 QTY1 "      " null
field clearline 2 PRICE1 "           " null
field clearline 2 AMOUNT1 "                 " null
field clearline 2 SUBTOTAL "          \$129.00" 129.0
field clearline 2 DISCRATE "   5" 5.0

# The tenth line's product sends the cursor past the line items: to the
# subtotal, which takes no focus, so on to the discount rate.
demo tenth "$invoice
click 100 231
wait 1
click 100 231
wait 1
key Enter
key Escape"
ok tenth
cur tenth 2 55
field tenth 2 PRICE10 "    \$199.00" 199.0

# A description left unchanged does nothing: the focus goes on to the
# line's unit, and no line is priced.
demo unchanged "$invoice
key Tab
key Tab
key Tab
key Tab
key Escape"
ok unchanged
cur unchanged 2 5
field unchanged 2 UNIT1 "      " null
field unchanged 2 DISCRATE "    " null

# The invoice as it first shows, after the comb wipe.
demo wiped "$invoice
shot wiped.png
key Escape"
ok wiped
same wiped.png invoice.png

# F5 prints the invoice on the screen to INVOICE-0001.pdf, then to the next
# free number, and a message on the form names the file; the PDF holds the
# screen's values as text and is the screen the invoice showed before it.
mkdir printing && cd printing
demo print "$invoice
click 350 105
type \"2\"
click 430 105
type \"199\"
key Tab
wait 1
shot before.png
key F5
shot printed.png
key F5
key Escape"
cd ..
ok printing/print
for n in 1 2; do [ -s "printing/INVOICE-000$n.pdf" ] || fail "print: no printing/INVOICE-000$n.pdf"; done
[ -e printing/INVOICE-0003.pdf ] && fail "print: one F5 printed twice"
same printing/printed.png printed.png
pdftotext -layout printing/INVOICE-0001.pdf printed.txt || fail "pdftotext INVOICE-0001.pdf"
for text in 12-24-2026 '$199.00' '$398.00' '$19.90' '$30.25' '$408.35' 'This is a test of the Notes'; do
  grep -qF -- "$text" printed.txt || fail "INVOICE-0001.pdf: pdftotext does not find '$text'"
done
[ "$(pdfinfo printing/INVOICE-0001.pdf | sed -n 's/^Title: *//p')" = DINVOICE ] || fail "INVOICE-0001.pdf: not titled DINVOICE"
# Landscape A4 from the C locale, the screen at 200 dpi from (200, 100).
pdftoppm -r 200 -png printing/INVOICE-0001.pdf sheet || fail "pdftoppm INVOICE-0001.pdf"
convert sheet-1.png -crop 1938x1453+200+100 +repage -filter point -resize '640x350!' sheet.png
differ=$(compare -metric AE sheet.png printing/before.png null: 2>&1)
[ "$differ" = 0 ] || fail "INVOICE-0001.pdf is not the invoice's screen: $differ pixels differ"

# Refused before anything starts.
printf 'key Enter\n' > date.txt
"$demodvx" --headless --script date.txt --today 13-45-2026 > date.json 2> date.err
echo $? > date.status
refused date "--today: not a date in MM-DD-YYYY: 13-45-2026"
demo script 'key F13'
refused script "script.txt: line 1: unknown key \"F13\""

# The library: the current directory's first, then the one beside the
# program; neither gives "File not found".
mkdir alone && cp "$demodvx" alone/demodvx
(cd alone && ./demodvx --headless --script ../escape.txt --json > ../missing.json 2> ../missing.err; echo $? > ../missing.status)
refused missing "File not found"
mkdir here && cd here
"$dvk" extract "$lib" DEMOALL.FRM -o DEMOALL.FRM && "$dvk" extract "$lib" DEMOALL.PCX -o DEMOALL.PCX ||
  fail "cannot extract the showcase"
"$dvk" pack DemoDVX.DVK DEMOALL.FRM DEMOALL.PCX || fail "cannot pack a showcase library"
(cd .. && cd here && "$demodvx" --headless --script ../escape.txt --json > ../nobill.json 2> ../nobill.err; echo $? > ../nobill.status)
cd ..
[ "$(cat nobill.status)" = 1 ] || fail "nobill: exit $(cat nobill.status), expected 1"
[ "$(cat nobill.err)" = "demodvx: Undefined error" ] || fail "nobill: said '$(cat nobill.err)'"
forms nobill DEMOALL
# A DINVOICE that is no invoice, and an invoice without its picture.
cd here
cp DEMOALL.FRM DINVOICE.FRM && "$dvk" pack DemoDVX.DVK DEMOALL.FRM DEMOALL.PCX DINVOICE.FRM
"$demodvx" --headless --script ../escape.txt > ../noinvoice.json 2> ../noinvoice.err; echo $? > ../noinvoice.status
"$dvk" extract "$lib" DINVOICE.FRM -o DINVOICE.FRM && "$dvk" pack DemoDVX.DVK DEMOALL.FRM DEMOALL.PCX DINVOICE.FRM
"$demodvx" --headless --script ../escape.txt > ../nopicture.json 2> ../nopicture.err; echo $? > ../nopicture.status
# A library cut short in its directory.
head -c 30 "$lib" > DemoDVX.DVK
"$demodvx" --headless --script ../escape.txt > ../damaged.json 2> ../damaged.err; echo $? > ../damaged.status
cd ..
refused noinvoice "The invoice form DINVOICE lacks fields the demonstration needs."
refused nopicture "An error occurred trying to load DINVOICE.PCX"
refused damaged "Input past end"
exit $failed
