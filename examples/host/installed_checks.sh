#!/bin/sh
# What an installed Darvex must do, wherever it was installed from (cmake
# --install in darvex.install, the Debian package in scripts/package-test):
# its programs run (dvk --version, a form library built with the installed
# dvk, the demonstration's tour with the installed DemoDVX.DVK), its manual
# pages show every command, and programs outside the tree build against it:
# examples/host and a bare consumer through find_package(darvex), a Meson
# one through dependency('darvex'), one through pkg-config alone. No host
# sets a C++ standard or an include folder; the engine's headers are found
# as <darvex/...> and never bare.
#   installed_checks.sh PREFIX SOURCE [VERSION]
# PREFIX is where it was installed (/usr for the package); SOURCE the tree.
prefix="$1"
source="$2"
version="$3"
DVX_SOURCE_DIR="$source"
. "$source/tests/support/checks.sh"
# The libraries' folder: lib/, or lib/MULTIARCH/ where the prefix is /usr.
pc=$(find "$prefix/lib" -name darvex.pc)
libdir=$(dirname "$(dirname "$pc")")
# Installed outside the standard places, the builds below find it by these
# alone; under /usr they need nothing.
if [ "$prefix" != /usr ]; then
  export CMAKE_PREFIX_PATH="$prefix" PKG_CONFIG_PATH="$libdir/pkgconfig" MANPATH="$prefix/share/man"
fi

for file in bin/dvk bin/demodvx share/darvex/DemoDVX.DVK include/darvex/context.h \
  include/darvex/darvex/context.h include/darvex/editor/editform.h include/darvex/device/sdl/sdl_backend.h \
  share/man/man1/dvk.1 share/man/man1/demodvx.1; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
for file in libdvx_device.a libdvx_editor.a cmake/darvex/darvexConfig.cmake pkgconfig/darvex.pc; do
  [ -e "$libdir/$file" ] || fail "lib/.../$file was not installed"
done
# The tests' helpers and the window backend's own headers stay out.
leaked=$(find "$prefix/include/darvex" -name '*_test_support.h' -o -name 'sdl_keys.h')
[ -z "$leaked" ] || fail "installed headers that are no host's: $leaked"

# The programs.
out=$("$prefix/bin/dvk" --version) || fail "dvk --version failed"
case "$out" in "dvk $version"*) ;; *) fail "dvk --version printed '$out'" ;; esac
"$prefix/bin/dvk" build "$source/examples/contact.form.toml" "$source/examples/order.form.toml" \
  -o "$tmp/EXAMPLES.DVK" >"$tmp/dvk.log" 2>&1 || fail "the installed dvk could not build the examples: $(cat "$tmp/dvk.log")"
# From a folder of its own, so that the library is the installed one.
DVX_SOURCE_DIR="$source" sh "$source/demo/tests/tour.sh" "$prefix/bin/demodvx" ||
  fail "the installed demodvx did not run its tour"

# Every command in `man dvk`.
LC_ALL=C man -P cat dvk >"$tmp/dvk.man" 2>/dev/null || fail "man dvk shows nothing"
commands=$("$prefix/bin/dvk" --help | sed -n '/^Subcommands:/,$s/^  \([a-z]*\) .*/\1/p')
[ -n "$commands" ] || fail "dvk --help lists no commands"
for command in $commands; do
  grep -q "^ *dvk $command\$" "$tmp/dvk.man" || fail "man dvk does not show dvk $command"
  grep -qF -- "$("$prefix/bin/dvk" "$command" --help | sed -n 1p)" "$tmp/dvk.man" ||
    fail "man dvk lacks the --help of dvk $command"
done
LC_ALL=C man -P cat demodvx 2>/dev/null | grep -q -- '--headless' || fail "man demodvx does not show --headless"

# examples/host as it stands, then the record it keeps.
if ! cmake -S "$source/examples/host" -B "$tmp/host" -G Ninja >"$tmp/host.log" 2>&1 ||
  ! cmake --build "$tmp/host" >>"$tmp/host.log" 2>&1; then
  cat "$tmp/host.log"
  exit 1
