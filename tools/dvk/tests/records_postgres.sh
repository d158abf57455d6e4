#!/bin/sh
# dvk records on a PostgreSQL server of the test's own: initdb and pg_ctl in
# a scratch folder, a Unix socket there and no network, stopped on every way
# out by the trap. As root the server runs as an unprivileged user.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
cd "$tmp" || exit 1

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ ! -x "$bin/initdb" ]; then
  echo "SKIP: no PostgreSQL server under /usr/lib/postgresql/*/bin"
  exit 77
fi
pg=$(mktemp -d)
as=""
if [ "$(id -u)" = 0 ]; then
  user=postgres
  id "$user" >/dev/null 2>&1 || user=nobody
  chown "$user" "$pg"
  # From the server's own folder: the user cannot enter the test's.
  as="runuser -u $user -- env -C $pg"
fi
trap '$as "$bin/pg_ctl" -D "$pg/data" -m immediate -w stop >/dev/null 2>&1; rm -rf "$pg" "$tmp"' EXIT
trap 'exit 1' INT TERM HUP
$as "$bin/initdb" -D "$pg/data" -A trust -U dvx -E UTF8 --no-sync >/dev/null 2>&1 || { echo "FAIL: initdb"; exit 1; }
$as "$bin/pg_ctl" -D "$pg/data" -l "$pg/server.log" -w -o "-c listen_addresses= -c unix_socket_directories=$pg -c fsync=off" \
  start >/dev/null || { echo "FAIL: the server did not start"; cat "$pg/server.log"; exit 1; }
url="postgresql:///postgres?host=$pg&user=dvx"
sql() { "$bin/psql" -X -q -A -t -v ON_ERROR_STOP=1 "$url" -c "$1"; }

"$dvk" build "$DVX_SOURCE_DIR/tests/support/tiny.form.toml" -o TINY.DVK || fail "building TINY"

# Listing makes no table; an import of no records does.
out=$("$dvk" records TINY.DVK TINY --db "$url") || fail "listing a store without the table"
[ "$out" = "id  created  created_by  changed  changed_by  NAME  QTY  WHEN" ] || fail "listing without the table: '$out'"
[ "$(sql "SELECT count(*) FROM information_schema.tables WHERE table_name = 'TINY'")" = 0 ] ||
  fail "listing made the table"
printf 'NAME,QTY,WHEN\r\n' > none.csv
"$dvk" records TINY.DVK TINY --db "$url" --import none.csv >/dev/null || fail "importing no records"
out=$("$dvk" records TINY.DVK TINY --db "$url") || fail "listing an empty store"
[ "$out" = "id  created  created_by  changed  changed_by  NAME  QTY  WHEN" ] || fail "empty listing: '$out'"
column_type() { sql "SELECT data_type FROM information_schema.columns WHERE table_name = 'TINY' AND column_name = '$1'"; }
[ "$(column_type QTY)" = integer ] || fail "QTY is no integer column"
[ "$(column_type WHEN)" = date ] || fail "WHEN is no date column: $(column_type WHEN)"

# NAME "Ann" and "Bob", QTY 12 and blank (-32767), WHEN 01-05-1985 (day
# 1832) and blank; Bob made by ann and changed by bob, Ann by nobody known.
sql "INSERT INTO \"TINY\" (record_bytes, other_texts, created_at, changed_at, created_by, changed_by, \"NAME\", \"QTY\", \"WHEN\")
  VALUES ('\\x416E6E202020202020200C002807', '\\x', '2026-01-02 03:04:05', '2026-01-02 03:04:05', NULL, NULL, 'Ann', 12, '1985-01-05'),
         ('\\x426F622020202020202001800180', '\\x', '2026-02-03 04:05:06.25', '2026-02-03 04:05:06.25', 'ann', 'bob', 'Bob', NULL, NULL)" ||
  fail "inserting with psql"
