#!/bin/sh
# Records in a SQLite file as other programs leave them: rows written with
# plain SQL, values a field cannot take, times written every valid way,
# characters of code page 437's pictures, odd field names, and files that
# are not the store's (a foreign table, a damaged file). Whatever is
# there lists with its values, opens and saves unchanged, or is refused
# with a message, and reading changes no byte.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
cd "$tmp" || exit 1

"$dvk" build "$DVX_SOURCE_DIR/tests/support/tiny.form.toml" -o TINY.DVK || fail "building TINY"
printf 'NAME,QTY,WHEN\r\n' > none.csv
"$dvk" records TINY.DVK TINY --db h.db --import none.csv >/dev/null || fail "making the table"
printf 'key Escape\n' > leave.txt
printf 'key End\ntype "!"\nkey Escape\n' > bang.txt

# Rows with the typed columns filled and no record bytes, bytes without a
# layout, bytes too short, and bytes of another layout: the columns are
# the record. (The bytes hold "Wrong", QTY 1 and a blank date.)
sqlite3 h.db "INSERT INTO \"TINY\" (record_bytes, record_layout, \"NAME\", \"QTY\", \"WHEN\") VALUES
  (NULL, NULL, 'NoBytes', 3, '2020-02-03'),
  (X'57726F6E67202020202001000180', '', 'NoLayout', 4, '1999-12-31'),
  (X'5772', '1.10 8.2 13.2 ', 'Short', 5, NULL),
  (X'57726F6E67202020202001000180', '1.10 8.2 ', 'Other', 6, '2026-07-04')" || fail "inserting rows by hand"
expected="id  created  created_by  changed  changed_by  NAME      QTY  WHEN
4                                             Other     6    07-04-2026
3                                             Short     5
2                                             NoLayout  4    12-31-1999
1                                             NoBytes   3    02-03-2020"
out=$("$dvk" records TINY.DVK TINY --db h.db)
[ "$out" = "$expected" ] || fail "rows written by hand list as:
$out"
# A user another program wrote with a control character lists escaped.
sqlite3 h.db "UPDATE \"TINY\" SET changed_by = 'ev' || char(27) || '[2J' WHERE record_id = 4"
"$dvk" records TINY.DVK TINY --db h.db --csv | grep -qF ',ev\x1B[2J,Other,' ||
  fail "a user with a control character lists as: $("$dvk" records TINY.DVK TINY --db h.db --csv | sed -n 2p)"
sqlite3 h.db 'UPDATE "TINY" SET changed_by = NULL'
cp h.db before.db
for f in "" --csv --json; do
  "$dvk" records TINY.DVK TINY --db h.db $f >/dev/null || fail "listing $f"
done
cmp -s before.db h.db || fail "listing changed the file"

# Opened and saved, each keeps its values; left unchanged, nothing is saved.
for id in 1 2 3 4; do
  "$dvk" run TINY.DVK TINY --headless --script leave.txt --db h.db --record "$id" >/dev/null || fail "opening record $id"
done
cmp -s before.db h.db || fail "records opened and left unchanged were saved"
for id in 1 2 3 4; do
  "$dvk" run TINY.DVK TINY --headless --script bang.txt --db h.db --record "$id" >/dev/null || fail "saving record $id"
done
expected="1|NoBytes!|3|2020-02-03
2|NoLayout!|4|1999-12-31
3|Short!|5|
4|Other!|6|2026-07-04"
out=$(sqlite3 h.db 'SELECT record_id, "NAME", "QTY", "WHEN" FROM "TINY" ORDER BY record_id')
[ "$out" = "$expected" ] || fail "saved over rows written by hand:
$out"

# Values the fields cannot take are shown as stored and marked, and the
# record is not opened, so nothing is saved over them.
sqlite3 h.db "INSERT INTO \"TINY\" (record_id, \"NAME\", \"QTY\", \"WHEN\") VALUES
  (10, 'ELEVEN CHARS', 1e12, '2020-02-30'), (11, 'Euro €', 'abc', '02/03/2020'), (12, 'Fine', 2.5, NULL)"
