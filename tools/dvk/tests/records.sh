#!/bin/sh
# dvk records: the records of a form in a SQLite file, listed as a table,
# CSV and JSON, newest first, deleted by id; every failure a dvk: message
# with exit status 1. The records are written into the file with sqlite3,
# byte by byte, as the store lays them out.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
cd "$tmp" || exit 1

"$dvk" build "$DVX_SOURCE_DIR/tests/support/tiny.form.toml" -o TINY.DVK || fail "building TINY"

# Listing a file that is not there makes none; an import of no records
# makes the table, and there is nothing to list yet.
refused "cannot open the records database: r.db: no such file" records TINY.DVK TINY --db r.db
[ ! -e r.db ] || fail "listing made the file r.db"
printf 'NAME,QTY,WHEN\r\n' > none.csv
out=$("$dvk" records TINY.DVK TINY --db r.db --import none.csv) || fail "importing no records"
[ "$out" = "imported 0 records" ] || fail "importing no records said '$out'"
out=$("$dvk" records TINY.DVK TINY --db r.db) || fail "listing an empty store"
[ "$out" = "id  created  created_by  changed  changed_by  NAME  QTY  WHEN" ] || fail "empty listing: '$out'"

# NAME "Ann" and "Émile" (0x90 in code page 437), QTY 12 and blank
# (-32767), WHEN 01-05-1985 (day 1832) and blank; Émile made by ann and
# changed by bob, Ann by nobody known.
sqlite3 r.db "INSERT INTO \"TINY\" (record_bytes, other_texts, created_at, changed_at, created_by, changed_by, \"NAME\", \"QTY\", \"WHEN\")
  VALUES (X'416E6E202020202020200C002807', X'', '2026-01-02 03:04:05.000000', '2026-01-02 03:04:05.000000', NULL, NULL, 'Ann', 12, '1985-01-05'),
         (X'906D696C65202020202001800180', X'', '2026-02-03 04:05:06.500000', '2026-02-03 04:05:07.000000', 'ann', 'bob', 'Émile', NULL, NULL)" ||
  fail "inserting with sqlite3"

expected="id  created              created_by  changed              changed_by  NAME   QTY  WHEN
2   2026-02-03 04:05:06  ann         2026-02-03 04:05:07  bob         Émile
1   2026-01-02 03:04:05              2026-01-02 03:04:05              Ann    12   01-05-1985"
out=$("$dvk" records TINY.DVK TINY --db r.db)
[ "$out" = "$expected" ] || fail "table listing:
$out"

expected=$(printf 'id,created,created_by,changed,changed_by,NAME,QTY,WHEN\r\n2,2026-02-03 04:05:06,ann,2026-02-03 04:05:07,bob,Émile,,\r\n1,2026-01-02 03:04:05,,2026-01-02 03:04:05,,Ann,12,01-05-1985\r')
out=$("$dvk" records tiny tiny.frm --db r.db --csv)
[ "$out" = "$expected" ] || fail "CSV listing:
$out"

out=$("$dvk" records TINY.DVK TINY --db r.db --json | tr -d ' \n')
expected='[{"id":2,"created":"2026-02-03 04:05:06","created_by":"ann","changed":"2026-02-03 04:05:07","changed_by":"bob","fields":{"NAME":"Émile","QTY":null,"WHEN":null}},{"id":1,"created":"2026-01-02 03:04:05","created_by":null,"changed":"2026-01-02 03:04:05","changed_by":null,"fields":{"NAME":"Ann","QTY":12,"WHEN":"1985-01-05"}}]'
[ "$out" = "$(printf '%s' "$expected" | tr -d ' ')" ] || fail "JSON listing: $out"

"$dvk" records TINY.DVK TINY --db r.db --delete 1 || fail "deleting record 1"
refused "there is no record 1 of TINY" records TINY.DVK TINY --db r.db --delete 1
[ "$(sqlite3 r.db 'SELECT record_id FROM "TINY"')" = 2 ] || fail "record 2 is not all that is left"

# Failures change nothing.
refused "cannot open the records database: no/such/r.db: the folder no/such does not exist" \
  records TINY.DVK TINY --db no/such/r.db --delete 1
# A server's message is one line of words, its tabs and line ends blanks.
err=$("$dvk" records TINY.DVK TINY --db "postgresql://nobody@127.0.0.1:1/db" 2>&1)
case "$err" in
  *'\x09'* | *'  '*) fail "the server's message came as '$err'" ;;
  "dvk: cannot open the records database: the PostgreSQL database db on 127.0.0.1:1: connection to server at \"127.0.0.1\", port 1 failed: "*) ;;
  *) fail "a refused connection said '$err'" ;;
esac
echo "not a database at all, just some text that is long enough" > text.db
refused "cannot open the records database: text.db: file is not a database" records TINY.DVK TINY --db text.db
sqlite3 foreign.db 'CREATE TABLE "TINY" (record_id INTEGER, what TEXT)'
refused 'the table "TINY" is not a table of form records (its column "record_bytes" is missing)' \
  records TINY.DVK TINY --db foreign.db
sqlite3 typed.db 'CREATE TABLE "TINY" (record_id INTEGER PRIMARY KEY, record_bytes BLOB, other_texts BLOB,
  record_layout TEXT, created_at TIMESTAMP, changed_at TIMESTAMP, "NAME" TEXT, "QTY" TEXT)'
