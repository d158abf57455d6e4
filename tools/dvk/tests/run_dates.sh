#!/bin/sh
# dvk run --century and --type-century: the century a typed two-digit year
# gets and whether the cursor stops on the century, typed as a clerk would
# into the contact card's date of birth (the seventh field).
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
lib="$(dirname "$dvk")/../examples/EXAMPLES.DVK"
cd "$tmp" || exit 1

# born DIGITS EXPECTED [OPTIONS...]: types DIGITS into BORN and leaves it.
born() {
  digits="$1" expected="$2"
  shift 2
  printf 'key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\ntype "%s"\nkey Tab\n' "$digits" > born.txt
  out=$("$dvk" run "$lib" CONTACT --headless --script born.txt --today 01-01-2027 "$@" 2>&1) ||
    fail "$digits $*: exit $?: $out"
  line=$(printf '%s\n' "$out" | grep '^BORN:')
  [ "$line" = "BORN: $expected" ] || fail "$digits $*: gave '$line', not 'BORN: $expected'"
}

# The stored forms' rule: 19, and the cursor passes over the century, so
# eight digits lose the century typed and "26" goes on to the next field.
born 070426 07-04-1926
born 07042026 07-04-1920
born 070426 07-04-1926 --century 19
# A fixed 20, or the year within 50 years of 01-01-2027.
born 070426 07-04-2026 --century 20
born 070426 07-04-2026 --century window
born 070477 07-04-1977 --century window
born 070476 "" --century window  # 2076, after the last date there is: refused, left blank
# The cursor on the century: eight digits are the year as typed, six
# complete by the setting.
born 07042026 07-04-2026 --type-century
born 07041985 07-04-1985 --type-century --century 20
born 070426 07-04-1926 --type-century
born 070426 07-04-2026 --type-century --century 20
born 070490 07-04-1990 --type-century --century window

# A form may name its own: the window and the cursor on the century,
# unless the command line says otherwise; a decompiled form names it again.
sed 's/^screen = "vga"/&\ncentury = "window"\ntype-century = true/' \
  "$DVX_SOURCE_DIR/tests/support/tiny.form.toml" > own.form.toml
"$dvk" build own.form.toml -o OWN.DVK > /dev/null || fail "building a form with its own century"
# when DIGITS EXPECTED [OPTIONS...]: types DIGITS into its date WHEN.
when() {
  digits="$1" expected="$2"
  shift 2
  printf 'key Tab\nkey Tab\ntype "%s"\nkey Tab\n' "$digits" > when.txt
  line=$("$dvk" run OWN.DVK TINY --headless --script when.txt --today 01-01-2027 "$@" | grep '^WHEN:')
  [ "$line" = "WHEN: $expected" ] || fail "own $digits $*: gave '$line', not 'WHEN: $expected'"
}
when 070426 07-04-2026
when 070490 07-04-1990
when 07041890 ""  # the year as typed, before the first date there is
when 070426 07-04-1926 --century 19
"$dvk" decompile OWN.DVK TINY -o own > /dev/null 2>&1 || fail "decompiling a form with its own century"
grep -qx 'century = "window"' own/TINY.form.toml && grep -qx 'type-century = true' own/TINY.form.toml ||
  fail "the decompiled form does not name its century: $(head -8 own/TINY.form.toml)"
printf '[form]\nname = "BAD"\ncentury = "21"\n[[page]]\n[[page.field]]\nkind = "date"\nrow = 1\ncol = 1\n' > bad.form.toml
err=$("$dvk" build bad.form.toml -o BAD.DVK 2>&1 | head -1)
[ "$err" = 'bad.form.toml:3: century must be "19", "20" or "window"' ] || fail "century 21 gave '$err'"

refused "--century: no century \"21\" (19, 20 or window)" run "$lib" CONTACT --century 21
exit $failed