expected="id,created,created_by,changed,changed_by,NAME,QTY,WHEN
12,,,,,Fine,!2.5,
11,,,,,!Euro €,!abc,!02/03/2020
10,,,,,!ELEVEN CHARS,!1000000000000,!2020-02-30"
out=$("$dvk" records TINY.DVK TINY --db h.db --csv 2>err.txt | tr -d '\r' | head -n 4)
[ "$out" = "$expected" ] || fail "values the fields cannot take list as:
$out"
grep -q '^dvk: warning: 7 values are shown as stored' err.txt || fail "no warning about them: $(cat err.txt)"
out=$("$dvk" records TINY.DVK TINY --db h.db --json --record 11 2>/dev/null | tr -d '\n' | sed 's/  */ /g')
case "$out" in
  *'"fields": { "NAME": "Euro €", "QTY": "abc", "WHEN": "02/03/2020" }, "refused": { "NAME": "a character code page 437 does not have", "QTY": "not a number", "WHEN": "not a date as YYYY-MM-DD" }'*) ;;
  *) fail "record 11 in JSON: $out" ;;
esac
cp h.db before.db
refused 'record 10 of TINY holds what its fields cannot take: NAME holds "ELEVEN CHARS" (longer than the field'"'"'s 10 characters); QTY holds "1000000000000" (beyond what the field'"'"'s type holds); WHEN holds "2020-02-30" (not a date the calendar has); it is not opened, so nothing is saved over them' \
  run TINY.DVK TINY --headless --script bang.txt --db h.db --record 10
refused 'record 12 of TINY holds what its fields cannot take: QTY holds "2.5" (not a whole number); it is not opened, so nothing is saved over them' \
  run TINY.DVK TINY --headless --script bang.txt --db h.db --record 12
cmp -s before.db h.db || fail "a refused record was written"
sqlite3 h.db 'DELETE FROM "TINY" WHERE record_id >= 10'

# Times: none at all, SQL's CURRENT_TIMESTAMP, ISO with a zone, a number.
# Every row lists, a missing time blank, and each saves again.
sqlite3 h.db "INSERT INTO \"TINY\" (record_id, created_at, changed_at, \"NAME\") VALUES
  (20, NULL, NULL, 'Never'), (21, '2020-01-01 00:00:00', '2020-01-01 00:00:00', 'Sql'),
  (22, '2020-01-01T00:00:00Z', '2020-01-01T00:00:00Z', 'Iso'), (23, 1577836800, 1577836800, 'Number')"
expected="23,2020-01-01 00:00:00,2020-01-01 00:00:00,Number
22,2020-01-01 00:00:00,2020-01-01 00:00:00,Iso
21,2020-01-01 00:00:00,2020-01-01 00:00:00,Sql
20,,,Never"
out=$("$dvk" records TINY.DVK TINY --db h.db --csv | tr -d '\r' | sed -n '2,5p' | cut -d, -f1,2,4,6)
[ "$out" = "$expected" ] || fail "times written other ways list as:
$out"
for id in 20 21 22 23; do
  "$dvk" run TINY.DVK TINY --headless --script bang.txt --db h.db --record "$id" >/dev/null ||
    fail "record $id with its times written another way was not saved"
done
[ "$(sqlite3 h.db 'SELECT count(*) FROM "TINY" WHERE record_id >= 20 AND "NAME" LIKE '"'"'%!'"'"' AND changed_at > '"'"'2021'"'"'')" = 4 ] ||
  fail "not every record with odd times was saved"

# Code page 437's pictures are stored as the screen shows them (U+00A7 for
# the section sign, not a control character), list so, and come back to
# the same bytes; leading blanks stay.
# No key types them, so --values refuses them as typing would; another
# program writes them.
printf '{"NAME": "\302\247\302\266\342\230\272\342\214\202 x"}' > pictures.json
refused '--values: NAME: "§¶☺⌂ x": character 21 refused: cannot be typed' \
  run TINY.DVK TINY --headless --script bang.txt --values pictures.json --db p.db
