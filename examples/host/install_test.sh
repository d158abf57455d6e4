#!/bin/sh
# Installs Darvex into a scratch prefix and builds two programs outside the
# tree against it: examples/host through find_package(darvex), and a small
# one through pkg-config. The host then keeps a record in SQLite, headless.
# Arguments: the build folder, the source folder, the example library.
build="$1"
source="$2"
library="$3"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }
[ -f "$tmp/prefix/include/darvex/darvex/context.h" ] || fail "no include/darvex/darvex/context.h"
[ -x "$tmp/prefix/bin/dvk" ] || fail "dvk was not installed"

cmake -S "$source/examples/host" -B "$tmp/host" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_PREFIX_PATH="$tmp/prefix" >"$tmp/configure.log" 2>&1 || { cat "$tmp/configure.log"; exit 1; }
cmake --build "$tmp/host" >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; exit 1; }

printf 'wait 2\n' > "$tmp/run.txt"
out=$("$tmp/host/host" "$library" ORDER "$tmp/orders.db" --script "$tmp/run.txt" CUSTOMER=Smith ORDERNO=4711) ||
  fail "the host failed: $out"
[ "$out" = "record 1" ] || fail "the host printed '$out'"
listed=$(sqlite3 "$tmp/orders.db" 'SELECT "record_id", "CUSTOMER", "ORDERNO" FROM "ORDER"')
[ "$listed" = "1|Smith|4711" ] || fail "the database holds '$listed'"
# Record 1 comes back into the form, and a change is saved over it.
out=$("$tmp/host/host" "$library" ORDER "$tmp/orders.db" --record 1 --script "$tmp/run.txt" ITEM1=Pen) ||
  fail "reopening record 1 failed: $out"
[ "$out" = "record 1" ] || fail "reopening printed '$out'"
listed=$(sqlite3 "$tmp/orders.db" 'SELECT "record_id", "CUSTOMER", "ORDERNO", "ITEM1" FROM "ORDER"')
[ "$listed" = "1|Smith|4711|Pen" ] || fail "after the change the database holds '$listed'"

cat > "$tmp/probe.cpp" <<'CPP'
#include <darvex/context.h>
#include <records/record_store.h>

#include <iostream>

int main(int, char** argv) {
  dvx::RecordStore store;
  std::string message;
  std::cout << (dvx::OpenRecordStore(argv[1], store, message) == dvx::record_status::Done ? "open" : message)
            << '\n';
}
CPP
flags=$(PKG_CONFIG_PATH="$tmp/prefix/lib/pkgconfig" pkg-config --cflags --libs darvex) || fail "pkg-config knows no darvex"
# shellcheck disable=SC2086
c++ "$tmp/probe.cpp" -o "$tmp/probe" $flags || fail "the pkg-config program did not build"
[ "$("$tmp/probe" "$tmp/probe.db")" = "open" ] || fail "the pkg-config program did not open a store"
exit $failed