fi
printf 'wait 2\n' > "$tmp/run.txt"
host() { "$tmp/host/host" "$tmp/EXAMPLES.DVK" ORDER "$tmp/orders.db" --script "$tmp/run.txt" "$@"; }
out=$(host CUSTOMER=Smith ORDERNO=4711) || fail "the host failed: $out"
[ "$out" = "record 1" ] || fail "the host printed '$out'"
listed=$(sqlite3 "$tmp/orders.db" 'SELECT "record_id", "CUSTOMER", "ORDERNO" FROM "ORDER"')
[ "$listed" = "1|Smith|4711" ] || fail "the database holds '$listed'"
# Record 1 comes back into the form, and a change is saved over it.
out=$(host --record 1 ITEM1=Pen) || fail "reopening record 1 failed: $out"
[ "$out" = "record 1" ] || fail "reopening printed '$out'"
listed=$(sqlite3 "$tmp/orders.db" 'SELECT "record_id", "CUSTOMER", "ORDERNO", "ITEM1" FROM "ORDER"')
[ "$listed" = "1|Smith|4711|Pen" ] || fail "after the change the database holds '$listed'"
# A preset typing would refuse is refused, naming the rule, and nothing is saved.
err=$(host ORDERNO=12a 2>&1) && fail "the host took ORDERNO=12a"
[ "$err" = 'host: ORDERNO: "a" refused: takes only digits, blanks, "+" and "-"' ] || fail "the refusal said '$err'"
[ "$(sqlite3 "$tmp/orders.db" 'SELECT count(*) FROM "ORDER"')" = 1 ] || fail "a refused preset saved a record"

# The smallest consumers: nothing set beside finding the engine.
mkdir -p "$tmp/probe"
cat > "$tmp/probe/probe.cpp" <<'CPP'
#include <darvex/context.h>
#include <darvex/records/record_store.h>

#include <iostream>

int main(int, char** argv) {
  dvx::RecordStore store;
  std::string message;
  std::cout << (dvx::OpenRecordStore(argv[1], store, message) == dvx::record_status::Done ? "open" : message)
            << '\n';
}
CPP
cat > "$tmp/probe/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(probe LANGUAGES CXX)
find_package(darvex REQUIRED)
add_executable(probe probe.cpp)
target_link_libraries(probe PRIVATE darvex::darvex)
CMAKE
cat > "$tmp/probe/meson.build" <<'MESON'
project('probe', 'cpp')
executable('probe', 'probe.cpp', dependencies: dependency('darvex'))
MESON
# probe NAME: the consumer built as NAME opens a store.
probe() {
  [ "$("$tmp/$1/probe" "$tmp/$1/probe.db")" = "open" ] || fail "the $1 consumer did not open a store"
}
if cmake -S "$tmp/probe" -B "$tmp/cmake" >"$tmp/cmake.log" 2>&1 && cmake --build "$tmp/cmake" >>"$tmp/cmake.log" 2>&1; then
  probe cmake
else
  fail "the find_package consumer did not build: $(cat "$tmp/cmake.log")"
fi
if meson setup "$tmp/meson" "$tmp/probe" >"$tmp/meson.log" 2>&1 && ninja -C "$tmp/meson" >>"$tmp/meson.log" 2>&1; then
  probe meson
else
  fail "the Meson consumer did not build: $(cat "$tmp/meson.log")"
fi
pkg-config --exists darvex || fail "pkg-config knows no darvex"
cflags=$(pkg-config --cflags darvex)
libs=$(pkg-config --libs darvex)
mkdir -p "$tmp/pkg-config"
# shellcheck disable=SC2086
if c++ "$tmp/probe/probe.cpp" -o "$tmp/pkg-config/probe" $cflags $libs 2>"$tmp/c++.log"; then
  probe pkg-config
else
  fail "the pkg-config consumer did not build: $(cat "$tmp/c++.log")"
fi
# A bare folder name is not the engine's: <calc/values.h> may be another package's.
printf '#include <calc/values.h>\n' > "$tmp/bare.cpp"
# shellcheck disable=SC2086
! c++ -fsyntax-only "$tmp/bare.cpp" $cflags 2>/dev/null ||
  fail "<calc/values.h> is found without darvex/"
exit $failed