printf 'type "x"\nkey Escape\n' > x.txt
"$dvk" run TINY.DVK TINY --headless --script x.txt --db p.db >/dev/null || fail "saving record 1"
sqlite3 p.db "UPDATE \"TINY\" SET record_bytes = NULL, \"NAME\" = '§¶☺⌂ x' WHERE record_id = 1"
"$dvk" run TINY.DVK TINY --headless --script bang.txt --db p.db --record 1 >/dev/null ||
  fail "saving the pictures"
printf 'type "  padded"\nkey Escape\n' > padded.txt
"$dvk" run TINY.DVK TINY --headless --script padded.txt --db p.db >/dev/null || fail "saving a padded name"
[ "$(sqlite3 p.db 'SELECT "NAME" FROM "TINY" WHERE record_id = 1')" = "§¶☺⌂ x!" ] ||
  fail "the pictures are stored as $(sqlite3 p.db 'SELECT hex("NAME") FROM "TINY"')"
[ "$(sqlite3 p.db 'SELECT substr(hex(record_bytes), 1, 14) FROM "TINY" WHERE record_id = 1')" = 1514017F207821 ] ||
  fail "the pictures' bytes: $(sqlite3 p.db 'SELECT hex(record_bytes) FROM "TINY" WHERE record_id = 1')"
expected=$(printf 'id,NAME\n2,  padded\n1,§¶☺⌂ x!')
out=$("$dvk" records TINY.DVK TINY --db p.db --csv | cut -d, -f1,6)
[ "$out" = "$expected" ] || fail "CSV of the pictures: $out"
"$dvk" records TINY.DVK TINY --db p.db --json | grep -q '"NAME": "§¶☺⌂ x!"' || fail "JSON of the pictures"
"$dvk" records TINY.DVK TINY --db p.db | grep -q '^2 .*  padded$' || fail "the table drops leading blanks"
# Written by hand as the screen shows them, they read back to the same bytes.
sqlite3 p.db "UPDATE \"TINY\" SET record_bytes = NULL, \"NAME\" = '♥▲ x' WHERE record_id = 1"
"$dvk" run TINY.DVK TINY --headless --script bang.txt --db p.db --record 1 >/dev/null || fail "opening the pictures"
[ "$(sqlite3 p.db 'SELECT "NAME", substr(hex(record_bytes), 1, 10) FROM "TINY" WHERE record_id = 1')" = "♥▲ x!|031E207821" ] ||
  fail "the pictures did not come back: $(sqlite3 p.db 'SELECT "NAME", hex(record_bytes) FROM "TINY" WHERE record_id = 1')"

# Field names: control characters escaped as everywhere else; fields named
# like the record's own keys stay apart from them.
"$dvk" build "$DVX_SOURCE_DIR/tests/support/odd.form.toml" -o ODD.DVK || fail "building ODD"
perl -pi -e 's/AQQB/a\x01\x1bb/; s/QQIDQQ/id    /; s/QCREATED/created /' ODD.DVK
printf 'type "x"\nkey Tab\ntype "5"\nkey Tab\ntype "c"\nkey Escape\n' > odd.txt
"$dvk" run ODD.DVK ODD --headless --script odd.txt --db odd.db >/dev/null || fail "saving ODD"
[ "$("$dvk" records ODD.DVK ODD --db odd.db | head -n 1 | tr -s ' ')" = 'id created created_by changed changed_by a\x01\x1Bb id created' ] ||
  fail "table header of odd names: $("$dvk" records ODD.DVK ODD --db odd.db | head -n 1)"
"$dvk" records ODD.DVK ODD --db odd.db --csv | head -n 1 | grep -q '^id,created,created_by,changed,changed_by,a\\x01\\x1Bb,id,created' ||
  fail "CSV header of odd names"
