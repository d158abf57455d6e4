#!/bin/sh
# dvk build and dvk decompile: sources into a library (members of the same
# names replaced, the others kept), refused sources leave the library alone
# and name every mistake as FILE:LINE, and a decompiled form builds back
# into the very same members.
dvk="$1"
examples="$DVX_SOURCE_DIR/examples"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
cd "$tmp" || exit 1

out=$("$dvk" build "$examples/contact.form.toml" "$examples/order.form.toml" -o EX.DVK) || fail "building the examples"
[ "$out" = "EX.DVK: CONTACT.FRM, CONTACT.PCX, ORDER.FRM, ORDER.PCX" ] || fail "build said '$out'"
"$dvk" render EX.DVK CONTACT -o contact.png || fail "rendering CONTACT"
"$dvk" render EX.DVK ORDER -o order.png || fail "rendering ORDER"

# A source that is not there is named at the end too.
err=$("$dvk" build nosuch.form.toml -o EX.DVK 2>&1)
[ "$err" = "nosuch.form.toml: File not found
dvk: nothing written: the messages above are for nosuch.form.toml" ] || fail "build of a missing source said '$err'"

# Pages share one picture: a field of page 2 over one of page 1 is built,
# with a warning naming both; fields apart say nothing.
cat > two.form.toml <<'TOML'
[form]
name = "TWO"

[[page]]

[[page.field]]
kind = "text"
name = "FIRST"
row = 2
col = 2
width = 10

[[page]]
member = "TWO2"

[[page.field]]
kind = "text"
name = "OTHER"
row = 2
col = 8
width = 10

[[page.field]]
kind = "text"
name = "APART"
row = 6
col = 2
width = 10
TOML
out=$("$dvk" build two.form.toml -o TWO.DVK 2>err.txt) || fail "the two pages were refused: $(cat err.txt)"
[ "$out" = "TWO.DVK: TWO.FRM, TWO2.FRM, TWO.PCX, FORMS.LST" ] || fail "the two pages' build said '$out'"
[ "$(cat err.txt)" = "two.form.toml:16: warning: field 'OTHER' of page 2 overlaps field 'FIRST' (line 6) of page 1: the pages share one picture, so each shows the other's well" ] ||
  fail "the two pages' warning was '$(cat err.txt)'"
sed 's/^col = 8/col = 30/' two.form.toml > apart.form.toml
"$dvk" build apart.form.toml -o APART.DVK > /dev/null 2>err.txt || fail "pages apart were refused"
[ ! -s err.txt ] || fail "pages apart warned: $(cat err.txt)"

# Building one form again replaces its members and keeps the other form's.
cp EX.DVK before.DVK
"$dvk" build "$examples/order.form.toml" -o EX.DVK || fail "rebuilding ORDER"
cmp -s EX.DVK before.DVK || fail "rebuilding ORDER changed the library"
"$dvk" build "$examples/order.form.toml" -o ORDER.DVK || fail "building ORDER alone"
"$dvk" render ORDER.DVK CONTACT -o none.png 2>/dev/null && fail "CONTACT found in a library without it"

# A refused source: every mistake on standard error, nothing written.
cat > bad.form.toml <<'TOML'
[form]
name = "BAD"

[[page]]
[[page.field]]
kind = "calculated"
name = "TOTAL"
row = 2
col = 5
width = 8
formula = "QTY*2"

[[page.field]]
kind = "push-button"
x = 10
y = 100
width = 60
height = 20
key = "F13"
TOML
"$dvk" build bad.form.toml "$examples/contact.form.toml" -o EX.DVK 2>err.txt
status=$?
[ "$status" = 1 ] || fail "a refused source gave exit $status"
cmp -s EX.DVK before.DVK || fail "a refused source changed the library"
cat > want.txt <<'TEXT'
bad.form.toml:5: a calculated field needs a result kind
bad.form.toml:11: formula names 'QTY', which is no field
bad.form.toml:19: hot key 'F13' is no key
dvk: nothing written: the messages above are for bad.form.toml
TEXT
diff want.txt err.txt >/dev/null || fail "refused source messages: $(cat err.txt)"

# Decompiled and built again: the same members, byte for byte.
"$dvk" decompile EX.DVK order -o back || fail "decompiling ORDER"
[ -f back/ORDER.form.toml ] && [ -f back/ORDER.pcx ] || fail "decompile wrote $(ls back)"
"$dvk" build back/ORDER.form.toml -o BACK.DVK || fail "building the decompiled ORDER"
cmp -s BACK.DVK ORDER.DVK || fail "the decompiled ORDER built into another library"

"$dvk" decompile EX.DVK NOPE -o back 2>err.txt && fail "decompiling a form that is not there"
[ "$(cat err.txt)" = "dvk: no form NOPE in EX.DVK" ] || fail "missing form message: $(cat err.txt)"

exit $failed