expected="id  created              created_by  changed              changed_by  NAME  QTY  WHEN
2   2026-02-03 04:05:06  ann         2026-02-03 04:05:06  bob         Bob
1   2026-01-02 03:04:05              2026-01-02 03:04:05              Ann   12   01-05-1985"
out=$("$dvk" records TINY.DVK TINY --db "$url")
[ "$out" = "$expected" ] || fail "table listing:
$out"
out=$("$dvk" records TINY.DVK TINY --db "$url" --json | tr -d ' \n')
[ "$out" = '[{"id":2,"created":"2026-02-0304:05:06","created_by":"ann","changed":"2026-02-0304:05:06","changed_by":"bob","fields":{"NAME":"Bob","QTY":null,"WHEN":null}},{"id":1,"created":"2026-01-0203:04:05","created_by":null,"changed":"2026-01-0203:04:05","changed_by":null,"fields":{"NAME":"Ann","QTY":12,"WHEN":"1985-01-05"}}]' ] ||
  fail "JSON listing: $out"

"$dvk" records TINY.DVK TINY --db "$url" --delete 2 || fail "deleting record 2"
refused "there is no record 2 of TINY" records TINY.DVK TINY --db "$url" --delete 2
[ "$(sql 'SELECT record_id FROM "TINY"')" = 1 ] || fail "record 1 is not all that is left"

# A server that is not there, and a database that does not exist.
err=$("$dvk" records TINY.DVK TINY --db "postgresql:///postgres?host=$pg/none&user=dvx" 2>&1 >/dev/null)
case "$err" in
  "dvk: cannot open the records database: the PostgreSQL database postgres on $pg/none: connection to server on socket"*) ;;
  *) fail "no server: '$err'" ;;
esac
err=$("$dvk" records TINY.DVK TINY --db "postgresql:///nodb?host=$pg&user=dvx" 2>&1 >/dev/null)
case "$err" in
  *'database "nodb" does not exist'*) ;;
  *) fail "no database: '$err'" ;;
esac
# A server that accepts and never answers: the connection gives up.
perl -MIO::Socket::UNIX -e '
  my $s = IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => "$ARGV[0]/.s.PGSQL.5432", Listen => 5) or die;
  open(my $ready, ">", "$ARGV[0]/ready"); close($ready);
  my @held; while (my $c = $s->accept) { push @held, $c }' "$tmp" &
silent=$!
trap 'kill $silent 2>/dev/null; $as "$bin/pg_ctl" -D "$pg/data" -m immediate -w stop >/dev/null 2>&1; rm -rf "$pg" "$tmp"' EXIT
listening() { [ -e "$tmp/ready" ] || ! kill -0 $silent 2>/dev/null; }
await 60 listening
err=$("$dvk" records TINY.DVK TINY --db "postgresql:///postgres?host=$tmp&user=dvx" 2>&1 >/dev/null)
case "$err" in
  "dvk: cannot open the records database: the PostgreSQL database postgres on $tmp: no answer within 5 seconds"*) ;;
  *) fail "a server that never answers: '$err'" ;;
esac
kill $silent

# The scheme in capitals is PostgreSQL's.
"$dvk" records TINY.DVK TINY --db "POSTGRESQL:///postgres?host=$pg&user=dvx" >/dev/null || fail "POSTGRESQL:// in capitals"

# Rows written by hand: no bytes, no layout, bytes of another layout; a
# time missing or as SQL writes it. Each lists with its values and saves.
sql "INSERT INTO \"TINY\" (record_id, record_bytes, record_layout, created_at, changed_at, \"NAME\", \"QTY\", \"WHEN\") VALUES
  (11, NULL, NULL, NULL, NULL, 'NoBytes', 3, '2020-02-03'),
  (12, '\\x5772', '', CURRENT_TIMESTAMP, '2020-01-01 00:00:00', 'Short', 5, NULL),
  (13, '\\x57726F6E67202020202001000180', '1.10 8.2 ', '2020-01-01', '2020-01-01', 'Other', 6, '2026-07-04')"