out=$("$dvk" records ODD.DVK ODD --db odd.db --json | tr -d ' \n')
case "$out" in
  '[{"id":1,"created":"'*'","created_by":"'*'","changed":"'*'","changed_by":"'*'","fields":{"a\u0001\u001bb":"x","id":5,"created":"c"}}]') ;;
  *) fail "JSON of odd names: $out" ;;
esac

# Reading never creates: a form without a table lists nothing and makes
# no table; a table that is not one of records is refused before the file
# is changed (its journal mode included), whether listed or written.
out=$("$dvk" records ODD.DVK ODD --db h.db) || fail "listing a form without a table"
[ "$out" = 'id  created  created_by  changed  changed_by  a\x01\x1Bb  id  created' ] || fail "a form without a table lists '$out'"
[ "$(sqlite3 h.db "SELECT count(*) FROM sqlite_schema WHERE name = 'ODD'")" = 0 ] || fail "listing made a table"
sqlite3 foreign.db 'CREATE TABLE "TINY" (record_id INTEGER, what TEXT); INSERT INTO "TINY" VALUES (1, '"'"'theirs'"'"')'
cp foreign.db before.db
printf 'type "Bea"\nkey Escape\n' > bea.txt
refused 'the table "TINY" is not a table of form records (its column "record_bytes" is missing)' \
  run TINY.DVK TINY --headless --script bea.txt --db foreign.db
refused 'the table "TINY" is not a table of form records (its column "record_bytes" is missing)' \
  records TINY.DVK TINY --db foreign.db
cmp -s before.db foreign.db || fail "a foreign file was changed"

# A damaged file takes no record: a tenth of its pages overwritten.
sqlite3 big.db 'PRAGMA page_size = 1024' 'PRAGMA journal_mode = WAL' >/dev/null
"$dvk" records TINY.DVK TINY --db big.db --import none.csv >/dev/null || fail "making the table to damage"
sqlite3 big.db "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
  INSERT INTO \"TINY\" (record_bytes, record_layout, \"NAME\", \"QTY\") SELECT NULL, NULL, 'N' || i, i FROM n;
  CREATE INDEX names ON \"TINY\" (\"NAME\"); PRAGMA wal_checkpoint(TRUNCATE)" >/dev/null
pages=$(( $(wc -c < big.db) / 1024 ))
yes damaged | head -c 1024 > page.bin
page=3
while [ "$page" -lt "$pages" ]; do
  dd if=page.bin of=big.db bs=1024 seek="$page" conv=notrunc 2>/dev/null
  page=$((page + 10))
done
cp big.db before.db
err=$("$dvk" run TINY.DVK TINY --headless --script bea.txt --db big.db 2>&1 >/dev/null)
status=$?
[ "$status" = 1 ] || fail "a damaged file took a record (exit $status)"
case "$err" in
  "dvk: big.db is damaged ("*"); nothing is written to it"*) ;;
  "dvk: big.db: database disk image is malformed"*) ;;
  *) fail "a damaged file: '$err'" ;;
esac
cmp -s before.db big.db || fail "the damaged file was written"

# Names that keep nothing are refused; a PostgreSQL URL in capitals is one.
refused "cannot open the records database: a records database needs a name: a SQLite file or a postgresql:// URL" \
  records TINY.DVK TINY --db ""
refused 'a records database needs a name: a SQLite file or a postgresql:// URL' \
  run TINY.DVK TINY --headless --script bea.txt --db ""
refused '":memory:" keeps no records once the program ends; name a file' \
  run TINY.DVK TINY --headless --script bea.txt --db :memory:
err=$("$dvk" records TINY.DVK TINY --db "POSTGRESQL:///nodb?host=$tmp/none" 2>&1 >/dev/null)
case "$err" in
  "dvk: cannot open the records database: the PostgreSQL database nodb on $tmp/none: "*) ;;
  *) fail "a PostgreSQL URL in capitals: '$err'" ;;
esac
[ ! -e POSTGRESQL: ] || fail "a PostgreSQL URL in capitals was taken as a file"
exit $failed
