#!/bin/sh
# dvk records across every page of a form, exported (--record, --where,
# --raw, --json) and imported back (CSV or JSON, all or nothing, each
# value through the preset path); and dvk run keeping what was typed when
# a save fails. On SQLite files; records_postgres does the same on a
# server.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
cd "$tmp" || exit 1
support="$DVX_SOURCE_DIR/tests/support"

"$dvk" build "$support/loan.form.toml" "$support/loan2.form.toml" -o LOANS.DVK || fail "building LOANS"
"$dvk" build "$DVX_SOURCE_DIR/examples/order.form.toml" -o ORDERS.DVK || fail "building ORDERS"
"$dvk" build "$support/tiny.form.toml" -o TINY.DVK || fail "building TINY"

# Both pages are saved, and listed with the page names.
printf '{"AMOUNT": 1234.5, "BORROWED": "01-05-2025", "TERM": 36, "REPAID": true, "MEMO": "first\\nsecond"}' > ann.json
printf 'type "Ann"\nkey Escape\n' > ann.txt
"$dvk" run LOANS.DVK LOAN LOAN2 --headless --script ann.txt --values ann.json --db loans.db >/dev/null ||
  fail "saving a loan"
printf 'type "Bob"\nkey Escape\n' > bob.txt
"$dvk" run LOANS.DVK LOAN LOAN2 --headless --script bob.txt --db loans.db >/dev/null || fail "saving a second loan"
expected="id BORROWER AMOUNT BORROWED TERM REPAID MEMO
2 Bob
1 Ann \$1,234.50 01-05-2025 36 X first second"
# dvk run saves as the system user, whom the table shows after each time.
me=$(id -un)
saver=$(sqlite3 loans.db 'SELECT DISTINCT created_by, changed_by FROM "LOAN"')
[ "$saver" = "$me|$me" ] || fail "dvk run did not record $me as who saved: $saver"
by=$((${#me} > 10 ? ${#me} : 10))
out=$("$dvk" records LOANS.DVK LOAN LOAN2 --db loans.db | cut -c $((4 + 21 + by + 2 + 21 + by + 2 + 1))- | tr -s ' ' | sed 's/^ //; s/ $//')
out=$(printf '%s\n' "$out" | sed '1s/^/id /; 2s/^/2 /; 3s/^/1 /')
[ "$out" = "$expected" ] || fail "both pages list as:
$out"

# One record; one that is not there.
out=$("$dvk" records LOANS.DVK LOAN LOAN2 --db loans.db --record 1 --csv --raw | cut -d, -f1,6- | tr -d '\r')
[ "$out" = "$(printf 'id,BORROWER,AMOUNT,BORROWED,TERM,REPAID,MEMO\n1,Ann,1234.5,2025-01-05,36,true,"first\nsecond"')" ] ||
  fail "record 1 as raw CSV: $out"
"$dvk" records LOANS.DVK LOAN LOAN2 --db loans.db --record 2 --json | grep -q '"BORROWER": "Bob"' ||
  fail "record 2 as JSON"
refused "there is no record 9 of LOAN" records LOANS.DVK LOAN LOAN2 --db loans.db --record 9 --json

# --where compares values, not texts.
ids() { "$dvk" records "$@" --json | grep '^    "id": ' | tr -dc '0-9\n' | tr '\n' ' '; }
for condition in AMOUNT=1234.5 'AMOUNT=$1,234.50' AMOUNT=1234.500 BORROWED=2025-01-05 BORROWED=01-05-2025 \
  REPAID=true REPAID=X TERM=036 borrower=Ann "MEMO=$(printf 'first\nsecond')"; do
  out=$(ids LOANS.DVK LOAN LOAN2 --db loans.db --where "$condition")
  [ "$out" = "1 " ] || fail "--where $condition gave '$out'"
done
out=$(ids LOANS.DVK LOAN LOAN2 --db loans.db --where TERM= --where REPAID=false)
[ "$out" = "2 " ] || fail "--where on blanks gave '$out'"
out=$(ids LOANS.DVK LOAN LOAN2 --db loans.db --where AMOUNT=5)
[ -z "$out" ] || fail "--where AMOUNT=5 gave '$out'"
out=$("$dvk" records LOANS.DVK LOAN LOAN2 --db loans.db --csv --where BORROWER=Bob | cut -d, -f1 | tr -d '\r' | tr '\n' ' ')
[ "$out" = "id 2 " ] || fail "--where in CSV gave '$out'"
refused '--where BORROWED: 02-30-2025 is no date' records LOANS.DVK LOAN LOAN2 --db loans.db --where BORROWED=02-30-2025
refused '--where: no field NOPE with a value' records LOANS.DVK LOAN LOAN2 --db loans.db --where NOPE=1
refused '--where TERM: not NAME=VALUE' records LOANS.DVK LOAN LOAN2 --db loans.db --where TERM

# What --json, CSV and raw CSV list imports back to the same records, ids
# and times included.
fields() { "$dvk" records "$@" --json; }
fields LOANS.DVK LOAN LOAN2 --db loans.db > loans.fields
"$dvk" records LOANS.DVK LOAN LOAN2 --db loans.db --json > loans.json
"$dvk" records LOANS.DVK LOAN LOAN2 --db loans.db --csv > loans.csv
"$dvk" records LOANS.DVK LOAN LOAN2 --db loans.db --csv --raw > loans-raw.csv
for f in loans.json loans.csv loans-raw.csv; do
  out=$("$dvk" records LOANS.DVK LOAN LOAN2 --db "back-$f.db" --import "$f") || fail "importing $f"
  [ "$out" = "imported 2 records" ] || fail "importing $f said '$out'"
  fields LOANS.DVK LOAN LOAN2 --db "back-$f.db" > back.fields
  cmp -s loans.fields back.fields || fail "$f imports back as $(diff loans.fields back.fields)"
  saver=$(sqlite3 "back-$f.db" 'SELECT DISTINCT created_by, changed_by FROM "LOAN"')
  [ "$saver" = "$me|$me" ] || fail "$f imports back saved by '$saver'"
done

# The order example: calculated amounts, currency, a date, a check box.
printf 'type "Cy"\nkey Escape\n' > order.txt
printf '{"ORDERNO": 7, "ORDERED": "03-14-2026", "PAID": "Y", "ITEM1": "Nails", "QTY1": 3, "PRICE1": 2.5, "GIFT": true}' > order.json
"$dvk" run ORDERS.DVK ORDER --headless --script order.txt --values order.json --db orders.db >/dev/null ||
  fail "saving an order"
"$dvk" records ORDERS.DVK ORDER --db orders.db --json > orders.json
grep -q '"AMOUNT1": 7.5' orders.json || fail "the order's amount: $(cat orders.json)"
"$dvk" records ORDERS.DVK ORDER --db back-orders.db --import orders.json >/dev/null || fail "importing orders"
fields ORDERS.DVK ORDER --db orders.db > orders.fields
fields ORDERS.DVK ORDER --db back-orders.db > back.fields
cmp -s orders.fields back.fields || fail "the order imports back as $(diff orders.fields back.fields)"
# A calculated value the file contradicts is refused: its formula decides.
sed 's/"AMOUNT1": 7.5/"AMOUNT1": 9/' orders.json > wrong.json
refused 'wrong.json:2: AMOUNT1: 9.0: its formula gives 7.5; nothing was imported' \
  records ORDERS.DVK ORDER --db wrong.db --import wrong.json

# A value the form refuses stops the import where it is, and nothing of
# the file is kept.
printf 'NAME,QTY,WHEN\r\nAnn,1,01-02-2020\r\n"Bo, b",99999,\r\n' > bad.csv
refused "bad.csv:3: QTY: 99999 is above the field's maximum 32767; nothing was imported" records TINY.DVK TINY --db t.db --import bad.csv
printf '[\n  {"fields": {"NAME": "Ann"}},\n  {\n    "fields": {"NAME": "Cy", "WHEN": "2020-02-30"}\n  }\n]\n' > bad.json
refused 'bad.json:3: WHEN: 02-30-2020 is no date; nothing was imported' \
  records TINY.DVK TINY --db t.db --import bad.json
printf 'NAME,NOPE\r\nAnn,1\r\n' > unknown.csv
refused 'unknown.csv:2: NOPE: no such field; nothing was imported' records TINY.DVK TINY --db t.db --import unknown.csv
printf 'NAME,QTY\r\nAnn\r\n' > short.csv
refused 'short.csv:2: 1 cells, the header has 2; nothing was imported' records TINY.DVK TINY --db t.db --import short.csv
printf '[{"NAME": "Ann"}]' > flat.json
refused 'flat.json:1: not a record as --json lists it (with "fields"); nothing was imported' \
  records TINY.DVK TINY --db t.db --import flat.json
[ "$(sqlite3 t.db 'SELECT count(*) FROM "TINY"')" = 0 ] || fail "a refused import kept records"
# An id that is taken, and one that is no id.
"$dvk" records LOANS.DVK LOAN LOAN2 --db loans.db --record 1 --json > one.json
refused 'one.json:2: record 1 of LOAN is there already; nothing was imported' \
  records LOANS.DVK LOAN LOAN2 --db loans.db --import one.json
printf 'id,NAME\r\nx,Ann\r\n' > badid.csv
refused 'badid.csv:2: id: not a record'"'"'s id; nothing was imported' records TINY.DVK TINY --db t.db --import badid.csv
# Without ids, records get new ones after the highest.
printf 'BORROWER\r\nNew\r\n' > new.csv
"$dvk" records LOANS.DVK LOAN LOAN2 --db back-loans.json.db --import new.csv >/dev/null || fail "importing without ids"
[ "$(ids LOANS.DVK LOAN LOAN2 --db back-loans.json.db)" = "3 2 1 " ] || fail "new ids after an import"
# A file that names nobody imports records nobody is known to have made.
[ "$(sqlite3 back-loans.json.db 'SELECT created_by IS NULL AND changed_by IS NULL FROM "LOAN" WHERE record_id = 3')" = 1 ] ||
  fail "an import without users gave record 3 some"

# A save that fails keeps what was typed in a --values file, which brings
# it back.
printf 'NAME,QTY,WHEN\r\n' > none.csv
"$dvk" records TINY.DVK TINY --db stop.db --import none.csv >/dev/null || fail "making the table"
sqlite3 stop.db "CREATE TRIGGER stop BEFORE INSERT ON \"TINY\" BEGIN SELECT RAISE(ABORT, 'no new records today'); END"
printf 'type "Dee"\nkey Tab\ntype "8"\nkey Escape\n' > dee.txt
printf '{"WHEN": "02-03-2021"}' > when.json
refused 'the record was not saved to stop.db: no new records today; what was typed is in TINY-unsaved-1.json, and --values TINY-unsaved-1.json with --db brings it back' \
  run TINY.DVK TINY --headless --script dee.txt --values when.json --db stop.db
[ "$(tr -d ' \n' < TINY-unsaved-1.json)" = '{"NAME":"Dee","QTY":8,"WHEN":"02-03-2021"}' ] ||
  fail "the unsaved values: $(cat TINY-unsaved-1.json)"
printf 'key End\ntype "!"\nkey Escape\n' > bang.txt
"$dvk" run TINY.DVK TINY --headless --script bang.txt --values TINY-unsaved-1.json --db kept.db >/dev/null ||
  fail "bringing the unsaved values back"
[ "$(sqlite3 kept.db 'SELECT "NAME", "QTY", "WHEN" FROM "TINY"')" = "Dee!|8|2021-02-03" ] || fail "the values came back as $(sqlite3 kept.db 'SELECT * FROM "TINY"')"
refused 'the record was not saved to stop.db: no new records today; what was typed is in TINY-unsaved-2.json, and --values TINY-unsaved-2.json with --db brings it back' \
  run TINY.DVK TINY --headless --script dee.txt --values when.json --db stop.db
exit $failed