expected="id,NAME,QTY,WHEN
13,Other,6,07-04-2026
12,Short,5,
11,NoBytes,3,02-03-2020
1,Ann,12,01-05-1985"
out=$("$dvk" records TINY.DVK TINY --db "$url" --csv | tr -d '\r' | cut -d, -f1,6-)
[ "$out" = "$expected" ] || fail "rows written by hand list as:
$out"
[ "$("$dvk" records TINY.DVK TINY --db "$url" --csv | tr -d '\r' | sed -n 4p | cut -d, -f1,2,4)" = "11,," ] ||
  fail "missing times do not list blank"
printf 'key End\ntype "!"\nkey Escape\n' > bang.txt
for id in 11 12 13; do
  "$dvk" run TINY.DVK TINY --headless --script bang.txt --db "$url" --record "$id" >/dev/null || fail "saving record $id"
done
expected="1|Ann|12|1985-01-05
11|NoBytes!|3|2020-02-03
12|Short!|5|
13|Other!|6|2026-07-04"
out=$(sql 'SELECT record_id, "NAME", "QTY", "WHEN" FROM "TINY" ORDER BY record_id')
[ "$out" = "$expected" ] || fail "saved over rows written by hand:
$out"

# Values the fields cannot take: listed as stored, marked, never opened.
sql "INSERT INTO \"TINY\" (record_id, \"NAME\", \"QTY\") VALUES (14, 'ELEVEN CHARS', 99999), (15, 'Euro €', NULL)"
out=$("$dvk" records TINY.DVK TINY --db "$url" --csv 2>/dev/null | tr -d '\r' | sed -n '2,3p' | cut -d, -f1,6,7)
[ "$out" = "$(printf '15,!Euro €,\n14,!ELEVEN CHARS,!99999')" ] || fail "values the fields cannot take list as: $out"
refused 'record 14 of TINY holds what its fields cannot take: NAME holds "ELEVEN CHARS" (longer than the field'"'"'s 10 characters); QTY holds "99999" (beyond what the field'"'"'s type holds); it is not opened, so nothing is saved over them' \
  run TINY.DVK TINY --headless --script bang.txt --db "$url" --record 14
[ "$(sql 'SELECT "NAME" FROM "TINY" WHERE record_id = 14')" = "ELEVEN CHARS" ] || fail "a refused record was written"
sql 'DELETE FROM "TINY" WHERE record_id >= 14'

# A database that gives blobs out as escapes: records read and save whole.
sql "ALTER DATABASE postgres SET bytea_output = 'escape'"
[ "$(sql 'SHOW bytea_output')" = escape ] || fail "bytea_output is not escape"
out=$("$dvk" records TINY.DVK TINY --db "$url" --csv --record 1 | tr -d '\r' | tail -n 1 | cut -d, -f1,6-)
[ "$out" = "1,Ann,12,01-05-1985" ] || fail "with bytea_output = escape record 1 lists as '$out'"
"$dvk" run TINY.DVK TINY --headless --script bang.txt --db "$url" --record 1 >/dev/null || fail "saving with escape output"
[ "$(sql 'SELECT "NAME", "QTY", "WHEN" FROM "TINY" WHERE record_id = 1')" = "Ann!|12|1985-01-05" ] ||
  fail "a save with escape output gave $(sql 'SELECT * FROM "TINY" WHERE record_id = 1')"
sql "ALTER DATABASE postgres RESET bytea_output"

# Both pages of a form, NaN in a currency column, a boolean column.
"$dvk" build "$DVX_SOURCE_DIR/tests/support/loan.form.toml" "$DVX_SOURCE_DIR/tests/support/loan2.form.toml" -o LOANS.DVK ||
  fail "building LOANS"
printf '{"AMOUNT": 1234.5, "BORROWED": "01-05-2025", "TERM": 36, "REPAID": true, "MEMO": "first\\nsecond"}' > ann.json
printf 'type "Ann"\nkey Escape\n' > ann.txt
"$dvk" run LOANS.DVK LOAN LOAN2 --headless --script ann.txt --values ann.json --db "$url" >/dev/null || fail "saving a loan"
[ "$(sql 'SELECT "BORROWER", "AMOUNT", "TERM", "REPAID", "MEMO" FROM "LOAN"' | tr '\n' ' ')" = "Ann|1234.5|36|t|first second " ] ||
  fail "the loan's two pages were stored as $(sql 'SELECT * FROM "LOAN"')"
