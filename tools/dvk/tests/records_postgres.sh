#!/bin/sh
# dvk records on a PostgreSQL server of the test's own: initdb and pg_ctl in
# a scratch folder, a Unix socket there and no network, stopped on every way
# out by the trap. As root the server runs as an unprivileged user.
dvk="$1"
. "$DVX_SOURCE_DIR/tools/dvk/tests/support/checks.sh"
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

"$dvk" build "$DVX_SOURCE_DIR/tools/dvk/tests/support/tiny.form.toml" -o TINY.DVK || fail "building TINY"

# Listing makes no table; an import of no records does.
out=$("$dvk" records TINY.DVK TINY --db "$url") || fail "listing a store without the table"
[ "$out" = "id  created  changed  NAME  QTY  WHEN" ] || fail "listing without the table: '$out'"
[ "$(sql "SELECT count(*) FROM information_schema.tables WHERE table_name = 'TINY'")" = 0 ] ||
  fail "listing made the table"
printf 'NAME,QTY,WHEN\r\n' > none.csv
"$dvk" records TINY.DVK TINY --db "$url" --import none.csv >/dev/null || fail "importing no records"
out=$("$dvk" records TINY.DVK TINY --db "$url") || fail "listing an empty store"
[ "$out" = "id  created  changed  NAME  QTY  WHEN" ] || fail "empty listing: '$out'"
column_type() { sql "SELECT data_type FROM information_schema.columns WHERE table_name = 'TINY' AND column_name = '$1'"; }
[ "$(column_type QTY)" = integer ] || fail "QTY is no integer column"
[ "$(column_type WHEN)" = date ] || fail "WHEN is no date column: $(column_type WHEN)"

# NAME "Ann" and "Bob", QTY 12 and blank (-32767), WHEN 01-05-1985 (day
# 1832) and blank.
sql "INSERT INTO \"TINY\" (record_bytes, other_texts, created_at, changed_at, \"NAME\", \"QTY\", \"WHEN\")
  VALUES ('\\x416E6E202020202020200C002807', '\\x', '2026-01-02 03:04:05', '2026-01-02 03:04:05', 'Ann', 12, '1985-01-05'),
         ('\\x426F622020202020202001800180', '\\x', '2026-02-03 04:05:06.25', '2026-02-03 04:05:06.25', 'Bob', NULL, NULL)" ||
  fail "inserting with psql"
expected="id  created              changed              NAME  QTY  WHEN
2   2026-02-03 04:05:06  2026-02-03 04:05:06  Bob
1   2026-01-02 03:04:05  2026-01-02 03:04:05  Ann   12   01-05-1985"
out=$("$dvk" records TINY.DVK TINY --db "$url")
[ "$out" = "$expected" ] || fail "table listing:
$out"
out=$("$dvk" records TINY.DVK TINY --db "$url" --json | tr -d ' \n')
[ "$out" = '[{"id":2,"created":"2026-02-0304:05:06","changed":"2026-02-0304:05:06","fields":{"NAME":"Bob","QTY":null,"WHEN":null}},{"id":1,"created":"2026-01-0203:04:05","changed":"2026-01-0203:04:05","fields":{"NAME":"Ann","QTY":12,"WHEN":"1985-01-05"}}]' ] ||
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
exit $failed