refused 'the field QTY needs a column of type INTEGER, but the table "TINY" has "QTY" as TEXT' \
  records TINY.DVK TINY --db typed.db
[ "$(sqlite3 typed.db 'SELECT name FROM pragma_table_info("TINY")' | tr '\n' ' ')" = \
  "record_id record_bytes other_texts record_layout created_at changed_at NAME QTY " ] || fail "the refused table was changed"
refused "no form NONE in TINY.DVK" records TINY.DVK NONE --db r.db

# A file another program is writing: listing goes on (the store reads
# what is committed), a change is refused once the wait runs out. The
# holder reads its statements from a pipe, makes the file "held" once it
# has the lock and keeps it, however long dvk waits, until the pipe is
# closed: then its transaction ends unfinished.
mkfifo holder.in
sqlite3 r.db < holder.in > holder.out 2>&1 &
holder=$!
exec 4> holder.in
printf '%s\n' 'BEGIN IMMEDIATE; DELETE FROM "TINY";' '.shell touch held' >&4
if await 60 test -e held; then
  out=$("$dvk" records TINY.DVK TINY --db r.db | cut -c1-3 | tr -d ' ' | tr '\n' ' ')
  [ "$out" = "id 2 " ] || fail "listing while another program writes gave '$out'"
  refused "r.db: database is locked" records TINY.DVK TINY --db r.db --delete 2
else
  fail "sqlite3 did not take the lock: $(cat holder.out)"
fi
exec 4>&-
wait $holder
[ "$(sqlite3 r.db 'SELECT record_id FROM "TINY"')" = 2 ] || fail "the locked store lost record 2"
# dvk run --db: a record typed in is saved on leaving and its id printed;
# --record opens the form on it again, and leaving it unchanged saves nothing.
printf 'type "Bea"\nkey Tab\ntype "7"\nkey Tab\nkey Escape\n' > typed.txt
out=$("$dvk" run TINY.DVK TINY --headless --script typed.txt --db run.db --json) || fail "dvk run --db"
printf '%s' "$out" | grep -q '"id": 1' || fail "dvk run --db gave no id 1: $out"
[ "$(sqlite3 run.db 'SELECT "NAME", "QTY" FROM "TINY"')" = "Bea|7" ] || fail "the typed record is not in the store"
me=$(id -un)
saver=$(sqlite3 run.db 'SELECT created_by, changed_by FROM "TINY"')
[ "$saver" = "$me|$me" ] || fail "dvk run --db did not save as $me: $saver"
printf 'key Escape\n' > leave.txt
out=$("$dvk" run TINY.DVK TINY --headless --script leave.txt --db run.db --record 1) || fail "dvk run --record 1"
printf '%s\n' "$out" | grep -qx "NAME: Bea" || fail "--record 1 did not open on Bea: $out"
[ "$(sqlite3 run.db 'SELECT count(*) FROM "TINY"')" = 1 ] || fail "an unchanged record was saved again"
refused "there is no record 5 of TINY" run TINY.DVK TINY --headless --script leave.txt --db run.db --record 5

# Someone else saves the record while it is open: the save is refused,
# saying who changed it and when. The other save happens while the run
# rests in wait-reload, after its screenshot, and the source's change
# then lets it go on to the end.
cp "$DVX_SOURCE_DIR/tests/support/tiny.form.toml" tiny.form.toml
printf 'type "X"\nshot opened.png\nwait-reload\n' > late.txt
"$dvk" run tiny.form.toml --watch --db run.db --record 1 --headless --script late.txt > late.out 2> late.err &
pid=$!
await 60 test -e opened.png || fail "the run did not open record 1: $(cat late.err)"
sqlite3 run.db "UPDATE \"TINY\" SET changed_by = 'bob', changed_at = '2026-07-04 10:15:02.250000'" ||
  fail "changing record 1 with sqlite3"
printf '\n' >> tiny.form.toml
wait $pid && fail "a save over bob's change succeeded: $(cat late.out)"
grep -qF "record 1 of TINY was changed by bob at 2026-07-04 10:15:02 since it was opened" late.err ||
  fail "the refused save said: $(cat late.err)"
[ "$(sqlite3 run.db 'SELECT "NAME", changed_by FROM "TINY"')" = "Bea|bob" ] || fail "bob's record was saved over"

# A table made before records kept their users lists as it is, and gets
# the two columns when a record is saved to it.
sqlite3 old.db 'CREATE TABLE "TINY" (record_id INTEGER PRIMARY KEY AUTOINCREMENT, record_bytes BLOB, other_texts BLOB,
  record_layout TEXT, created_at TIMESTAMP, changed_at TIMESTAMP, "NAME" TEXT, "QTY" INTEGER, "WHEN" DATE);
  INSERT INTO "TINY" (record_id, "NAME") VALUES (1, '"'Old'"')'
out=$("$dvk" records TINY.DVK TINY --db old.db --csv | tr -d '\r' | tail -n 1)
[ "$out" = "1,,,,,Old,," ] || fail "an older table lists as '$out'"
"$dvk" run TINY.DVK TINY --headless --script typed.txt --db old.db >/dev/null || fail "saving to an older table"
[ "$(sqlite3 old.db 'SELECT record_id, created_by, changed_by FROM "TINY"' | tr '\n' ' ')" = "1|| 2|$me|$me " ] ||
  fail "the older table holds $(sqlite3 old.db 'SELECT * FROM "TINY"')"
exit $failed