me=$(id -un)
[ "$(sql 'SELECT created_by, changed_by FROM "LOAN"')" = "$me|$me" ] ||
  fail "dvk run did not save as $me: $(sql 'SELECT created_by, changed_by FROM "LOAN"')"
out=$("$dvk" records LOANS.DVK LOAN LOAN2 --db "$url" --csv --raw | tr -d '\r' | cut -d, -f1,6-)
[ "$out" = "$(printf 'id,BORROWER,AMOUNT,BORROWED,TERM,REPAID,MEMO\n1,Ann,1234.5,2025-01-05,36,true,"first\nsecond"')" ] ||
  fail "both pages list as: $out"
sql "INSERT INTO \"LOAN\" (record_id, \"BORROWER\", \"AMOUNT\") VALUES (2, 'Nan', 'NaN')"
refused 'record 2 of LOAN holds what its fields cannot take: AMOUNT holds "NaN" (not a finite number); it is not opened, so nothing is saved over them' \
  run LOANS.DVK LOAN LOAN2 --headless --script bang.txt --db "$url" --record 2
sql 'DELETE FROM "LOAN" WHERE record_id = 2'

# What --json lists imports back to the same records on a second database.
sql "CREATE DATABASE copy"
copy="postgresql:///copy?host=$pg&user=dvx"
"$dvk" records LOANS.DVK LOAN LOAN2 --db "$url" --json > loans.json
"$dvk" records LOANS.DVK LOAN LOAN2 --db "$copy" --import loans.json >/dev/null || fail "importing on the server"
"$dvk" records LOANS.DVK LOAN LOAN2 --db "$copy" --json > back.json
cmp -s loans.json back.json || fail "the import on the server differs: $(diff loans.json back.json)"
printf 'BORROWER\r\nNew\r\n' > new.csv
"$dvk" records LOANS.DVK LOAN LOAN2 --db "$copy" --import new.csv >/dev/null || fail "importing without ids"
[ "$("$dvk" records LOANS.DVK LOAN LOAN2 --db "$copy" --csv | tr -d '\r' | sed -n 2p | cut -d, -f1,6)" = "2,New" ] ||
  fail "a new id after an import on the server"
printf '[{"fields": {"BORROWER": "Ok"}},\n {"fields": {"BORROWED": "02-30-2020"}}]' > bad.json
refused 'bad.json:2: BORROWED: 02-30-2020 is no date; nothing was imported' \
  records LOANS.DVK LOAN LOAN2 --db "$copy" --import bad.json
[ "$(sql 'SELECT count(*) FROM "LOAN"')" = 1 ] || fail "a refused import on the server kept records"

# A save the server refuses keeps what was typed.
sql "CREATE FUNCTION stop() RETURNS trigger AS \$\$ BEGIN RAISE EXCEPTION 'no new records today'; END \$\$ LANGUAGE plpgsql;
  CREATE TRIGGER stop BEFORE INSERT ON \"TINY\" FOR EACH ROW EXECUTE FUNCTION stop()"
printf 'type "Dee"\nkey Escape\n' > dee.txt
err=$("$dvk" run TINY.DVK TINY --headless --script dee.txt --db "$url" 2>&1 >/dev/null)
[ "$err" = "dvk: the record was not saved to the PostgreSQL database postgres on $pg: ERROR: no new records today CONTEXT: PL/pgSQL function stop() line 1 at RAISE; what was typed is in TINY-unsaved-1.json, and --values TINY-unsaved-1.json with --db brings it back" ] ||
  fail "a refused save on the server: '$err'"
grep -q '"NAME": "Dee"' TINY-unsaved-1.json || fail "the unsaved values: $(cat TINY-unsaved-1.json)"
exit $failed
