#!/bin/sh
# One rule for a value however it arrives: `dvk run --values`, a record
# opened with --record and typing store only what the form accepts, and the
# record (the JSON's values and hex, the row read back with sqlite3) holds
# what the screen shows. The showcase (DEMOALL) has a field of every kind;
# the contact card a notes field and check boxes.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
lib="$(dirname "$dvk")/../examples/EXAMPLES.DVK"
cd "$tmp" || exit 1
"$dvk" build "$DVX_SOURCE_DIR/demo/DEMOALL.form.toml" -o DEMO.DVK || fail "building DEMOALL"
printf 'key Escape\n' > esc.txt

# run NAME LIB FORM SCRIPT [OPTIONS...]: the JSON result in NAME.json.
run() {
  name="$1" library="$2" form="$3"
  printf '%s\n' "$4" > "$name.txt"
  shift 4
  "$dvk" run "$library" "$form" --headless --script "$name.txt" --json "$@" > "$name.json" 2> "$name.err" ||
    fail "$name: exit $?: $(cat "$name.err")"
}
# expect NAME FIELD MEMBER JSON: the member ("text" or "value") of FIELD is exactly that JSON.
expect() {
  got=$(python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
print(json.dumps([f[sys.argv[3]] for f in d["fields"] if f["name"] == sys.argv[2]][0]))' "$1.json" "$2" "$3" 2>/dev/null)
  [ "$got" = "$4" ] || fail "$1: $2's $3 is $got, not $4"
}
# tabs N: N lines "key Tab" of a script.
tabs() {
  i=0
  while [ "$i" -lt "$1" ]; do
    echo "key Tab"
    i=$((i + 1))
  done
}
# sql DB QUERY EXPECTED: sqlite3 gives exactly that.
sql() {
  got=$(sqlite3 "$1" "$2")
  [ "$got" = "$3" ] || fail "$1: $2 gave '$got', not '$3'"
}

# Values typing refuses are refused, naming the field, the value and the
# rule; a mask's digits fill it as typed keys do.
while IFS='|' read -r values expected; do
  printf '%s\n' "$values" > v.json
  refused "--values: $expected" run DEMO.DVK DEMOALL --headless --script esc.txt --values v.json
done <<'CASES'
{"PHONE": "hello"}|PHONE: "hello": "h" refused: takes only digits, blanks, "+" and "-"
{"PHONE": "55512345678"}|PHONE: "55512345678": longer than its 14 characters
{"POSTAL": "1234A"}|POSTAL: "1234A": "A" refused: takes only digits, blanks, "+" and "-"
{"SSN": "12345678x"}|SSN: "12345678x": "x" refused: takes only digits, blanks, "+" and "-"
{"DIGITS": "12a"}|DIGITS: "12a": "a" refused: takes only digits, blanks, "+" and "-"
{"YESNO": "maybe"}|YESNO: "maybe": "m" refused: takes only "Y" or "N"
{"YESNO": 5}|YESNO: 5: "5" refused: takes only "Y" or "N"
{"INTEGER": true}|INTEGER: true: true and false are a check box's values
{"INTEGER": "nan"}|INTEGER: "nan": "n" refused: takes only digits, blanks, "+" and "-"
{"INTEGER": "inf"}|INTEGER: "inf": "i" refused: takes only digits, blanks, "+" and "-"
{"RATING": 11}|RATING: 11 is above the field's maximum 10
{"LEVEL": "$5"}|LEVEL: "$5": "$" refused: takes only digits, blanks, "+" and "-"
{"LEVEL": "1,000"}|LEVEL: "1,000": "," refused: takes only digits, blanks, "+" and "-"
{"LEVEL": 101}|LEVEL: 101 is above the field's maximum 100
{"LEVEL": null}|LEVEL: null: holds a whole number, never a blank
{"TEXT": "thirteen char"}|TEXT: "thirteen char": longer than its 12 characters
{"SCROLL": "0123456789012345678901234567890123456789012345678901234567890"}|SCROLL: "012345678901234567890123456789012345678...: longer than its 60 characters
{"TEXT": "€"}|TEXT: "€": holds a character the form's character set lacks
{"INTEGER": "4é"}|INTEGER: "4é": "é" refused: takes only digits, blanks, "+" and "-"
{"TEXT": "a\tb"}|TEXT: "a\tb": character 9 refused: cannot be typed
{"SETALL": "x"}|SETALL: "x": holds no value
{"PRODUCT": 5}|PRODUCT: 5: is calculated from its formula
{"DATE": "02-30-1990"}|DATE: 02-30-1990 is no date
{"MONDAY": "maybe"}|MONDAY: "maybe": a check box holds "X" or " " (true or false)
{"TEXT": "a", "TEXT": "b"}|TEXT: given twice
{"TEXT": "a", "1": "b"}|1: names a field given before
{"YESNO": "maybe", "INTEGER": "nan"}|YESNO: "maybe": "m" refused: takes only "Y" or "N"
CASES
# A text of a million characters is refused, not cut; the message shows
# its start only.
python3 -c 'import json; print(json.dumps({"TEXT": "a" * 1000000}))' > big.json
refused "--values: TEXT: \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...: longer than its 12 characters" \
  run DEMO.DVK DEMOALL --headless --script esc.txt --values big.json

# What is accepted is stored as typing stores it, and the file's order is
# the order of the keys typed: PRODUCT follows INTEGER x CURRENCY.
cat > good-values.json <<'JSON'
{"PHONE": "5551234567", "POSTAL": "(12345-6789", "SSN": "123-45-6789", "YESNO": "n", "INTEGER": 3,
 "CURRENCY": "$2", "PROPER": "mary o'neil", "DATE": "122590", "EURODATE": "31-12-1999", "LEVEL": 70,
 "MONDAY": true}
JSON
refused '--values: POSTAL: "(12345-6789": "(" refused: takes only digits, blanks, "+" and "-"' \
  run DEMO.DVK DEMOALL --headless --script esc.txt --values good-values.json
sed -i 's/"(12345-6789"/"12345-6789"/' good-values.json
run good DEMO.DVK DEMOALL 'key Escape' --values good-values.json
expect good PHONE text '"(555) 123-4567"'
expect good PHONE value '"5551234567"'
expect good POSTAL value '"123456789"'
expect good SSN value '"123456789"'
expect good YESNO value '"N"'
expect good PRODUCT value 6.0
expect good PROPER text '"Mary O'"'"'neil "'
expect good DATE value '"12-25-1990"'
expect good EURODATE value '"31-12-1999"'
expect good LEVEL value 70
expect good MONDAY value true

# A refused date never reaches the record: typed over a preset and left by
# Escape, the record keeps the earlier date, as the screen does.
printf '{"ORDERED": "12-25-1990"}' > ordered.json
run refdate "$lib" ORDER 'key Tab
key Tab
type "0230"
key Escape' --values ordered.json --db refdate.db
expect refdate ORDERED text '"12-25-1990"'
expect refdate ORDERED value '"12-25-1990"'
sql refdate.db 'SELECT "ORDERED" FROM "ORDER"' 1990-12-25
grep -qF "dvk: warning: the value typed into ORDERED was refused; it keeps its earlier value" refdate.err ||
  fail "no warning of the refused date: $(cat refdate.err)"

# A preset leaves the record at the form's length: the row holds 233 bytes,
# the check boxes and the web address their texts.
printf '{"LAST": "Smith"}' > last.json
run short "$lib" CONTACT 'key Escape' --values last.json --db contact.db
grep -q "\"record\": \"$(printf '%0466d' 0 | tr 0 .)\"" short.json ||
  fail "the record string is not 233 bytes: $(grep '"record"' short.json)"
expect short NEWS text '" "'
expect short KEY text '"X"'
expect short WEB text "\"$(printf '%120s' '')\""
sql contact.db 'SELECT length(record_bytes), "LAST" FROM "CONTACT"' '233|Smith'

# --values with --record are edits of the record opened: applied over it
# and saved with it.
printf '{"FIRST": "Ann"}' > first.json
run over "$lib" CONTACT 'key Escape' --values first.json --db contact.db --record 1
expect over LAST value '"Smith"'
expect over FIRST value '"Ann"'
sql contact.db 'SELECT record_id, "FIRST", "LAST" FROM "CONTACT"' '1|Ann|Smith'

# A check box has one state everywhere: KEY, drawn checked, is true in the
# JSON and the row from the start; a click makes it " " and false, two make
# it "X" and true; opened again it is "X", one character.
run box "$lib" CONTACT 'type "Bea"
key Escape' --db box.db
expect box KEY text '"X"'
expect box KEY value true
sql box.db 'SELECT "KEY", "NEWS" FROM "CONTACT"' '1|0'
run click "$lib" CONTACT 'click 438 198
key Escape'
expect click KEY text '" "'
expect click KEY value false
run twice "$lib" CONTACT 'click 438 198
wait 1
click 438 198
key Escape' --db box.db --record 1
expect twice KEY value true
run reopened "$lib" CONTACT 'key Escape' --db box.db --record 1
expect reopened KEY text '"X"'
expect reopened NEWS text '" "'

# A scroll bar's designed value is in the record from the start.
run bars DEMO.DVK DEMOALL 'type "a"
key Escape' --db bars.db
expect bars LEVEL value 50
expect bars BASS value 5
expect bars MIDDLE value 0
expect bars TREBLE value 250
sql bars.db 'SELECT "LEVEL", "BASS", "MIDDLE", "TREBLE" FROM "DEMOALL"' '50|5|0|250'

# Notes hold only what was typed: PgDn in the empty field adds no blank
# paragraphs; a paragraph that wrapped is stored whole and comes back
# wrapped (Down goes to its second line).
tabs=$(tabs 10)  # on to NOTES
run pgdn "$lib" CONTACT "$tabs
key PgDn
type \"abc\"
key Tab"
expect pgdn NOTES text '"abc\n"'
run para "$lib" CONTACT "$tabs
type \"The old man says it was like that when he came here and nobody ever changed it.\"
key Enter
key Enter
type \"Second.\"
key Tab
key Escape" --db notes.db
expect para NOTES text '"The old man says it was like that when he came here and nobody ever changed it.\n\nSecond.\n"'
run back "$lib" CONTACT "$tabs
key Down
key Home
type \"X\"
key Tab
key Escape" --db notes.db --record 1
expect back NOTES text '"The old man says it was like that when he came here and Xobody ever changed it.\n\nSecond.\n"'

# A formula over blank values gives a blank: DUE = DATE+30 of a date
# touched and left blank is no 01-30-1980.
run due DEMO.DVK DEMOALL 'click 516 56
type "1"
key Backspace
key Tab
key Escape' --db due.db
expect due DATE value null
expect due DUE text '"  -  -19  "'
expect due DUE value null
sql due.db 'SELECT quote("DUE") FROM "DEMOALL"' NULL

# A choice list longer than the list box counts is refused; 32,767 choices
# open and the last one can be chosen.
python3 -c 'import json; print(json.dumps([["8"] + ["c%d" % i for i in range(1, 40001)]]))' > long.json
refused "--choices: column 1 holds 40000 choices; a list holds at most 32767" \
  run "$lib" CONTACT --headless --script esc.txt --choices long.json
python3 -c 'import json; print(json.dumps([["8"] + ["c%d" % i for i in range(1, 32768)]]))' > most-choices.json
run most "$lib" CONTACT "$(tabs 7)
key Enter
key End
key Enter
key Escape" --choices most-choices.json
expect most GROUP value '"c32767"'

# A negative amount shows its sign before a symbol of several characters.
cat > price.form.toml <<'TOML'
[form]
name = "PRICE"
screen = "vga"

[[page]]

[[page.field]]
kind = "currency"
name = "PRICE"
row = 2
col = 2
width = 12
currency = "DM"
min = -1000
max = 1000
TOML
"$dvk" build price.form.toml -o PRICE.DVK || fail "building PRICE"
printf '{"PRICE": -5}' > minus-values.json
run minus PRICE.DVK PRICE 'key Escape' --values minus-values.json
expect minus PRICE text '"    -DM 5.00"'
expect minus PRICE value -5.0

exit $failed
